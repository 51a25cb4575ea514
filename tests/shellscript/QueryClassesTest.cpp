// The query objects of the data services as scripts drive them: SetCondition's form chosen by the kind of its
// value, Join with a shared condition, SORTBY, and a service's failure as the script sees it.

#include "ShellScriptFixture.h"

#include "Exception.h"
#include "ISortBy.h"
#include "IWhereCondition.h"
#include "platform/Text.h"
#include "tarnwell/swig/Types.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace shellscript {
namespace {

using Bstrlib::BString;
using Parvel::database::BooleanOperator;
using Parvel::database::ISortBy;
using Parvel::database::IWhereCondition;
using Parvel::database::Operator;
using Parvel::database::SortDirection;
using tarnwell::swig::TypeSlot;

// The recorders keep their calls as UTF-8, so expectations can be plain string literals.
std::string Utf8(const BString& text) { return platform::Utf16ToUtf8(Bstrlib::View(text)); }

// Records each call as "<form> <field> <operator> <value>"; the field "bad" fails as a service's would.
class RecordingCondition final : public IWhereCondition {
public:
    // Each overload records its own form name, which is how a test can tell which one the binding
    // chose for a Lua value.
    void SetCondition(const BString& field, Operator op, bool value) override {
        Record("bool", field, op, value ? "true" : "false");
    }
    void SetCondition(const BString& field, Operator op, std::int32_t value) override {
        Record("int", field, op, std::to_string(value));
    }
    // The extended ISO form is year-month-day with dashes, so 31 January 2024 is recorded as
    // 2024-01-31.
    void SetCondition(const BString& field, Operator op, const boost::gregorian::date& value) override {
        Record("date", field, op, boost::gregorian::to_iso_extended_string(value));
    }
    void SetCondition(const BString& field, Operator op, const BString& value) override {
        Record("text", field, op, Utf8(value));
    }
    // Takes the shared pointer by value and moves it into `joined`, so a join adds exactly one
    // lasting reference to the condition. The use count in the Join test relies on this.
    void Join(BooleanOperator op, boost::shared_ptr<IWhereCondition> other) override {
        calls.push_back("join " + std::to_string(static_cast<int>(op)));
        joined = std::move(other);
    }

    std::vector<std::string> calls;
    boost::shared_ptr<IWhereCondition> joined;

private:
    // All four forms pass through here, so the field "bad" fails whatever the kind of value. It
    // throws before anything is appended, so a failed call leaves no record. An integer 5 for the
    // field "name" with operator number 2 becomes "int name 2 5".
    void Record(const char* form, const BString& field, Operator op, const std::string& value) {
        if (field == BString(u"bad")) {
            throw Parvel::Exception(BString(u"Invalid field name."), "Parvel::test::RecordingCondition::SetCondition",
                                    42);
        }
        calls.push_back(std::string(form) + " " + Utf8(field) + " " + std::to_string(static_cast<int>(op)) + " " +
                        value);
    }
};

class RecordingSortBy final : public ISortBy {
public:
    void SORTBY(const BString& field, SortDirection direction) override {
        calls.push_back(Utf8(field) + " " + std::to_string(static_cast<int>(direction)));
    }
    std::vector<std::string> calls;
};

// Publishes the recorders as globals typed by their interfaces, so scripts see only what a
// service's query object would offer.
class QueryClassesTest : public ShellScriptFixture {
protected:
    void SetUp() override {
        ShellScriptFixture::SetUp();
        // The last argument states ownership: 0 lends the object, because `condition` is a member
        // of the fixture and Lua must not delete it. The handles further down pass 1 for objects
        // made with new, which the collector then deletes.
        SWIG_Lua_NewPointerObj(state, &condition, TypeSlot<IWhereCondition>, 0);
        lua_setglobal(state, "condition");
        SWIG_Lua_NewPointerObj(state, &sortBy, TypeSlot<ISortBy>, 0);
        lua_setglobal(state, "sortBy");
        // A date and a shared condition reach scripts only from services; the scripts here get owned ones.
        SWIG_Lua_NewPointerObj(state, new boost::gregorian::date(2024, 1, 31), TypeSlot<boost::gregorian::date>, 1);
        lua_setglobal(state, "date");
        // The script owns a heap copy of the shared pointer, not the condition. The copy counts as
        // one reference to `other` for as long as the handle lives.
        SWIG_Lua_NewPointerObj(state, new boost::shared_ptr<IWhereCondition>(other),
                               TypeSlot<boost::shared_ptr<IWhereCondition>>, 1);
        lua_setglobal(state, "shared");
    }

    RecordingCondition condition;
    RecordingSortBy sortBy;
    boost::shared_ptr<IWhereCondition> other = boost::make_shared<RecordingCondition>();
};

TEST_F(QueryClassesTest, TheKindOfTheValueChoosesTheForm) {
    struct Case {
        const char* value;
        const char* call;
    };
    const Case cases[] = {
        {"true", "bool name 2 true"},   {"false", "bool name 2 false"}, {"5", "int name 2 5"},
        {"'5'", "text name 2 5"},       {"nil", "text name 2 "},        {"date", "date name 2 2024-01-31"},
        {"-0.5", "int name 2 -1"},      {"{}", "text name 2 "},         {"shared", "text name 2 "},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison also proves that the value reached one form
        // only, and only once.
        condition.calls.clear();
        EXPECT_EQ(Run(std::string("condition:SetCondition('name', Operator_Like, ") + c.value + ")"), "") << c.value;
        EXPECT_EQ(condition.calls, std::vector<std::string>{c.call}) << c.value;
    }
}

// The four include the condition itself, which the colon passes as argument 1. The last call has
// the right count but nil in that place, so the complaint is about the argument and not about the
// overload.
TEST_F(QueryClassesTest, SetConditionTakesExactlyFourArguments) {
    EXPECT_TRUE(FailsWith("condition:SetCondition('name', Operator_Like)",
                          "No matching function for overloaded 'IWhereCondition_SetCondition'"));
    EXPECT_TRUE(FailsWith("condition:SetCondition('name', Operator_Like, 5, 6)",
                          "No matching function for overloaded 'IWhereCondition_SetCondition'"));
    EXPECT_TRUE(FailsWith("condition.SetCondition(nil, 'name', Operator_Like, 5)", "Invalid argument 1"));
    EXPECT_TRUE(condition.calls.empty());
}

TEST_F(QueryClassesTest, JoinPassesACopyOfTheSharedCondition) {
    EXPECT_EQ(Run("condition:Join(BooleanOperator_Or, shared)"), "");
    EXPECT_EQ(condition.calls, std::vector<std::string>{"join 1"});
    // Compares the pointers: the joined condition is the same object, and only the shared pointer
    // to it was copied.
    EXPECT_EQ(condition.joined, other);
    EXPECT_EQ(other.use_count(), 3) << "the test, the script's shared handle and the joining condition";
    EXPECT_TRUE(FailsWith("condition:Join(BooleanOperator_And, nil)", "Invalid argument 3"));
    EXPECT_TRUE(FailsWith("condition:Join(BooleanOperator_And, condition)", "Invalid argument 3"))
        << "a condition itself is no shared condition";
}

TEST_F(QueryClassesTest, SortBySetsFieldAndDirection) {
    EXPECT_EQ(Run("sortBy:SORTBY('subject', SortDirection_Descending)"), "");
    EXPECT_EQ(sortBy.calls, std::vector<std::string>{"subject 1"});
}

// The C++ exception reaches the script as a Lua error whose text is put together as message, "in",
// function and the code in brackets.
TEST_F(QueryClassesTest, AServiceFailureCarriesItsMessageFunctionAndCode) {
    EXPECT_TRUE(FailsWith("condition:SetCondition('bad', Operator_Equals, 1)",
                          "Invalid field name. in Parvel::test::RecordingCondition::SetCondition (42)"));
}

// Concatenation turns the numbers into digits: 6, 1, 1 and 6 read as "6116", and 1 and 2 as "12".
// A changed value alters the text.
TEST_F(QueryClassesTest, TheEnumerationsAreStableIntegers) {
    EXPECT_EQ(Eval("Operator_GTE .. BooleanOperator_Or .. SortDirection_Descending .. DatabaseOperationResult_Unknown"),
              "6116");
    EXPECT_EQ(Eval("Lifetime_Permanent .. FileDownloadStatus_NotModified"), "12");
}

}  // namespace
}  // namespace shellscript
