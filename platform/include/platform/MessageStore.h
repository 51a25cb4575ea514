#pragma once
// The messaging store: message stores (one a mail account, "SMS" for text messages), their folders and
// messages with typed properties, recipients and body streams, reached through a session as the messaging
// pages reach the device's store. Calls answer the platform's result codes and tags; a property a message
// lacks comes back as one value whose tag is kErrorTag. Every call is journalled and can be made to fail
// (message_store_simulation). Thread-safe; advise sinks are called without the store's lock.

#include "platform/Errors.h"
#include "platform/StoreFile.h"
#include "platform/Types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::mapi {

using ULONG = std::uint32_t;
using EntryId = std::vector<std::uint8_t>;

constexpr HRESULT kPartialCompletion = 0x00040680;  // not every entry was found in the folder
constexpr HRESULT kNotInitialized = static_cast<HRESULT>(0x80040605);
constexpr HRESULT kNoRecipients = static_cast<HRESULT>(0x80040607);
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x8004010F);
constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002);
constexpr HRESULT kInvalidParameter = static_cast<HRESULT>(0x80070057);
// A change the store file refused: the disk is full, or the file could not be written; nothing of it was kept.
constexpr HRESULT kNotEnoughDisk = static_cast<HRESULT>(0x8004010D);
constexpr HRESULT kDiskError = static_cast<HRESULT>(0x80040116);

// The tag of a property value that could not be returned: error type, property number 0.
constexpr ULONG kErrorTag = 10;
constexpr ULONG kUnicode = 0x80000000;  // flag of GetProps and GetReceiveFolder
constexpr ULONG kModify = 1;  // flag of OpenEntry

// Property types in a tag's low 16 bits.
constexpr ULONG kTypeLong = 0x0003;
constexpr ULONG kTypeBoolean = 0x000B;
constexpr ULONG kTypeSysTime = 0x0040;
constexpr ULONG kTypeUnicode = 0x001F;
constexpr ULONG kTypeBinary = 0x0102;

namespace tags {
constexpr ULONG kEntryId = 0x0FFF0102;
constexpr ULONG kDisplayName = 0x3001001F;
constexpr ULONG kTransportProvider = 0x8117001F;
constexpr ULONG kSentItemsEntryId = 0x35E40102;
constexpr ULONG kNewMessageFolderEntryId = 0x81040102;
constexpr ULONG kSignatureReply = 0x811A000B;
constexpr ULONG kSignatureForward = 0x811B000B;
constexpr ULONG kRecipientType = 0x0C150003;
constexpr ULONG kAddressType = 0x3002001F;
constexpr ULONG kEmailAddress = 0x3003001F;
constexpr ULONG kSubject = 0x0037001F;
constexpr ULONG kMessageFlags = 0x0E070003;
constexpr ULONG kMessageStatus = 0x0E170003;
constexpr ULONG kContentUnread = 0x36030003;
constexpr ULONG kSenderName = 0x0C1A001F;
constexpr ULONG kSenderEmailAddress = 0x0C1F001F;
constexpr ULONG kDeliveryTime = 0x0E060040;
constexpr ULONG kSize = 0x00090003;
constexpr ULONG kMessageClass = 0x001A001F;
// Body streams, read through OpenProperty.
constexpr ULONG kMimeContent = 0x81030102;
constexpr ULONG kPlainBody = 0x1000001E;
constexpr ULONG kHtmlBody = 0x1013001E;
}  // namespace tags

constexpr ULONG kMessageObject = 5;
constexpr ULONG kFolderObject = 3;

// One property value; which member holds it follows the tag's type (a stream property keeps its bytes).
struct PropValue {
    ULONG tag = kErrorTag;
    std::int32_t number = 0;  // long and boolean
    std::uint64_t time = 0;  // FILETIME units
    std::u16string text;
    std::vector<std::uint8_t> bytes;

    static PropValue Long(ULONG tag, std::int32_t value);
    static PropValue Boolean(ULONG tag, bool value);
    static PropValue Time(ULONG tag, std::uint64_t fileTime);
    static PropValue Text(ULONG tag, std::u16string value);
    static PropValue Binary(ULONG tag, std::vector<std::uint8_t> value);
    bool operator==(const PropValue& other) const;
};
using Row = std::vector<PropValue>;

// Notification event types, also the bits of an advise mask.
enum : ULONG {
    kNewMail = 2,
    kObjectCreated = 4,
    kObjectDeleted = 8,
    kObjectModified = 16,
    kObjectMoved = 32,
    kObjectCopied = 64,
};

struct Notification {
    ULONG eventType = 0;
    ULONG objectType = kMessageObject;
    EntryId entryId;
    EntryId parentId;
    EntryId oldId;
    EntryId oldParentId;
    std::vector<ULONG> changedTags;  // object modified only
};

class IAdviseSink {
public:
    virtual ~IAdviseSink() = default;
    // A batch of notifications, in the order the changes happened.
    virtual void OnNotify(const std::vector<Notification>& notifications) = 0;
};

class Table {
public:
    virtual ~Table() = default;
    virtual HRESULT SetColumns(const std::vector<ULONG>& columns) = 0;
    // One sort key; rows lacking the property sort first.
    virtual HRESULT SortTable(ULONG tag, bool descending) = 0;
    virtual HRESULT GetRowCount(ULONG* count) = 0;
    // Up to `count` rows from the cursor on, each with the set columns; none once the rows run out.
    virtual HRESULT QueryRows(std::int32_t count, std::vector<Row>* rows) = 0;
};

class Stream {
public:
    virtual ~Stream() = default;
    virtual HRESULT Stat(std::uint64_t* size) = 0;
    // Reads up to `count` bytes from the position on and moves it.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
};

class Message {
public:
    virtual ~Message() = default;
    virtual HRESULT GetProps(const std::vector<ULONG>& tags, ULONG flags, std::vector<PropValue>* values) = 0;
    virtual HRESULT SetProps(const std::vector<PropValue>& values) = 0;
    // kNotFound when the message has no such stream property.
    virtual HRESULT OpenProperty(ULONG tag, std::unique_ptr<Stream>* stream) = 0;
    // kNoRecipients when the message has none.
    virtual HRESULT GetRecipientTable(ULONG flags, std::unique_ptr<Table>* table) = 0;
    virtual HRESULT ModifyRecipients(ULONG flags, const std::vector<Row>& recipients) = 0;
    // Sends the message and moves it to the store's Sent Items.
    virtual HRESULT SubmitMessage(ULONG flags) = 0;
};

class Folder {
public:
    virtual ~Folder() = default;
    virtual HRESULT GetContentsTable(ULONG flags, std::unique_ptr<Table>* table) = 0;
    virtual HRESULT CreateMessage(ULONG flags, std::unique_ptr<Message>* message) = 0;
    // kPartialCompletion when an entry is not in this folder.
    virtual HRESULT DeleteMessages(const std::vector<EntryId>& entries, ULONG flags) = 0;
    // kContentUnread is the folder's count of unread messages.
    virtual HRESULT GetProps(const std::vector<ULONG>& tags, ULONG flags, std::vector<PropValue>* values) = 0;
};

class MsgStore {
public:
    virtual ~MsgStore() = default;
    virtual HRESULT GetProps(const std::vector<ULONG>& tags, ULONG flags, std::vector<PropValue>* values) = 0;
    // Only an empty entry (the whole store) is supported.
    virtual HRESULT Advise(const EntryId& entry, ULONG mask, std::shared_ptr<IAdviseSink> sink,
                           ULONG* connection) = 0;
    virtual HRESULT Unadvise(ULONG connection) = 0;
    virtual HRESULT OpenEntry(const EntryId& entry, ULONG flags, std::unique_ptr<Folder>* folder) = 0;
    virtual HRESULT OpenEntry(const EntryId& entry, ULONG flags, std::unique_ptr<Message>* message) = 0;
    virtual HRESULT GetReceiveFolder(ULONG flags, EntryId* inbox) = 0;
};

class Session {
public:
    virtual ~Session() = default;
    // Columns kDisplayName, kEntryId, kTransportProvider.
    virtual HRESULT GetMsgStoresTable(ULONG flags, std::unique_ptr<Table>* table) = 0;
    virtual HRESULT OpenMsgStore(const EntryId& entry, ULONG flags, std::unique_ptr<MsgStore>* store) = 0;
    // `result` 1 when both name the same entry (compared as bytes), else 0.
    virtual HRESULT CompareEntryIDs(const EntryId& a, const EntryId& b, ULONG flags, ULONG* result) = 0;
    virtual HRESULT DeleteMsgStore(const EntryId& entry) = 0;
    virtual HRESULT Logoff(ULONG flags) = 0;
};

// Counted: every successful MAPIInitialize needs its MAPIUninitialize; logons need one in force.
HRESULT MAPIInitialize();
void MAPIUninitialize();
HRESULT MAPILogonEx(std::unique_ptr<Session>* session);

// The messaging library: shows a message in the messaging program; asks an account to synchronise.
HRESULT MailDisplayMessage(const std::uint8_t* entryId, ULONG size);
HRESULT MailSyncMessages(std::u16string_view account, DWORD flags);

}  // namespace platform::mapi

namespace platform::message_store_simulation {

using mapi::EntryId;
using mapi::PropValue;
using mapi::Row;
using mapi::ULONG;

// The calls that can be made to fail, one queue of failures each.
enum class Call {
    Initialize, Logon, GetMsgStoresTable, OpenMsgStore, CompareEntryIDs, DeleteMsgStore, SetColumns,
    SortTable, GetRowCount, QueryRows, StoreGetProps, Advise, OpenEntry, GetReceiveFolder, GetContentsTable,
    CreateMessage, DeleteMessages, FolderGetProps, MessageGetProps, SetProps, OpenProperty, GetRecipientTable,
    ModifyRecipients, SubmitMessage, DisplayMessage, SyncMessages,
};

// What a fixture message holds: properties (entry id and size are the store's), primary recipients'
// display names and body streams.
class MessageSpec {
public:
    MessageSpec& Class(std::u16string messageClass);
    MessageSpec& Sender(std::u16string name, std::u16string address);
    MessageSpec& Subject(std::u16string subject);
    MessageSpec& DeliveryTime(std::uint64_t fileTime);
    MessageSpec& Flags(std::int32_t flags);
    MessageSpec& Status(std::int32_t status);
    MessageSpec& Size(std::int32_t size);
    // A recipient row: recipient type (1 primary) and, when not null, a display name.
    MessageSpec& Recipient(std::int32_t type, const char16_t* displayName);
    MessageSpec& Stream(ULONG tag, std::string_view bytes);
    // Any property, replacing one of the same tag.
    MessageSpec& Property(PropValue value);
    // Drops a property so that reading it gives kErrorTag.
    MessageSpec& Without(ULONG tag);

    std::vector<PropValue> properties;
    std::vector<Row> recipients;
};

// Our .eml text as a message with MIME content: class "IPM.Note", the status's MIME bit, the "From",
// "Subject" and "To" headers as sender, subject and recipient, and the text itself as the MIME stream.
MessageSpec FromEml(std::string_view eml);

// Building the device's stores. Each answers the new entry's identifier; a store file's refusal throws as below.
EntryId AddStore(std::u16string displayName, std::u16string transportProvider = {});
// A store row whose display name cannot be read (its tag is kErrorTag).
void AddBrokenStoreRow();
EntryId Inbox(const EntryId& store);
EntryId SentItems(const EntryId& store);
EntryId Outbox(const EntryId& store);  // where new messages are created
void SetStoreProperty(const EntryId& store, PropValue value);

// Changes "as the network or another program would", notifying advise sinks. With a store file, a change the
// file refuses throws std::runtime_error and changes nothing.
EntryId DeliverMessage(const EntryId& folder, const MessageSpec& message);
void ModifyMessage(const EntryId& message, const std::vector<PropValue>& values);
void MoveMessage(const EntryId& message, const EntryId& folder);
void DeleteMessage(const EntryId& message);
// A message's current properties (sorted by tag) and folder, for checks; empty when none.
std::vector<PropValue> MessageProperties(const EntryId& message);
EntryId FolderOf(const EntryId& message);
std::size_t MessageCount(const EntryId& folder);

// Fills the store from our seed text (UTF-8, one item a line, fields separated by tabs):
//   store <display name> [<transport provider>]    a new store; later lines fill it
//   message inbox|sent|outbox                        a new message of that folder of the store
//   class|subject <text>   sender <name> <address>   recipient <type> [<display name>]
//   time|flags|status|size <decimal number>          (time in FILETIME units)
//   plain|html|mime <text>                           body streams
// Texts take the escapes \n, \r, \t, \\ and \xHH. Empty lines and lines starting with "#" are skipped; a line
// that cannot be read is skipped and described in `errors` (when given) with its number. Answers the number
// of messages added.
std::size_t LoadSeed(std::string_view seed, std::vector<std::string>* errors);

// What UseStoreFile made of a store file.
struct StoreFileUse {
    enum Result {
        Opened,      // the store is kept in the file from now on
        KeptAside,   // the file could not be read: it was moved to keptAs, and a new store begun in its place
        InUse,       // another process keeps its store in the file: the store stays empty, in memory
        CannotOpen,  // no store file can be made there, or its seeding failed: the store stays empty, in memory
    };
    Result result = CannotOpen;
    std::filesystem::path keptAs;
    // The rows left out of the file because they did not decode (they stay in it as they are).
    std::vector<UnreadableRow> unreadableRows;
    // Whether the store is kept in the file.
    explicit operator bool() const { return result == Opened || result == KeptAside; }
};

// Keeps the store in an SQLite file from now on: a file without stores is filled from the seed text first (in one
// transaction), any other file is read as it is (a row that does not decode is left out and named in
// unreadableRows; it stays in the file as it is); every change is then written through, each as one transaction,
// and a change the file refuses fails (the session calls answer kNotEnoughDisk or kDiskError, the simulation's
// changes throw std::runtime_error) with nothing of it kept. The file is this process's alone while it is used and
// readable by its owner only. Reset closes the file and keeps it.
StoreFileUse UseStoreFile(const std::filesystem::path& file, std::string_view seed);
// For tests of a full disk: the store file may grow by `pages` pages (of 4 KiB) at most from now on. False
// without a store file.
bool LimitStoreFileGrowth(int pages);

// Deterministic mode: notifications wait until DeliverNotifications (on the caller's thread); otherwise
// they go to the sinks on the store's own notification thread.
void SetDeterministic(bool deterministic);
void DeliverNotifications();

// The `nth` next call of that kind fails with `code`.
void InjectFailure(Call call, HRESULT code, int nth = 1);

// One line a call, e.g. "SetProps 0E070003", "MailDisplayMessage 4", "MailSyncMessages SMS 9".
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::string> Journal();
void ClearJournal();

// Forgets every store, sink, failure and journal line (the initialise count included).
void Reset();

}  // namespace platform::message_store_simulation
