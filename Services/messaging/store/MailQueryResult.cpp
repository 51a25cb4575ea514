/*
 * Keeps a list of store entries in step with the store's notifications. Append fills the list
 * silently, while created and moved-in messages go from the pending list through the timer,
 * PostMatch and AddIfMatching to their sorted place. The notification handlers fire their
 * OnMessage events at once, but removals, insertions and the Items events run later as posted
 * steps, which look the entry up again because positions may have shifted by then. Entries are
 * compared through the session, so without one nothing is found. ConnectStore has to come before
 * messages are made, since each is bound to the store held at that moment.
 */
#include "store/MailQueryResult.h"

#include "Exception.h"
#include "query/MailFields.h"

#include <algorithm>
#include <exception>

namespace Parvel::database {

namespace mapi = platform::mapi;

namespace {

// Property identifiers (a tag's upper 16 bits) whose change the list shows.
constexpr std::uint32_t kShownProperties[] = {0x0009, 0x001A, 0x0037, 0x0C15, 0x0C1A, 0x0C1F,
                                              0x0E06, 0x0E07, 0x0E17, 0x1000, 0x3001, 0x8103};

// Only the identifier half of each tag is compared, so a property is recognised whatever value
// type it is reported with: 0x0037001F shifted by 16 gives 0x0037, which is listed. An empty list
// of tags changes nothing shown.
bool ChangesShownProperty(const std::vector<mapi::ULONG>& tags) {
    return std::any_of(tags.begin(), tags.end(), [](mapi::ULONG tag) {
        return std::find(std::begin(kShownProperties), std::end(kShownProperties), tag >> 16) !=
               std::end(kShownProperties);
    });
}

}  // namespace

MailQueryResult::MailQueryResult(Log::ScopedLogPtr log)
    : pendingTimer_(tarnwell::fixed::FromRaw(0x8000)),
      dispatcherKey_(CThreadDispatcher::GetMainDispatcher().NextClientId()),
      log_(std::move(log)) {
    // The timer rests while nothing is pending; AddPending starts it.
    pendingTimer_.Stop();
    pendingTimer_.Connect(this, &MailQueryResult::OnPendingTimer);
}

MailQueryResult::~MailQueryResult() {
    // The main dispatcher is looked up here rather than demanded, so a result destroyed when there
    // is none simply skips the cancelling.
    if (CThreadDispatcher* dispatcher = CThreadDispatcher::FindMainDispatcher()) dispatcher->Cancel(dispatcherKey_);
    pendingTimer_.Disconnect(this, &MailQueryResult::OnPendingTimer);
}

MailMessage* MailQueryResult::GetItem(std::uint32_t index) {
    if (index >= items_.size()) return nullptr;
    MailMessage& message = MessageAt(index);
    // Loads on first access and tries again on later ones if that failed; the message is returned
    // either way. The pointer is not owning: a caller that keeps it past the item's removal needs
    // GetItemHandle.
    message.LoadProperties(false);
    return &message;
}

// The index is not checked here, so callers must pass one below items_.size().
MailMessage& MailQueryResult::MessageAt(std::size_t index) {
    Item& item = items_[index];
    if (!item.message) {
        item.message = std::make_shared<MailMessage>();
        item.message->SetID(MessageID(static_cast<std::uint32_t>(item.entry.size()), item.entry.data()), store_);
    }
    return *item.message;
}

void MailQueryResult::ConnectStore(std::shared_ptr<mapi::MsgStore> store, MailStoreNotifierPtr notifier,
                                   std::shared_ptr<mapi::Session> session, std::shared_ptr<const void> advise) {
    // Dropping the scoped connections first disconnects the old notifier, so a second call does
    // not leave two sets of handlers. The lambdas below capture a bare this, which is sound
    // because these connections end with the result.
    notifierConnections_.clear();
    store_ = std::move(store);
    notifier_ = std::move(notifier);
    session_ = std::move(session);
    advise_ = std::move(advise);
    if (!notifier_) return;
    notifierConnections_.emplace_back(notifier_->MessageCreated.connect(
        [this](const MessageID& entry, const MessageID& parent) { HandleMessageCreated(entry, parent); }));
    notifierConnections_.emplace_back(
        notifier_->MessageDeleted.connect([this](const MessageID& entry) { HandleMessageDeleted(entry); }));
    notifierConnections_.emplace_back(notifier_->MessageModified.connect(
        [this](const MessageID& entry, const std::vector<mapi::ULONG>& tags) { HandleMessageModified(entry, tags); }));
    notifierConnections_.emplace_back(notifier_->MessageMoved.connect(
        [this](const MessageID& entry, const MessageID& parent, const MessageID& oldEntry,
               const MessageID& oldParent) { HandleMessageMoved(entry, parent, oldEntry, oldParent); }));
}

void MailQueryResult::AddFolder(const MessageID& folder) { folders_.push_back(folder); }

void MailQueryResult::Append(mapi::EntryId entry) {
    items_.push_back(Item{std::move(entry), nullptr});
    ordered_ = false;
}

void MailQueryResult::KeepSortOrder(boost::shared_ptr<MailSortBy> sortBy) {
    sortBy_ = std::move(sortBy);
    // The flag can stay true here but is never raised again: once cleared, by an append or another
    // sort field, every later insertion uses the scan.
    ordered_ = ordered_ && sortBy_ && ParseMailField(sortBy_->GetField()) == MailField::DeliveryTime;
}

template <class Step>
void MailQueryResult::Post(Step step) {
    // The step receives the result as a parameter and the captured pointer keeps it alive. Since
    // that pointer is made from this, the result must already be held by an intrusive_ptr when
    // something is posted.
    CThreadDispatcher::GetMainDispatcher().Post(
        dispatcherKey_, [self = boost::intrusive_ptr<MailQueryResult>(this), step = std::move(step)] { step(*self); });
}

void MailQueryResult::PostMatch(std::shared_ptr<MailMessage> message) {
    Post([message = std::move(message)](MailQueryResult& self) { self.RunMatch(message); });
}

void MailQueryResult::RunMatch(const std::shared_ptr<MailMessage>& message) {
    // The outcome is ignored on purpose of the flow: a message that used up its attempts is still
    // judged by the fields it has.
    message->LoadProperties(false);
    // A condition that cannot judge the message must not unwind the UI thread: the message stays out.
    try {
        AddIfMatching(message);
    } catch (const Exception& failure) {
        if (log_ && log_->IsEnabled(3)) {
            log_->Stream(3)->GetStream() << u"Dropped a new message, its check failed: " << failure.GetMessage()
                                         << u" in " << failure.GetFunction();
        }
    } catch (const std::exception&) {
        Write(3, u"Dropped a new message, its check failed.");
    }
}

void MailQueryResult::AddIfMatching(std::shared_ptr<MailMessage> message) {
    // IsMatch returns 0 for a match, so any other value keeps the message out. Without a condition
    // every message enters.
    if (where_ && where_->IsMatch(*message) != 0) return;
    const std::size_t position = SortedPosition(*message);
    // Copied before the message pointer is moved into the item below.
    mapi::EntryId entry = message->GetID().Bytes();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position),
                  Item{std::move(entry), std::move(message)});
    // Fired after the insertion, so a listener already sees the new count and can fetch the item
    // at this position.
    ItemsAdded.Invoke(static_cast<std::uint32_t>(position), 1);
}

std::size_t MailQueryResult::SortedPosition(MailMessage& message) {
    if (!sortBy_) return items_.size();
    const auto sortsBefore = [&](std::size_t index) { return sortBy_->IsBefore(message, MessageAt(index)); };
    // In a time-ordered list whether the message sorts before an item turns from false to true once, at the place
    // the scan would find; every message of a conversation enters here, so halving keeps building it n log n.
    if (ordered_ && message.IsLoaded()) {
        // The answer lies between first and first + count. With 5 items and a message that sorts
        // before items 3 and 4: item 2 says no, so first is 3 and count 2; item 4 says yes, count
        // 1; item 3 says yes, count 0; the result is 3.
        std::size_t first = 0;
        std::size_t count = items_.size();
        while (count > 0) {
            const std::size_t half = count / 2;
            if (sortsBefore(first + half)) {
                count = half;
            } else {
                first += half + 1;
                count -= half + 1;
            }
        }
        return first;
    }
    // Reached when the order was already lost or this message did not load. Its sort key cannot be
    // relied on, so once it is in the list halving could miss the right place for later messages.
    ordered_ = false;
    std::size_t index = 0;
    while (index < items_.size() && !sortsBefore(index)) ++index;
    return index;
}

bool MailQueryResult::SameEntry(const mapi::EntryId& a, const mapi::EntryId& b) const {
    if (!session_) return false;
    mapi::ULONG result = 0;
    // The store makes the comparison because two MAPI identifiers can differ in their bytes and
    // still name the same object. A failed comparison counts as different.
    if (session_->CompareEntryIDs(a, b, 0, &result) < 0) return false;
    return result != 0;
}

std::optional<std::size_t> MailQueryResult::FindItem(const MessageID& entry) const {
    for (std::size_t index = 0; index < items_.size(); ++index) {
        // Works on the stored entry, so searching does not create messages for items that were
        // never read.
        if (SameEntry(entry.Bytes(), items_[index].entry)) return index;
    }
    return std::nullopt;
}

bool MailQueryResult::IsFolder(const MessageID& folder) const {
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const MessageID& ours) { return SameEntry(folder, ours); });
}

void MailQueryResult::AddPending(const MessageID& entry) {
    auto message = std::make_shared<MailMessage>();
    message->SetID(entry, store_);
    pending_.push_back(std::move(message));
    pendingTimer_.Start();
}

void MailQueryResult::HandleMessageCreated(const MessageID& entry, const MessageID& parent) {
    // Logged before the folder test, so the log also shows creations in folders outside this
    // query.
    Write(1, u"Notification received: message created on the backend.");
    if (!IsFolder(parent)) return;
    AddPending(entry);
    // The event passes a pointer to a changeable identifier, so listeners get a copy; it is gone
    // after Invoke, and they must not keep the pointer.
    MessageID fired = entry;
    OnMessageAdded.Invoke(&fired);
}

void MailQueryResult::OnPendingTimer(tarnwell::timer*, tarnwell::LuaObjectRef) {
    while (!pending_.empty()) {
        // Holding a counted copy keeps the message alive after pop_front removes it from the list.
        std::shared_ptr<MailMessage> oldest = pending_.front();
        // The count goes up on failed loads alone. Failures 1 to 4 leave the message at the front
        // for another try; the fifth makes the count 5, the test fails and the message moves on to
        // its check unloaded.
        if (!oldest->LoadProperties(false) && ++retryCount_ < kMaxLoadAttempts) continue;
        pending_.pop_front();
        retryCount_ = 0;
        PostMatch(std::move(oldest));
    }
    pendingTimer_.Stop();
}

void MailQueryResult::HandleMessageDeleted(const MessageID& entry) {
    Write(1, u"Notification received: message deleted on the backend.");
    // Done before the item search, since a message still pending has no item and would otherwise
    // be left behind by the early return. Such a message goes without OnMessageRemoved.
    DropPending(entry);
    if (!FindItem(entry)) return;
    Write(1, u"Found deleted message.");
    MessageID fired = entry;
    OnMessageRemoved.Invoke(&fired);
    Post([entry](MailQueryResult& self) { self.RemoveItem(entry); });
}

void MailQueryResult::DropPending(const MessageID& entry) {
    // Asked before the removal changes the front. The retry count belongs to the oldest message,
    // so it restarts only when that one leaves.
    const bool wasOldest = !pending_.empty() && SameEntry(entry, pending_.front()->GetID());
    pending_.remove_if([&](const std::shared_ptr<MailMessage>& message) { return SameEntry(entry, message->GetID()); });
    if (wasOldest) retryCount_ = 0;
    if (pending_.empty()) pendingTimer_.Stop();
}

void MailQueryResult::RemoveItem(const MessageID& entry) {
    // Searched again because other steps may have moved or removed the item since this one was
    // posted; if it is gone, no event is fired.
    const std::optional<std::size_t> index = FindItem(entry);
    if (!index) return;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*index));
    ItemsRemoved.Invoke(static_cast<std::uint32_t>(*index), 1);
}

void MailQueryResult::HandleMessageModified(const MessageID& entry, const std::vector<mapi::ULONG>& tags) {
    Write(1, u"Notification received: message changed on the backend.");
    if (!ChangesShownProperty(tags)) return;
    const std::optional<std::size_t> index = FindItem(entry);
    if (!index) return;
    Write(0, u"Notifying listview of change.");
    // The reload may change the time the list was ordered by, and the item keeps its place, so
    // halving can no longer be trusted.
    ordered_ = false;
    // Forced, because a message already loaded would otherwise answer from its old fields.
    MessageAt(*index).LoadProperties(true);
    Write(0, u"Fetched data.");
    Post([entry](MailQueryResult& self) { self.NotifyReplaced(entry); });
    Write(0, u"Made items replaced call.");
    MessageID fired = entry;
    OnMessageChanged.Invoke(&fired);
}

void MailQueryResult::NotifyReplaced(const MessageID& entry) {
    if (const std::optional<std::size_t> index = FindItem(entry)) {
        ItemsReplaced.Invoke(static_cast<std::uint32_t>(*index), 1);
    }
}

void MailQueryResult::HandleMessageMoved(const MessageID& entry, const MessageID& parent, const MessageID& oldEntry,
                                         const MessageID& oldParent) {
    Write(1, u"Notification received: message moved on the backend.");
    bool oldFound = false;
    bool newFound = false;
    for (const MessageID& folder : folders_) {
        // An empty parent identifier matches no folder and is not handed to the session.
        if (!oldFound && oldParent.GetSize() != 0 && SameEntry(oldParent, folder)) {
            oldFound = true;
            Write(0, u"Previous folder is part of selected query.");
        }
        if (!newFound && parent.GetSize() != 0 && SameEntry(parent, folder)) {
            newFound = true;
            Write(0, u"New folder is part of selected query.");
        }
        if (oldFound && newFound) break;
    }
    if (oldFound && !newFound) {
        // Here the message left the selected folders. It is dropped from the pending list under
        // its old identifier, the one it was queued with.
        DropPending(oldEntry);
        if (!FindItem(oldEntry)) return;
        Write(1, u"Found moved message. Removing message from the query");
        MessageID fired = oldEntry;
        OnMessageMoved.Invoke(&fired);
        Post([oldEntry](MailQueryResult& self) { self.RemoveItem(oldEntry); });
    } else if (newFound && !oldFound) {
        // Here it arrived from outside, so it takes the same way as a created message: loaded by
        // the timer, then checked and sorted.
        Write(0, u"Adding moved message to the query.");
        AddPending(entry);
        MessageID fired = entry;
        OnMessageMoved.Invoke(&fired);
    } else {
        // Reached when both folders belong to the query or neither does. The item stays and merely
        // gets its new identifier; if that names the same entry, there is nothing to update.
        if (SameEntry(entry, oldEntry)) return;
        const std::optional<std::size_t> index = FindItem(oldEntry);
        if (!index) return;
        Write(1, u"Found moved message. Updating ID to new ID");
        ordered_ = false;
        // Replaced at once, before the posted step runs, because NotifyReplaced searches for the
        // new identifier and would not find the old one.
        items_[*index].entry = entry.Bytes();
        if (items_[*index].message) items_[*index].message->SetID(entry, store_);
        Post([entry](MailQueryResult& self) { self.NotifyReplaced(entry); });
        Write(0, u"Made items replaced call.");
        MessageID fired = entry;
        OnMessageMoved.Invoke(&fired);
    }
}

void MailQueryResult::Write(int level, const char16_t* text) {
    // A missing log or a disabled level drops the text, so callers need no test of their own.
    if (log_ && log_->IsEnabled(level)) log_->Stream(level)->GetStream() << text;
}

}  // namespace Parvel::database
