#pragma once
// MessageThreader: the conversation with one phone number, the text messages sent to or received from it,
// oldest first (equal times: the latest added first). It selects them on its own "SMS" store and follows the
// result: arrivals enter at their time position; deletions (only those) leave. Items are reached by rank in
// O(log n). UI thread only; counted like every collection.

#include "Log/ScopedLog.h"
#include "ondrel/lists/ICollection.h"
#include "store/MailDatabase.h"
#include "store/MailQueryResult.h"
#include "thread/IThreadedMessage.h"

#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index/ranked_index.hpp>
#include <boost/multi_index_container.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace Parvel::database {

class MessageThreader final : public ondrel::ICollection<IThreadedMessage> {
public:
    static void* s_pvSwigType;

    // Opens the "SMS" store and selects the thread; the store's exceptions propagate.
    MessageThreader(Bstrlib::BString name, Bstrlib::BString number, Log::ScopedLogPtr log);
    MessageThreader(const MessageThreader&) = delete;
    MessageThreader& operator=(const MessageThreader&) = delete;
    ~MessageThreader() override;

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(messages_.size()); }
    // The record at that position of the time order; null out of range.
    IThreadedMessage* GetItem(std::uint32_t index) override;

    // Deletes every message of the thread from the store; the items leave as the store reports each deletion.
    void DeleteThread();
    // Deletes the record's message from the store; nothing for a plain record.
    void Delete(IThreadedMessage* message);
    MailDatabase& GetMailDatabase() { return *database_; }

private:
    struct Entry {
        std::shared_ptr<IThreadedMessage> message;
        std::int64_t time;  // FILETIME units; 0 when unset
        std::uint64_t sequence;  // insertion order
    };
    struct ByTime {};
    // Ascending time; among equal times the latest inserted first.
    using Messages = boost::multi_index_container<
        Entry,
        boost::multi_index::indexed_by<
            boost::multi_index::random_access<>,
            boost::multi_index::ranked_non_unique<
                boost::multi_index::tag<ByTime>,
                boost::multi_index::composite_key<Entry,
                                                  boost::multi_index::member<Entry, std::int64_t, &Entry::time>,
                                                  boost::multi_index::member<Entry, std::uint64_t, &Entry::sequence>>,
                boost::multi_index::composite_key_compare<std::less<std::int64_t>, std::greater<std::uint64_t>>>>>;

    void Populate();
    void Disconnect();
    void AddMessage(std::shared_ptr<MailMessage> message);
    void OnItemsAdded(std::uint32_t index, std::uint32_t count);
    void OnCollectionReset();
    void RemoveMessage(MessageID* entry);

    Bstrlib::BString name_;
    Bstrlib::BString number_;
    Log::ScopedLogPtr log_;
    std::unique_ptr<MailDatabase> database_;
    MailQueryResultPtr result_;
    Messages messages_;
    std::uint64_t nextSequence_ = 0;
};

using MessageThreaderPtr = boost::intrusive_ptr<MessageThreader>;

}  // namespace Parvel::database
