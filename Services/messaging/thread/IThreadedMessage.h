#pragma once
// IThreadedMessage: one entry of a conversation as the message lists show it. The plain record keeps copies of
// its five fields; records made from stored messages (ThreadedMailMessage) read through to their message.
// Copying any record gives a plain record. Held through std::shared_ptr, so a script's handle keeps it alive.

#include "Bstrlib/BString.h"
#include "Time.h"
#include "ondrel/lists/ICollection.h"
#include "store/MessageID.h"

#include <memory>

namespace Parvel::database {

class MessageThreader;

class IThreadedMessage : public std::enable_shared_from_this<IThreadedMessage> {
public:
    // The script type of records, published by the module that binds the class; null before.
    static void* s_pvSwigType;

    IThreadedMessage() = default;
    IThreadedMessage(Bstrlib::BString messageType, Services::Time receivedTime, Bstrlib::BString sender,
                     Bstrlib::BString receiver, Bstrlib::BString messageBody);
    // A plain copy of the record's current values.
    IThreadedMessage(const IThreadedMessage& other);
    IThreadedMessage& operator=(const IThreadedMessage& other);
    virtual ~IThreadedMessage() = default;

    virtual Bstrlib::BString GetMessageType() const { return messageType_; }
    virtual Services::Time GetReceivedTime() const { return receivedTime_; }
    virtual Bstrlib::BString GetSender() const { return sender_; }
    virtual Bstrlib::BString GetReceiver() const { return receiver_; }
    virtual Bstrlib::BString GetMessageBody() const { return messageBody_; }
    // Deletes the record's message from the threader's store; a plain record has none.
    virtual void DeleteFrom(MessageThreader& threader);
    // Empty for a plain record.
    virtual MessageID GetMessageID() const { return MessageID(); }

private:
    Bstrlib::BString messageType_;
    Services::Time receivedTime_;
    Bstrlib::BString sender_;
    Bstrlib::BString receiver_;
    Bstrlib::BString messageBody_;
};

}  // namespace Parvel::database

namespace ondrel {
// A handle to a record a collection holds shares it; a record nobody shares is handed out as a plain copy.
template <>
std::shared_ptr<Parvel::database::IThreadedMessage> ICollection<Parvel::database::IThreadedMessage>::GetItemHandle(
    std::uint32_t index);
}  // namespace ondrel
