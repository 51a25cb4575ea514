// How a data service's failure reads once it reaches a script, and that only that failure is rewritten.

#include "Exception.h"
#include "ScriptErrorText.h"

#include "Bstrlib/BString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

using Bstrlib::BString;
using Parvel::Exception;
using Parvel::database::ScriptErrorText;
using Parvel::database::WithScriptErrorText;

TEST(ScriptErrorText, CarriesMessageFunctionAndCode) {
    EXPECT_EQ(ScriptErrorText(Exception(static_cast<std::int32_t>(0x80004005),
                                        "Parvel::services::contacts::PoomDatabase::Select", 88)),
              "0x80004005 in Parvel::services::contacts::PoomDatabase::Select (88)");
    // The UTF-16 message comes out as UTF-8, so U+00E4 becomes the two bytes C3 A4, and a negative
    // code keeps its sign inside the parentheses.
    EXPECT_EQ(ScriptErrorText(Exception(BString(u"There are no int properties on Mail Messages \u00e4"),
                                        "Parvel::database::MailWhereCondition::SetCondition", -1)),
              "There are no int properties on Mail Messages \xc3\xa4 in "
              "Parvel::database::MailWhereCondition::SetCondition (-1)");
}

TEST(ScriptErrorText, OnlyADataServiceFailureIsRewritten) {
    EXPECT_EQ(WithScriptErrorText([] { return 7; }), 7);
    try {
        // The lambda has no return statement, so without the explicit int its return type would be
        // void. If nothing is thrown, the next line has to record the failure, since the catch
        // block would simply be skipped.
        WithScriptErrorText([]() -> int { throw Exception(BString(u"Invalid field name."), "F", 3); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid field name. in F (3)");
    }
    // std::logic_error does not derive from std::runtime_error, so a wrapper that rewrote every
    // exception would fail here. This lambda also covers a callable that returns void.
    EXPECT_THROW(WithScriptErrorText([] { throw std::logic_error("other"); }), std::logic_error);
}

}  // namespace
