/*
 * Adapts one stored message to the conversation's entry interface: the getters ask the shared
 * message anew instead of returning what the base was given at construction, and deletion goes to
 * the store of the threader passed in.
 */
#include "thread/ThreadedMailMessage.h"

#include "store/MailDatabase.h"
#include "thread/MessageThreader.h"

namespace Parvel::database {

// The base is built before message_, so the parameter is still intact while its getters are read
// and is moved from only afterwards. A null message would be dereferenced here.
ThreadedMailMessage::ThreadedMailMessage(std::shared_ptr<MailMessage> message)
    : IThreadedMessage(u"SMS", Services::Time(message->GetTimeReceived()), message->GetSender(),
                       message->GetReceiver(), message->GetSubject()),
      message_(std::move(message)) {}

Bstrlib::BString ThreadedMailMessage::GetMessageType() const {
    switch (message_->GetMessageType()) {
    case MessageType::Email: return u"Email";
    case MessageType::SMS: return u"SMS";
    case MessageType::MMS: return u"MMS";
    default: return u"Other";
    }
}

Services::Time ThreadedMailMessage::GetReceivedTime() const { return Services::Time(message_->GetTimeReceived()); }

Bstrlib::BString ThreadedMailMessage::GetSender() const { return message_->GetSender(); }

Bstrlib::BString ThreadedMailMessage::GetReceiver() const { return message_->GetReceiver(); }

Bstrlib::BString ThreadedMailMessage::GetMessageBody() const { return message_->GetSubject(); }

void ThreadedMailMessage::DeleteFrom(MessageThreader& threader) { threader.GetMailDatabase().Delete(message_.get()); }

}  // namespace Parvel::database
