#pragma once
// IMailComparer: one comparison of a message field with a value, decided on a contents-table row when the row
// can tell, else on the loaded message.

#include "platform/MessageStore.h"

#include <boost/shared_ptr.hpp>

namespace Parvel::database {

class MailMessage;

// The outcome of a test: a match, no match, or (rows only) not decidable without loading the message.
enum MatchResult : int { kMatches = 0, kDoesNotMatch = 1, kUndecided = 2 };

class IMailComparer {
public:
    virtual ~IMailComparer() = default;
    virtual int IsMatch(MailMessage& message) const = 0;
    // `row` holds the contents table's columns in the store's order; isInbox: the row is of the inbox.
    virtual int IsMatch(const platform::mapi::Row& row, bool isInbox) const = 0;
    virtual boost::shared_ptr<IMailComparer> Clone() const = 0;
};

}  // namespace Parvel::database
