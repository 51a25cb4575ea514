#pragma once
// MailAccount: one message account of the device as the messaging pages list it (a copied value).

#include "Bstrlib/BString.h"

#include <cstdint>
#include <utility>

namespace Parvel::database {

class MailAccount {
public:
    MailAccount(Bstrlib::BString name, Bstrlib::BString transportProvider)
        : name_(std::move(name)), transportProvider_(std::move(transportProvider)) {}
    virtual ~MailAccount() = default;
    MailAccount(const MailAccount&) = default;
    MailAccount& operator=(const MailAccount&) = default;

    const Bstrlib::BString& GetAccountName() const { return name_; }
    // Accounts are not counted: always -1.
    std::int32_t GetUnreadMessages() const { return unreadCount_; }
    const Bstrlib::BString& GetTransportProvider() const { return transportProvider_; }

private:
    Bstrlib::BString name_;
    std::int32_t unreadCount_ = -1;
    Bstrlib::BString transportProvider_;
};

}  // namespace Parvel::database
