/*
 * Runs the mail pages' queries and changes against one message store. The constructor initialises
 * the messaging API, logs on, finds the store by name and then asks it for notifications; each
 * step needs the one before it. Select passes a folder's rows through the condition and fills a
 * result that shares the store, session and advise connection. The other operations test store_
 * first where they need it, because it is null when no store had the name and again after
 * DeleteStore. Check turns failing result codes into exceptions, each with a code that marks the
 * failing call.
 */
#include "store/MailDatabase.h"

#include "Exception.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "query/MailSortBy.h"
#include "query/MailWhereCondition.h"
#include "store/MailQueryResult.h"

#include <string>

namespace Parvel::database {

namespace mapi = platform::mapi;
namespace tags = platform::mapi::tags;

namespace {

constexpr const char* kConstructor = "Parvel::database::MailDatabase::MailDatabase";
constexpr const char* kSelect = "Parvel::database::MailDatabase::Select";
constexpr const char* kRead = "Parvel::database::MailDatabase::ReadMessagesFromFolder";
constexpr const char* kInsert = "Parvel::database::MailDatabase::Insert";
constexpr const char* kDelete = "Parvel::database::MailDatabase::Delete";
constexpr const char* kUnreadCount = "Parvel::database::MailDatabase::GetUnreadMessageCount";

// Created, deleted, modified, moved and copied objects.
constexpr mapi::ULONG kAdviseMask = 124;
constexpr mapi::ULONG kRowsPerRead = 10;
constexpr mapi::ULONG kRecipientTo = 1;
constexpr mapi::ULONG kAddRecipients = 2;
constexpr std::int32_t kUnsentFromMe = 0x28;
constexpr std::int32_t kSmsStatus = 0x40000;
constexpr std::int32_t kMailStatus = 0x20000;

// The contents table's columns, in the order the mail condition reads a row.
const std::vector<mapi::ULONG> kContentsColumns = {
    tags::kEntryId,      tags::kSenderName, tags::kSenderEmailAddress, tags::kSubject,       tags::kDeliveryTime,
    tags::kSize,         tags::kMessageClass, tags::kMessageFlags,     tags::kMessageStatus,
};

// Only negative results are failures. A warning such as kPartialCompletion is not negative and
// would pass, so a caller that cares must test for it itself.
void Check(platform::HRESULT result, const char* function, std::int32_t code) {
    if (result < 0) throw Exception(result, function, code);
}

MessageID ToId(const mapi::EntryId& bytes) {
    return MessageID(static_cast<std::uint32_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data());
}

std::u16string ToText(const Bstrlib::BString& text) { return std::u16string(Bstrlib::View(text)); }

// The contents-table sort tag of a sort field; 0 for a field the table cannot sort by.
mapi::ULONG SortTag(const Bstrlib::BString& field) {
    static const std::pair<const char16_t*, mapi::ULONG> kTags[] = {
        {u"DeliveryTime", tags::kDeliveryTime}, {u"Sender", tags::kSenderName},
        {u"SenderAddress", tags::kEmailAddress}, {u"Subject", tags::kSubject},
        {u"Size", tags::kSize},
    };
    for (const auto& [name, tag] : kTags) {
        if (field.caselessEqual(Bstrlib::BString(name)) != 0) return tag;
    }
    return 0;
}

// The binary value of one store property read alone.
mapi::EntryId ReadEntryProperty(mapi::MsgStore& store, mapi::ULONG tag, const char* function, std::int32_t code) {
    std::vector<mapi::PropValue> values;
    Check(store.GetProps({tag}, mapi::kUnicode, &values), function, code);
    return values.empty() ? mapi::EntryId() : values.front().bytes;
}

}  // namespace

// When initialisation fails, the constructor throws and the destructor never runs, so each
// MAPIUninitialize pairs with a successful MAPIInitialize.
MailDatabase::MapiInitialization::MapiInitialization() { Check(mapi::MAPIInitialize(), kConstructor, 50); }

MailDatabase::MapiInitialization::~MapiInitialization() { mapi::MAPIUninitialize(); }

MailDatabase::MailDatabase(Bstrlib::BString storeName, Log::ScopedLogPtr log)
    : storeName_(std::move(storeName)), log_(std::move(log)) {
    // Created in the body through an optional so that DeleteStore can end it early. If a later
    // step throws, the members already set are released in reverse order.
    mapi_.emplace();
    std::unique_ptr<mapi::Session> session;
    Check(mapi::MAPILogonEx(&session), kConstructor, 54);
    // Whoever holds the session last (this store or a query result) logs it off.
    session_ = std::shared_ptr<mapi::Session>(session.release(), [](mapi::Session* held) {
        held->Logoff(0);
        delete held;
    });
    OpenStore();
    if (store_) Advise();
}

MailDatabase::~MailDatabase() = default;

// Leaves store_ null when no name fits, which the constructor accepts. On a hit it also keeps the
// entry id, which DeleteStore needs to name the store to the session.
void MailDatabase::OpenStore() {
    std::unique_ptr<mapi::Table> stores;
    Check(session_->GetMsgStoresTable(0, &stores), kConstructor, 58);
    Check(stores->SetColumns({tags::kDisplayName, tags::kEntryId}), kConstructor, 66);
    std::vector<mapi::Row> rows;
    // Each query moves the table on by one row, so continue goes to the next store. The loop ends
    // as soon as a query does not deliver exactly one row.
    while (stores->QueryRows(1, &rows) >= 0 && rows.size() == 1) {
        const mapi::Row& row = rows.front();
        // The display name must really be there: a property the store cannot supply arrives with
        // an error tag, and its text would mean nothing.
        if (row.size() < 2 || row[0].tag != tags::kDisplayName) continue;
        const Bstrlib::BString name(row[0].text.data(), static_cast<std::int32_t>(row[0].text.size()));
        if (name.caselessEqual(storeName_) == 0) continue;
        std::unique_ptr<mapi::MsgStore> store;
        Check(session_->OpenMsgStore(row[1].bytes, 0, &store), kConstructor, 90);
        store_ = std::move(store);
        storeId_ = ToId(row[1].bytes);
        return;
    }
}

void MailDatabase::Advise() {
    auto notifier = std::make_shared<MailStoreNotifier>();
    mapi::ULONG connection = 0;
    // Without notifications the results simply stay as selected.
    if (store_->Advise({}, kAdviseMask, notifier, &connection) < 0) return;
    // Both members are set only after the store has accepted the notifier, so they are either both
    // set or both null. The connection object holds its own share of the store, which keeps the
    // store alive until Unadvise has been called.
    notifier_ = std::move(notifier);
    advise_ = std::make_shared<AdviseConnection>(store_, connection);
}

std::unique_ptr<mapi::Folder> MailDatabase::OpenInbox(const char* function, int readCode, int openCode) {
    mapi::EntryId inbox;
    Check(store_->GetReceiveFolder(mapi::kUnicode, &inbox), function, readCode);
    std::unique_ptr<mapi::Folder> folder;
    Check(store_->OpenEntry(inbox, 0, &folder), function, openCode);
    return folder;
}

std::unique_ptr<mapi::Folder> MailDatabase::OpenSentItems(const char* function, int readCode, int openCode) {
    const mapi::EntryId sent = ReadEntryProperty(*store_, tags::kSentItemsEntryId, function, readCode);
    std::unique_ptr<mapi::Folder> folder;
    Check(store_->OpenEntry(sent, mapi::kModify, &folder), function, openCode);
    return folder;
}

QueryResultPtr<MailMessage> MailDatabase::Select(IWhereCondition* where, ISortBy* sortBy) {
    auto* const mailWhere = dynamic_cast<MailWhereCondition*>(where);
    // dynamic_cast gives null both for a null argument and for a foreign type, so the original
    // pointer is tested too. A null condition is allowed and selects every row. Both arguments are
    // checked before the store is touched.
    if (where != nullptr && mailWhere == nullptr) {
        throw Exception(u"Only mail conditions can select mail messages", kSelect, 0);
    }
    auto* const mailSortBy = dynamic_cast<MailSortBy*>(sortBy);
    if (sortBy != nullptr && mailSortBy == nullptr) {
        throw Exception(u"Only mail sort orders can sort mail messages", kSelect, 0);
    }
    MailQueryResultPtr result(new MailQueryResult(log_));
    // A storeless database returns a result that is empty and connected to nothing.
    if (!store_) return result;
    result->ConnectStore(store_, notifier_, session_, advise_);

    mapi::EntryId inboxId;
    Check(store_->GetReceiveFolder(mapi::kUnicode, &inboxId), kSelect, 200);
    std::unique_ptr<mapi::Folder> inbox;
    Check(store_->OpenEntry(inboxId, 0, &inbox), kSelect, 203);
    result->AddFolder(ToId(inboxId));
    ReadMessagesFromFolder(*inbox, mailWhere, mailSortBy, true, *result);

    // Only the flag of the outermost condition is read here; flags on joined conditions have no
    // effect.
    if (mailWhere != nullptr && mailWhere->IncludeSentItems) {
        const mapi::EntryId sentId = ReadEntryProperty(*store_, tags::kSentItemsEntryId, kSelect, 217);
        std::unique_ptr<mapi::Folder> sent;
        Check(store_->OpenEntry(sentId, mapi::kModify, &sent), kSelect, 220);
        result->AddFolder(ToId(sentId));
        // With isInbox false, a receiver comparison is undecided on a Sent Items row, so where it
        // settles the condition the message goes through PostMatch.
        ReadMessagesFromFolder(*sent, mailWhere, mailSortBy, false, *result);
    }
    // Clones are kept, so a caller that later changes its condition or sort order does not alter
    // this result.
    if (mailWhere != nullptr) result->KeepCondition(mailWhere->Clone());
    if (mailSortBy != nullptr) result->KeepSortOrder(mailSortBy->Clone());
    return result;
}

void MailDatabase::ReadMessagesFromFolder(mapi::Folder& folder, const MailWhereCondition* where,
                                          const MailSortBy* sortBy, bool isInbox, MailQueryResult& result) {
    std::unique_ptr<mapi::Table> table;
    Check(folder.GetContentsTable(0, &table), kRead, 266);
    if (sortBy != nullptr) {
        // The outcome is not checked, so a refused sort does not stop the folder from being read.
        table->SortTable(SortTag(sortBy->GetField()), sortBy->GetDirection() == SortDirection::Descending);
    }
    // This fixes the layout of each row: the entry id comes first, and positions 1 to 4 are those
    // named in MailFields.h. Reordering kContentsColumns without those constants would make
    // conditions compare the wrong properties.
    Check(table->SetColumns(kContentsColumns), kRead, 318);
    mapi::ULONG remaining = 0;
    Check(table->GetRowCount(&remaining), kRead, 323);
    std::vector<mapi::Row> rows;
    while (remaining > 0) {
        const mapi::ULONG asked = remaining < kRowsPerRead ? remaining : kRowsPerRead;
        // The count drops by the rows asked for, not by those received, so the loop ends even if
        // rows vanish meanwhile. A folder of 23 rows is read as 10, 10 and 3.
        remaining -= asked;
        if (table->QueryRows(static_cast<std::int32_t>(asked), &rows) < 0) {
            throw Exception(u"Couldn't find the Mail store", kRead, 344);
        }
        for (mapi::Row& row : rows) {
            // 0 is a match, 1 a mismatch and 2 undecided. Without a condition each row counts as a
            // match.
            const int match = where != nullptr ? where->IsMatch(row, isInbox) : 0;
            if (match == 1) continue;
            // The row is done with: its entry id moves into the result, which makes the message when it is read.
            mapi::EntryId entry = row.empty() ? mapi::EntryId() : std::move(row.front().bytes);
            if (match == 0) {
                result.Append(std::move(entry));
                continue;
            }
            // Only an undecided row gets a message object here, with the store it can be loaded
            // from. A match is passed on as a bare entry id, which keeps large folders cheap to
            // read.
            auto message = std::make_shared<MailMessage>();
            message->SetID(ToId(entry), store_);
            result.PostMatch(std::move(message));
        }
    }
}

// Creates the message in the store's folder for new messages, gives it one recipient and its
// properties, and submits it last, when it is complete. Failures before the submission throw; a
// failed submission is reported as Unknown.
DatabaseOperationResult MailDatabase::Insert(MailMessage* message) {
    if (!store_ || message == nullptr) return DatabaseOperationResult::Unknown;
    const mapi::EntryId outbox = ReadEntryProperty(*store_, tags::kNewMessageFolderEntryId, kInsert, 391);
    std::unique_ptr<mapi::Folder> folder;
    Check(store_->OpenEntry(outbox, mapi::kModify, &folder), kInsert, 394);
    std::unique_ptr<mapi::Message> created;
    Check(folder->CreateMessage(0, &created), kInsert, 397);

    // The store's name picks the address type and the status together: "SMS" gives the type SMS
    // with kSmsStatus, another name gives Mail with kMailStatus.
    const bool sms = storeName_ == Bstrlib::BString(u"SMS");
    const mapi::Row recipient = {
        mapi::PropValue::Long(tags::kRecipientType, kRecipientTo),
        mapi::PropValue::Text(tags::kAddressType, sms ? u"SMS" : u"Mail"),
        mapi::PropValue::Text(tags::kEmailAddress, ToText(message->GetReceiver())),
    };
    Check(created->ModifyRecipients(kAddRecipients, {recipient}), kInsert, 426);
    const std::vector<mapi::PropValue> properties = {
        mapi::PropValue::Text(tags::kSubject, ToText(message->GetBody())),
        mapi::PropValue::Long(tags::kMessageFlags, kUnsentFromMe),
        mapi::PropValue::Long(tags::kMessageStatus, sms ? kSmsStatus : kMailStatus),
    };
    Check(created->SetProps(properties), kInsert, 450);
    return created->SubmitMessage(0) < 0 ? DatabaseOperationResult::Unknown : DatabaseOperationResult::Success;
}

DatabaseOperationResult MailDatabase::Delete(MailMessage* message) {
    if (!store_ || message == nullptr) return DatabaseOperationResult::Unknown;
    const std::vector<mapi::EntryId> entries = {message->GetID().Bytes()};
    // The message does not say which folder holds it, so the inbox is tried first. Partial
    // completion means that the one entry was not deleted there, and Sent Items is tried next; the
    // same answer from both becomes DoesNotExist.
    platform::HRESULT result = OpenInbox(kDelete, 499, 502)->DeleteMessages(entries, 0);
    if (result == mapi::kPartialCompletion) {
        result = OpenSentItems(kDelete, 522, 525)->DeleteMessages(entries, 0);
        // This test has to come before the sign test below, where the non-negative warning would
        // count as Success.
        if (result == mapi::kPartialCompletion) return DatabaseOperationResult::DoesNotExist;
    }
    return result < 0 ? DatabaseOperationResult::Unknown : DatabaseOperationResult::Success;
}

DatabaseOperationResult MailDatabase::Update(MailMessage*) { return DatabaseOperationResult::InvalidOperation; }

std::int32_t MailDatabase::GetUnreadMessageCount() {
    if (!store_) return 0;
    const std::unique_ptr<mapi::Folder> inbox = OpenInbox(kUnreadCount, 623, 626);
    std::vector<mapi::PropValue> values;
    Check(inbox->GetProps({tags::kContentUnread}, mapi::kUnicode, &values), kUnreadCount, 633);
    return values.empty() ? 0 : values.front().number;
}

// Lets go of everything in dependency order: the notifications, then the store itself through the
// still open session, then the session and the initialisation. With store_ null, the other methods
// behave as for a name that was never found.
void MailDatabase::DeleteStore() {
    if (const platform::HWND inbox = platform::FindWindow(u"Inbox.MainWnd", nullptr)) {
        // SendMessage returns only after the window has handled WM_CLOSE, so the inbox program has
        // had its chance to close before the store is deleted.
        platform::SendMessage(inbox, platform::WM_CLOSE, 0, 0);
    }
    advise_.reset();
    notifier_.reset();
    // A second call finds no session and skips the deletion.
    if (session_) session_->DeleteMsgStore(storeId_.Bytes());
    storeId_ = MessageID();
    store_.reset();
    session_.reset();
    mapi_.reset();
}

// Works from the name alone, so it needs no open store.
void MailDatabase::Synchronize() { mapi::MailSyncMessages(Bstrlib::View(storeName_), 9); }

bool MailDatabase::CompareIDs(const MessageID& a, const MessageID& b) {
    // This also guards the session_ call below, since DeleteStore clears both pointers.
    if (!store_) return false;
    mapi::ULONG result = 0;
    // The session is asked because two entry ids with different bytes can still name the same
    // object. A failed comparison counts as different.
    if (session_->CompareEntryIDs(a.Bytes(), b.Bytes(), 0, &result) < 0) return false;
    return result == 1;
}

bool MailDatabase::GetUseSignatureReplyForwardProperty() {
    if (!store_) return false;
    std::vector<mapi::PropValue> values;
    if (store_->GetProps({tags::kSignatureReply, tags::kSignatureForward}, mapi::kUnicode, &values) < 0) {
        return false;
    }
    // Both settings must be present and switched on: reply 1 with forward 0 gives false. The tags
    // are checked because a property the store lacks comes back in its place with an error tag.
    return values.size() == 2 && values[0].tag == tags::kSignatureReply && values[1].tag == tags::kSignatureForward &&
           values[0].number != 0 && values[1].number != 0;
}

}  // namespace Parvel::database
