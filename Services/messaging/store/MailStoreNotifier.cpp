/*
 * Turns the mail store's raw notification batches into typed events. OnNotify queues a copy of the
 * batch; Fire later walks that copy and raises the signal matching each entry's event type, with
 * identifiers built by ToId. The notifier must be owned by a shared_ptr, because OnNotify calls
 * shared_from_this.
 */
#include "store/MailStoreNotifier.h"

#include "tarnwell/ThreadDispatcher.h"

namespace Parvel::database {

namespace mapi = platform::mapi;

namespace {

// Empty bytes give size 0 and a null pointer, which Init turns into an empty MessageID.
MessageID ToId(const mapi::EntryId& bytes) {
    return MessageID(static_cast<std::uint32_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data());
}

}  // namespace

void MailStoreNotifier::OnNotify(const std::vector<mapi::Notification>& notifications) {
    if (notifications.empty()) return;
    // The posted copy keeps the notifier alive until it has fired; posted while the dispatcher is held
    // registered, as the application may be ending it meanwhile.
    CThreadDispatcher::PostToMainDispatcher([self = shared_from_this(), batch = notifications] { self->Fire(batch); });
}

void MailStoreNotifier::Fire(const std::vector<mapi::Notification>& notifications) {
    for (const mapi::Notification& notification : notifications) {
        if (notification.objectType != mapi::kMessageObject) continue;
        switch (notification.eventType) {
        case mapi::kObjectCreated:
            MessageCreated(ToId(notification.entryId), ToId(notification.parentId));
            break;
        case mapi::kObjectDeleted:
            MessageDeleted(ToId(notification.entryId));
            break;
        case mapi::kObjectModified:
            MessageModified(ToId(notification.entryId), notification.changedTags);
            break;
        case mapi::kObjectMoved:
            // New pair first, then old: all four arguments are MessageIDs, so a swapped order
            // would still compile.
            MessageMoved(ToId(notification.entryId), ToId(notification.parentId), ToId(notification.oldId),
                         ToId(notification.oldParentId));
            break;
        default:
            break;
        }
    }
}

}  // namespace Parvel::database
