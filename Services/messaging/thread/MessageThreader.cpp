/*
 * Keeps a live, time-ordered list of the SMS messages that match one number. Populate queries the
 * store, wraps each message in a ThreadedMailMessage and connects to the result's events; the
 * handlers then update messages_ and raise this object's own events. Deletions go to the store,
 * and the list changes only when the removal event comes back. The handlers are bound to this
 * object, so Disconnect must run before result_ is replaced or the object is destroyed.
 */
#include "thread/MessageThreader.h"

#include "Exception.h"
#include "PoomContact.h"
#include "PoomDatabase.h"
#include "query/MailSortBy.h"
#include "query/MailWhereCondition.h"
#include "thread/ThreadedMailMessage.h"

#include <boost/make_shared.hpp>

namespace Parvel::database {

void* MessageThreader::s_pvSwigType = nullptr;

namespace {

boost::shared_ptr<MailWhereCondition> FieldEquals(const char16_t* field, const Bstrlib::BString& value) {
    auto condition = boost::make_shared<MailWhereCondition>();
    condition->SetCondition(Bstrlib::BString(field), Operator::Equals, value);
    return condition;
}

// The contact's file-as name for the number; empty when the contacts store has none or cannot start.
Bstrlib::BString FileAsOf(const Bstrlib::BString& number) {
    try {
        using services::contacts::PoomDatabase;
        if (services::contacts::PoomContactPtr contact = PoomDatabase::Instance()->GetContactByNumber(number)) {
            const tarnwell::optional<Bstrlib::BString> fileAs = contact->GetFileAs();
            if (fileAs.HasValue) return fileAs.Value;
        }
    } catch (const Exception&) {
    }
    return {};
}

}  // namespace

// Members are initialised in declaration order, so log_ must be declared before database_, which
// takes the member because the parameter has been moved from.
MessageThreader::MessageThreader(Bstrlib::BString name, Bstrlib::BString number, Log::ScopedLogPtr log)
    : name_(std::move(name)),
      number_(std::move(number)),
      log_(std::move(log)),
      database_(std::make_unique<MailDatabase>(u"SMS", log_)) {
    Populate();
}

MessageThreader::~MessageThreader() { Disconnect(); }

void MessageThreader::Disconnect() {
    if (!result_) return;
    result_->ItemsAdded.Disconnect(this, &MessageThreader::OnItemsAdded);
    result_->CollectionReset.Disconnect(this, &MessageThreader::OnCollectionReset);
    result_->OnMessageRemoved.Disconnect(this, &MessageThreader::RemoveMessage);
}

IThreadedMessage* MessageThreader::GetItem(std::uint32_t index) {
    if (index >= messages_.size()) return nullptr;
    return messages_.get<ByTime>().nth(index)->message.get();
}

void MessageThreader::Populate() {
    // For number 555 filed as Ann, the finished condition is Receiver = 555 or Receiver = Ann or
    // SenderAddress = 555; without a file-as name the middle part is left out.
    auto where = FieldEquals(u"Receiver", number_);
    where->IncludeSentItems = true;
    const Bstrlib::BString fileAs = FileAsOf(number_);
    if (fileAs.length() != 0) where->Join(BooleanOperator::Or, FieldEquals(u"Receiver", fileAs));
    where->Join(BooleanOperator::Or, FieldEquals(u"SenderAddress", number_));
    MailSortBy sortBy;
    sortBy.SORTBY(u"DeliveryTime", SortDirection::Descending);

    Disconnect();
    // Select always answers a mail result.
    result_ = MailQueryResultPtr(static_cast<MailQueryResult*>(database_->Select(where.get(), &sortBy).get()));
    for (std::uint32_t index = 0; index < result_->GetCount(); ++index) {
        AddMessage(result_->GetItemHandle(index));
    }
    // Connected only after the loop, so an item announced while it runs is not added twice.
    result_->ItemsAdded.Connect(this, &MessageThreader::OnItemsAdded);
    result_->CollectionReset.Connect(this, &MessageThreader::OnCollectionReset);
    result_->OnMessageRemoved.Connect(this, &MessageThreader::RemoveMessage);
}

void MessageThreader::AddMessage(std::shared_ptr<MailMessage> message) {
    if (!message) return;
    auto record = std::make_shared<ThreadedMailMessage>(std::move(message));
    // Read before the record is moved into the entry, which leaves the local pointer null.
    const std::int64_t time = record->GetReceivedTime().GetFileTimeInt64();
    messages_.push_back(Entry{std::move(record), time, nextSequence_++});
    auto& byTime = messages_.get<ByTime>();
    // The new entry is last in insertion order; its rank in ByTime is its list position, for
    // example 2 when two entries sort before it.
    const std::size_t position = byTime.rank(messages_.project<ByTime>(std::prev(messages_.end())));
    ItemsAdded.Invoke(static_cast<std::uint32_t>(position), 1);
}

void MessageThreader::OnItemsAdded(std::uint32_t index, std::uint32_t count) {
    for (std::uint32_t offset = 0; offset < count; ++offset) AddMessage(result_->GetItemHandle(index + offset));
}

void MessageThreader::OnCollectionReset() {
    messages_.clear();
    // Listeners see an empty list first; Populate then announces each message again through
    // ItemsAdded.
    CollectionReset.Invoke();
    Populate();
}

void MessageThreader::RemoveMessage(MessageID* entry) {
    if (entry == nullptr) return;
    auto& byTime = messages_.get<ByTime>();
    for (auto it = byTime.begin(); it != byTime.end(); ++it) {
        if (!database_->CompareIDs(it->message->GetMessageID(), *entry)) continue;
        // The rank must be taken before erase, which invalidates the iterator.
        const std::size_t position = byTime.rank(it);
        byTime.erase(it);
        ItemsRemoved.Invoke(static_cast<std::uint32_t>(position), 1);
        return;
    }
}

void MessageThreader::DeleteThread() {
    if (!result_) return;
    // The result does not shrink meanwhile: removals arrive later through the store's notifications.
    for (std::uint32_t index = 0; index < result_->GetCount(); ++index) database_->Delete(result_->GetItem(index));
}

void MessageThreader::Delete(IThreadedMessage* message) {
    // The call is virtual, so the record decides what is deleted; a plain one does nothing.
    if (message != nullptr) message->DeleteFrom(*this);
}

}  // namespace Parvel::database
