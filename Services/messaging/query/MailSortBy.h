#pragma once
// MailSortBy: the mail store's sort order, one field and a direction (ascending until SORTBY says otherwise).

#include "ISortBy.h"
#include "query/MailFields.h"

#include <boost/shared_ptr.hpp>

namespace Parvel::database {

class MailMessage;

class MailSortBy final : public ISortBy {
public:
    virtual ~MailSortBy() = default;

    void SORTBY(const Bstrlib::BString& field, SortDirection direction) override;
    boost::shared_ptr<MailSortBy> Clone() const;

    // Whether a is placed before b. Unknown fields ("SenderAddress" too) place a first; Descending inverts
    // the answer, so equal keys also place a first. "Size" loads both messages.
    bool IsBefore(MailMessage& a, MailMessage& b) const;

    const Bstrlib::BString& GetField() const { return field_; }
    SortDirection GetDirection() const { return direction_; }

private:
    bool IsBeforeAscending(MailMessage& a, MailMessage& b) const;

    Bstrlib::BString field_;
    // The field named by field_, parsed once: a sorted insertion compares many times.
    MailField parsedField_ = MailField::Unknown;
    SortDirection direction_ = SortDirection::Ascending;
};

}  // namespace Parvel::database
