#pragma once
// ThreadedMailMessage: a conversation entry made from a stored message. It shares the message with the query
// result it came from and reads every getter through to it.

#include "store/MailMessage.h"
#include "thread/IThreadedMessage.h"

#include <memory>

namespace Parvel::database {

class ThreadedMailMessage final : public IThreadedMessage {
public:
    explicit ThreadedMailMessage(std::shared_ptr<MailMessage> message);

    // "Email", "SMS", "MMS" or "Other".
    Bstrlib::BString GetMessageType() const override;
    Services::Time GetReceivedTime() const override;
    Bstrlib::BString GetSender() const override;
    Bstrlib::BString GetReceiver() const override;
    // The subject, which is a text message's text.
    Bstrlib::BString GetMessageBody() const override;
    // Deletes the message through the threader's store.
    void DeleteFrom(MessageThreader& threader) override;
    MessageID GetMessageID() const override { return message_->GetID(); }

    const std::shared_ptr<MailMessage>& GetMailMessage() const { return message_; }

private:
    std::shared_ptr<MailMessage> message_;
};

}  // namespace Parvel::database
