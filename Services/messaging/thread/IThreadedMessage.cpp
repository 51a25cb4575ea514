/*
 * Implements the plain conversation record, whose values live in five fields. Copying and
 * assigning read the source through its virtual getters, so a derived record is flattened into the
 * values it reports at that moment. GetItemHandle builds on this: it gives out shared ownership of
 * a collection's record where it can, and such a copy otherwise.
 */
#include "thread/IThreadedMessage.h"

namespace Parvel::database {

void* IThreadedMessage::s_pvSwigType = nullptr;

IThreadedMessage::IThreadedMessage(Bstrlib::BString messageType, Services::Time receivedTime,
                                   Bstrlib::BString sender, Bstrlib::BString receiver, Bstrlib::BString messageBody)
    : messageType_(std::move(messageType)),
      receivedTime_(receivedTime),
      sender_(std::move(sender)),
      receiver_(std::move(receiver)),
      messageBody_(std::move(messageBody)) {}

// The shared-ownership base is default-constructed, so the copy starts without an owner and does
// not join the source's.
IThreadedMessage::IThreadedMessage(const IThreadedMessage& other)
    : std::enable_shared_from_this<IThreadedMessage>(),
      messageType_(other.GetMessageType()),
      receivedTime_(other.GetReceivedTime()),
      sender_(other.GetSender()),
      receiver_(other.GetReceiver()),
      messageBody_(other.GetMessageBody()) {}

IThreadedMessage& IThreadedMessage::operator=(const IThreadedMessage& other) {
    if (this != &other) {
        messageType_ = other.GetMessageType();
        receivedTime_ = other.GetReceivedTime();
        sender_ = other.GetSender();
        receiver_ = other.GetReceiver();
        messageBody_ = other.GetMessageBody();
    }
    return *this;
}

void IThreadedMessage::DeleteFrom(MessageThreader&) {}

}  // namespace Parvel::database

namespace ondrel {
template <>
std::shared_ptr<Parvel::database::IThreadedMessage> ICollection<Parvel::database::IThreadedMessage>::GetItemHandle(
    std::uint32_t index) {
    using Parvel::database::IThreadedMessage;
    IThreadedMessage* record = GetItem(index);
    if (record == nullptr) return nullptr;
    // The lock yields null when no shared_ptr owns the record; the copy then made does not follow
    // later changes to it.
    if (std::shared_ptr<IThreadedMessage> shared = record->weak_from_this().lock()) return shared;
    return std::make_shared<IThreadedMessage>(*record);
}
}  // namespace ondrel
