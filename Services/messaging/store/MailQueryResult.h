#pragma once
// MailQueryResult: what MailDatabase::Select gives, the messages of the selected folders, kept live. It follows
// the store's notifier: created (and moved-in) messages wait in a pending list until a 0.5 s timer loads them,
// then the kept condition and sort order decide whether and where they enter; deletions, changes and moves
// are found by entry identifier. Every change reaches the items through a posted step that carries the entry
// identifier (never an index) and is reported item by item with ItemsAdded, ItemsRemoved and ItemsReplaced.
// Each posted step holds a counted reference, so the result lives until its steps have run. UI thread only.

#include "IQueryResult.h"
#include "Log/ScopedLog.h"
#include "platform/MessageStore.h"
#include "query/MailSortBy.h"
#include "query/MailWhereCondition.h"
#include "store/MailMessage.h"
#include "store/MailStoreNotifier.h"
#include "store/MessageID.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/event.h"
#include "tarnwell/timer.h"

#include <boost/signals2/connection.hpp>

#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace Parvel::database {

class MailQueryResult final : public IQueryResult<MailMessage> {
public:
    // Failed loads of a pending message before it is checked with whatever fields it has.
    static constexpr std::uint32_t kMaxLoadAttempts = 5;

    explicit MailQueryResult(Log::ScopedLogPtr log);
    MailQueryResult(const MailQueryResult&) = delete;
    MailQueryResult& operator=(const MailQueryResult&) = delete;
    ~MailQueryResult() override;

    // Fired with the entry identifier of each change the result saw, as it sees it.
    tarnwell::event<MessageID*> OnMessageAdded;
    tarnwell::event<MessageID*> OnMessageRemoved;
    tarnwell::event<MessageID*> OnMessageChanged;
    tarnwell::event<MessageID*> OnMessageMoved;

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(items_.size()); }
    // The message, made and loaded on first access; null out of range.
    MailMessage* GetItem(std::uint32_t index) override;

    // Follows the notifier from now on; the session compares entry identifiers. `advise` is the notifier's
    // registration at the store, held so that the result stays live when its database goes first.
    void ConnectStore(std::shared_ptr<platform::mapi::MsgStore> store, MailStoreNotifierPtr notifier,
                      std::shared_ptr<platform::mapi::Session> session, std::shared_ptr<const void> advise);
    void AddFolder(const MessageID& folder);
    // What the store appends while it reads a folder: the entry alone, no event. Its message is made when the
    // item is first read, so a selection costs nothing per message that no page shows.
    void Append(platform::mapi::EntryId entry);
    // Checks the message on the UI thread later (loaded, then AddIfMatching).
    void PostMatch(std::shared_ptr<MailMessage> message);
    void KeepCondition(boost::shared_ptr<MailWhereCondition> where) { where_ = std::move(where); }
    void KeepSortOrder(boost::shared_ptr<MailSortBy> sortBy);

    // Whether both name the same entry; false without a session or when the store cannot tell.
    bool SameEntry(const MessageID& a, const MessageID& b) const { return SameEntry(a.Bytes(), b.Bytes()); }
    bool SameEntry(const platform::mapi::EntryId& a, const platform::mapi::EntryId& b) const;
    bool IsPending() const { return !pending_.empty(); }

private:
    void HandleMessageCreated(const MessageID& entry, const MessageID& parent);
    void HandleMessageDeleted(const MessageID& entry);
    void HandleMessageModified(const MessageID& entry, const std::vector<platform::mapi::ULONG>& tags);
    void HandleMessageMoved(const MessageID& entry, const MessageID& parent, const MessageID& oldEntry,
                            const MessageID& oldParent);
    void OnPendingTimer(tarnwell::timer* timer, tarnwell::LuaObjectRef context);

    void AddPending(const MessageID& entry);
    // A message that left before it was loaded must not enter later with whatever fields it still had.
    void DropPending(const MessageID& entry);
    void RunMatch(const std::shared_ptr<MailMessage>& message);
    void AddIfMatching(std::shared_ptr<MailMessage> message);
    // Where the message enters: before the first item it sorts before; the end without a sort order.
    std::size_t SortedPosition(MailMessage& message);
    void RemoveItem(const MessageID& entry);
    void NotifyReplaced(const MessageID& entry);
    // The first item naming the entry.
    std::optional<std::size_t> FindItem(const MessageID& entry) const;
    // The item's message, made (bound to the item's entry, not loaded) when first needed.
    MailMessage& MessageAt(std::size_t index);
    bool IsFolder(const MessageID& folder) const;
    // Runs the step later on the UI thread, holding a reference to the result until then.
    template <class Step>
    void Post(Step step);
    void Write(int level, const char16_t* text);

    // An item is its entry; its message is made on first need (MessageAt) and then follows the entry.
    struct Item {
        platform::mapi::EntryId entry;
        std::shared_ptr<MailMessage> message;
    };
    std::vector<Item> items_;
    // The items are in the order of a time sort, every one loaded, and entered only through SortedPosition: their
    // keys stay as compared, so the first item a new message sorts before can be found by halving. Anything
    // else (rows appended by the selection, another sort field, a reload, an item that did not load) ends it.
    bool ordered_ = true;
    std::list<std::shared_ptr<MailMessage>> pending_;
    std::uint32_t retryCount_ = 0;
    tarnwell::timer pendingTimer_;
    boost::shared_ptr<MailWhereCondition> where_;
    boost::shared_ptr<MailSortBy> sortBy_;
    std::shared_ptr<platform::mapi::Session> session_;
    std::shared_ptr<platform::mapi::MsgStore> store_;
    MailStoreNotifierPtr notifier_;
    std::shared_ptr<const void> advise_;
    std::vector<boost::signals2::scoped_connection> notifierConnections_;
    std::vector<MessageID> folders_;
    CThreadDispatcher::ClientId dispatcherKey_;
    Log::ScopedLogPtr log_;
};

using MailQueryResultPtr = boost::intrusive_ptr<MailQueryResult>;

}  // namespace Parvel::database
