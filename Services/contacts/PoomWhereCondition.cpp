/*
 * Builds the restriction text that PoomDatabase::Select passes to the store. Each SetCondition
 * checks the field name and replaces the whole text with one comparison, and Join combines the
 * text with that of another condition.
 */
#include "PoomWhereCondition.h"

#include "Exception.h"

namespace Parvel::services::contacts {

using database::Operator;

namespace {

constexpr const char* kSetCondition = "Parvel::services::contacts::PoomWhereCondition::SetCondition";

// The name is written between square brackets, so a closing bracket in it would end the name
// early. Callers check before they format, so a throw leaves the earlier restriction as it was.
void CheckField(const Bstrlib::BString& field) {
    for (std::int32_t i = 0; i < field.length(); ++i) {
        const char16_t unit = field[i];
        if (unit == u']' || unit < 0x20 || unit == 0x7F) {
            throw Exception(Bstrlib::BString(u"Invalid field name."), kSetCondition, __LINE__);
        }
    }
}

// The restriction text of an operator; Like and unknown values compare as "=".
const char16_t* OperatorText(Operator op) {
    switch (op) {
        case Operator::DoesNotEqual: return u"<>";
        case Operator::LT: return u"<";
        case Operator::GT: return u">";
        case Operator::LTE: return u"<=";
        case Operator::GTE: return u">=";
        default: return u"=";
    }
}

}  // namespace

void PoomWhereCondition::SetCondition(const Bstrlib::BString& field, Operator op, bool value) {
    CheckField(field);
    m_Restriction.format(u"[%s] %s %s", field, OperatorText(op), value ? u"TRUE" : u"FALSE");
}

void PoomWhereCondition::SetCondition(const Bstrlib::BString& field, Operator op, std::int32_t value) {
    CheckField(field);
    m_Restriction.format(u"[%s] %s %d", field, OperatorText(op), value);
}

void PoomWhereCondition::SetCondition(const Bstrlib::BString& field, Operator op, const boost::gregorian::date& value) {
    CheckField(field);
    // Month, day, year without leading zeros: month 3 and day 5 start the text with 3/5/. The
    // casts turn the date library's own types into the plain ints that %d expects.
    m_Restriction.format(u"[%s] %s %d/%d/%d", field, OperatorText(op), static_cast<int>(value.month()),
                         static_cast<int>(value.day()), static_cast<int>(value.year()));
}

void PoomWhereCondition::SetCondition(const Bstrlib::BString& field, Operator op, const Bstrlib::BString& value) {
    CheckField(field);
    // The store reads a doubled quotation mark inside a quoted text as one.
    Bstrlib::BString quoted(value);
    // The value a"b is written as "a""b", so a quotation mark in it cannot end the text.
    quoted.findreplace(u"\"", u"\"\"");
    m_Restriction.format(u"[%s] %s \"%s\"", field, OperatorText(op), quoted);
}

// The parentheses keep the grouping when joins follow each other: A joined by Or with B and then
// by And with C gives ((A OR B) AND C). A null condition changes nothing.
void PoomWhereCondition::Join(database::BooleanOperator op, boost::shared_ptr<database::IWhereCondition> other) {
    if (other == nullptr) return;
    const auto* condition = dynamic_cast<const PoomWhereCondition*>(other.get());
    const Bstrlib::BString otherText = condition != nullptr ? condition->GetRestriction() : Bstrlib::BString();
    // Copied first, because m_Restriction is both a source and the target of the format call.
    const Bstrlib::BString mine = m_Restriction;
    m_Restriction.format(op == database::BooleanOperator::Or ? u"(%s OR %s)" : u"(%s AND %s)", mine, otherText);
}

}  // namespace Parvel::services::contacts
