#pragma once
// MailStoreNotifier: the mail store's advise sink. The store calls it on a thread of its own choosing; every
// notification about a message is copied and its event fired later from the main dispatcher, so the query
// results that listen run on the UI thread only. Notifications about folders and copies fire nothing.

#include "platform/MessageStore.h"
#include "store/MessageID.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <vector>

namespace Parvel::database {

class MailStoreNotifier final : public platform::mapi::IAdviseSink,
                                public std::enable_shared_from_this<MailStoreNotifier> {
public:
    using ULONG = platform::mapi::ULONG;

    // Listeners run in connection order on the UI thread; each argument is valid while the event fires.
    // (entry, parent)
    boost::signals2::signal<void(const MessageID&, const MessageID&)> MessageCreated;
    // (entry)
    boost::signals2::signal<void(const MessageID&)> MessageDeleted;
    // (entry, changed property tags)
    boost::signals2::signal<void(const MessageID&, const std::vector<ULONG>&)> MessageModified;
    // (new entry, new parent, old entry, old parent)
    boost::signals2::signal<void(const MessageID&, const MessageID&, const MessageID&, const MessageID&)>
        MessageMoved;

    // Any thread: copies the batch and posts it to the main dispatcher (dropped when there is none).
    void OnNotify(const std::vector<platform::mapi::Notification>& notifications) override;

    // UI thread: fires one event per message notification, in order.
    void Fire(const std::vector<platform::mapi::Notification>& notifications);
};

using MailStoreNotifierPtr = std::shared_ptr<MailStoreNotifier>;

}  // namespace Parvel::database
