#pragma once
// PoomWhereCondition: a script's conditions as the store's restriction text, e.g. [FileAs] = "Ann" or
// ([OrvoFavorite] = TRUE AND [Birthday] < 12/31/1999). Texts are quoted with inner quotes doubled, and field
// names that could leave their brackets are refused, so no value or name adds conditions of its own.

#include "Bstrlib/BString.h"
#include "IWhereCondition.h"

namespace Parvel::services::contacts {

class PoomWhereCondition : public database::IWhereCondition {
public:
    // Each replaces the text with one comparison; a field name holding "]" or a control character throws
    // Parvel::Exception ("Invalid field name.").
    void SetCondition(const Bstrlib::BString& field, database::Operator op, bool value) override;
    void SetCondition(const Bstrlib::BString& field, database::Operator op, std::int32_t value) override;
    void SetCondition(const Bstrlib::BString& field, database::Operator op,
                      const boost::gregorian::date& value) override;
    void SetCondition(const Bstrlib::BString& field, database::Operator op, const Bstrlib::BString& value) override;
    // "(this OR other)" for Or, "(this AND other)" otherwise; nothing for a null other. A condition never set
    // (or of another service) stands as the empty text.
    void Join(database::BooleanOperator op, boost::shared_ptr<database::IWhereCondition> other) override;

    Bstrlib::BString GetRestriction() const { return m_Restriction; }

private:
    Bstrlib::BString m_Restriction;
};

}  // namespace Parvel::services::contacts
