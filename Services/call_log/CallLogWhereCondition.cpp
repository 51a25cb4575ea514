/*
 * Holds the direction filter that CallLogDatabase::Select reads through GetFilter. Only the
 * integer form of SetCondition can store something; the other setters and Join end in Refuse,
 * which throws with a message, a function name and a code particular to the refusal.
 */
#include "CallLogWhereCondition.h"

#include "Exception.h"

namespace Parvel::database {

void* CallLogWhereCondition::s_pvSwigType = nullptr;

namespace {

constexpr const char* kSetCondition = "Parvel::database::CallLogWhereCondition::SetCondition";

// Marked noreturn because it always throws, so code after a call to it runs only when the check
// passed.
[[noreturn]] void Refuse(const char16_t* message, const char* function, std::int32_t code) {
    throw Exception(Bstrlib::BString(message), function, code);
}

}  // namespace

void CallLogWhereCondition::SetCondition(const Bstrlib::BString&, Operator, const Bstrlib::BString&) {
    Refuse(u"There are no string properties on CallLog Queries", kSetCondition, 10);
}

void CallLogWhereCondition::SetCondition(const Bstrlib::BString&, Operator, const boost::gregorian::date&) {
    Refuse(u"There are no date properties on CallLog Queries", kSetCondition, 15);
}

void CallLogWhereCondition::SetCondition(const Bstrlib::BString& field, Operator op, std::int32_t value) {
    if (op != Operator::Equals) Refuse(u"Unexpected Operator", kSetCondition, 22);
    // caselessEqual answers 0 for names that differ, so "filter" and "FILTER" both pass.
    if (field.caselessEqual(Bstrlib::BString(u"Filter")) == 0) {
        Refuse(u"Unexpected FieldName for CallLog Queries", kSetCondition, 31);
    }
    // Reached only after both checks, so a refused call leaves the earlier filter in place.
    m_Filter = value;
}

void CallLogWhereCondition::SetCondition(const Bstrlib::BString&, Operator, bool) {
    Refuse(u"There are no bool properties on CallLog Queries", kSetCondition, 37);
}

void CallLogWhereCondition::Join(BooleanOperator, boost::shared_ptr<IWhereCondition>) {
    Refuse(u"Join Condition Not Supported in CallLog Queries", "Parvel::database::CallLogWhereCondition::Join", 42);
}

}  // namespace Parvel::database
