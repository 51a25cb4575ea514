#pragma once
// The personal-information store: contacts as items with typed properties and streams, reached through an
// application object as the contacts pages reach the device's store. Property ids carry the property number in
// their high 16 bits and the value type in their low 16 bits; a property an item lacks comes back with the flag
// kPropertyNotFound. Item collections are live: a restricted or sorted collection re-evaluates against the
// store whenever it changed. Changes post the messages kItemCreatedLocal ... kItemChangedRemote to the logon
// window (wParam the object id, lParam the folder), local ones for changes made through these objects, remote
// ones for changes "by another program" (contact_store_simulation). Every call is journalled and can be made to
// fail. Thread-safe; messages are posted without the store's lock.

#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/StoreFile.h"
#include "platform/Types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pim {

using CEPROPID = std::uint32_t;
using CEOID = std::uint32_t;

constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT kStreamNotFound = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT kCancelled = HRESULT_FROM_WIN32(1223);

// Value types, the low 16 bits of a property id.
constexpr std::uint16_t kTypeBool = 0x000B;
constexpr std::uint16_t kTypeUnsigned = 0x0013;
constexpr std::uint16_t kTypeText = 0x001F;
constexpr std::uint16_t kTypeFileTime = 0x0040;
constexpr std::uint16_t kTypeStream = 0x0064;
constexpr std::uint16_t kTypeOid = 0x0066;
constexpr std::uint16_t TypeOf(CEPROPID id) { return static_cast<std::uint16_t>(id & 0xFFFFu); }

// The flags word of a returned value: the item has no such property.
constexpr std::uint16_t kPropertyNotFound = 0x100;

// Every item answers its object id for this property.
constexpr CEPROPID kOidProperty = 0x10000066;

constexpr int kContactsFolder = 10;
constexpr int kContactItem = 2;
// The folder property that chooses which changes the logon window hears of.
constexpr CEPROPID kFolderNotifications = 0x10010013;
constexpr std::uint32_t kNotifyLocal = 1;
constexpr std::uint32_t kNotifyRemote = 2;

// GetIDsFromNames flags: create a missing name, index it; the low 16 bits give its value type.
constexpr std::uint32_t kCreateName = 0x10000;
constexpr std::uint32_t kIndexedName = 0x200000;
// Named properties get ids whose property number starts here.
constexpr std::uint32_t kFirstNamedProperty = 0x8000;

// FindMatchingContact flags.
constexpr std::uint32_t kMatchPhoneNumbers = 1;

// Change messages.
constexpr UINT kItemCreatedLocal = 0x8100;
constexpr UINT kItemDeletedLocal = 0x8101;
constexpr UINT kItemChangedLocal = 0x8102;
constexpr UINT kItemCreatedRemote = 0x8105;
constexpr UINT kItemDeletedRemote = 0x8106;
constexpr UINT kItemChangedRemote = 0x8107;

// One property value; which member holds it follows the id's type.
struct PropValue {
    CEPROPID id = 0;
    std::uint16_t flags = 0;
    std::optional<std::u16string> text;  // a text property; no value is a null text
    std::uint64_t fileTime = 0;          // 100-ns units since 1 January 1601
    std::uint32_t number = 0;            // unsigned, boolean (non-zero is true) and object id

    static PropValue Text(CEPROPID id, std::u16string value);
    static PropValue NullText(CEPROPID id);
    static PropValue FileTime(CEPROPID id, std::uint64_t value);
    static PropValue Number(CEPROPID id, std::uint32_t value);
    static PropValue Bool(CEPROPID id, bool value);
    static PropValue NotFound(CEPROPID id);
    bool operator==(const PropValue& other) const;
};

enum class SeekOrigin { Begin, Current, End };

class PropertyStream {
public:
    virtual ~PropertyStream() = default;
    virtual HRESULT Read(void* buffer, DWORD count, DWORD* read) = 0;
    virtual HRESULT Write(const void* buffer, DWORD count, DWORD* written) = 0;
    virtual HRESULT Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position) = 0;
    // Makes what was written the property's value.
    virtual HRESULT Commit() = 0;
};

// One contact. Values set are kept by this object until Save; a new item gets its object id at its first Save.
class Item {
public:
    virtual ~Item() = default;
    // 0 before the first Save.
    virtual HRESULT GetOid(CEOID* oid) = 0;
    // One value a requested id, in order; stream properties come back not found (read them as streams).
    virtual HRESULT GetProps(const std::vector<CEPROPID>& ids, std::vector<PropValue>* values) = 0;
    // Stream-typed values are skipped (their bytes go through OpenProperty); an id 0 is refused.
    virtual HRESULT SetProps(const std::vector<PropValue>& values) = 0;
    // kStreamNotFound when reading a stream the item does not have.
    virtual HRESULT OpenProperty(CEPROPID id, bool forWriting, std::unique_ptr<PropertyStream>* stream) = 0;
    virtual HRESULT Save() = 0;
    // E_INVALIDARG when the item is not (or no longer) in the store.
    virtual HRESULT Delete() = 0;
    // The store's own display and edit screens.
    virtual HRESULT Display(HWND parent) = 0;
    virtual HRESULT Edit(HWND parent) = 0;
};
using ItemPtr = std::shared_ptr<Item>;

class Items;
using ItemsPtr = std::shared_ptr<Items>;

// A live view of the folder's contacts, in object-id order until sorted.
class Items {
public:
    virtual ~Items() = default;
    // A new view of the items of this one that meet the restriction. The grammar: comparisons
    // "[Name] op value" (op one of = <> < > <= >=; value a text in double quotation marks with inner quotes
    // doubled, a decimal integer, a date month/day/year, TRUE or FALSE) joined by AND and OR (AND binds
    // tighter) and grouped by parentheses. Names, keywords and texts compare without case. E_INVALIDARG for a
    // text that does not parse, an unknown name or a value of another type than its property.
    virtual HRESULT Restrict(std::u16string_view restriction, ItemsPtr* restricted) = 0;
    // Orders this view by the named property (items without it first when ascending).
    virtual HRESULT Sort(std::u16string_view property, bool descending) = 0;
    virtual HRESULT GetCount(int* count) = 0;
    // The item at a position counted from 1.
    virtual HRESULT Item(int position, ItemPtr* item) = 0;
};

class Folder {
public:
    virtual ~Folder() = default;
    virtual HRESULT GetItems(ItemsPtr* items) = 0;
    // Only kFolderNotifications is kept.
    virtual HRESULT SetProps(const std::vector<PropValue>& values) = 0;
};

class Application {
public:
    virtual ~Application() = default;
    // Change messages go to the window from now on, until Logoff (or this object goes).
    virtual HRESULT Logon(HWND window) = 0;
    virtual HRESULT Logoff() = 0;
    virtual HRESULT GetDefaultFolder(int folder, std::unique_ptr<Folder>* result) = 0;
    // A new, unsaved item of that kind.
    virtual HRESULT CreateItem(int kind, ItemPtr* item) = 0;
    virtual HRESULT GetItemFromOid(CEOID oid, ItemPtr* item) = 0;
    // The ids of named properties; with kCreateName a missing name is created with the flags' type.
    virtual HRESULT GetIDsFromNames(const std::vector<std::u16string>& names, std::uint32_t flags,
                                    std::vector<CEPROPID>* ids) = 0;
};

HRESULT CreateApplication(std::unique_ptr<Application>* application);

// The store library's phone-number look-up: the first contact (in object-id order) with a phone property whose
// digits equal the number's digits. E_FAIL when none does or the number has no digits.
HRESULT FindMatchingContact(Application* application, std::u16string_view number, std::uint32_t flags, ItemPtr* item,
                            CEPROPID* matchedProperty);

// The contact chooser's request; the caller fills the first fields, the chooser the last four.
struct CHOOSECONTACT {
    UINT cbSize;
    HWND hwndOwner;
    DWORD dwFlags;
    const char16_t* lpstrTitle;
    const char16_t* lpstrChoosePropertyText;
    const char16_t* lpstrRestrictContacts;
    const char16_t* lpstrIncrementalFilter;
    DWORD cRequiredProperties;
    const CEPROPID* rgpropidRequiredProperties;
    CEOID oidContactID;
    const char16_t* bstrContactName;
    CEPROPID propidSelected;
    const char16_t* bstrPropertyValueName;
};

// Shows the chooser: what the installed chooser answers (kCancelled until one is installed).
HRESULT ChooseContact(CHOOSECONTACT* request);

}  // namespace platform::pim

namespace platform::contact_store_simulation {

using pim::CEOID;
using pim::CEPROPID;
using pim::PropValue;

// The calls that can be made to fail, one queue of failures each.
enum class Call {
    CreateApplication,
    Logon,
    GetDefaultFolder,
    FolderSetProps,
    CreateItem,
    GetItemFromOid,
    GetIDsFromNames,
    GetItems,
    Restrict,
    Sort,
    GetCount,
    Item,
    GetProps,
    SetProps,
    OpenProperty,
    Save,
    Delete,
    Display,
    Edit,
    FindMatchingContact,
    ChooseContact,
};

// What a fixture contact holds: property values and streams.
class ContactSpec {
public:
    ContactSpec& Text(CEPROPID id, std::u16string value);
    ContactSpec& NullText(CEPROPID id);
    ContactSpec& Date(CEPROPID id, int year, int month, int day);
    ContactSpec& Number(CEPROPID id, std::uint32_t value);
    ContactSpec& Bool(CEPROPID id, bool value);
    ContactSpec& Stream(CEPROPID id, std::vector<std::uint8_t> bytes);
    // Any value, replacing one of the same id.
    ContactSpec& Property(PropValue value);
    // Drops a property (ChangeContact: removes it from the contact).
    ContactSpec& Without(CEPROPID id);

    std::vector<PropValue> values;
    std::vector<std::pair<CEPROPID, std::vector<std::uint8_t>>> streams;
    std::vector<CEPROPID> removed;
};

// The FILETIME of midnight at the start of that day.
std::uint64_t FileTimeOf(int year, int month, int day);

// The id of a named property, created with that type when missing (as GetIDsFromNames with kCreateName).
CEPROPID DefineNamedProperty(std::u16string_view name, std::uint16_t type);

// Changes "as another program would", posting the remote change messages. Each is kept as one step: AddContact
// answers the new id, 0 when the store did not keep it; the others whether the contact was there and the change
// was kept.
CEOID AddContact(const ContactSpec& contact);
bool ChangeContact(CEOID oid, const ContactSpec& changes);
bool DeleteContact(CEOID oid);
// Adds many contacts at once, as one step, without change messages (large fixtures); false (none added) when the
// store did not keep them.
bool AddContactsQuietly(const std::vector<ContactSpec>& contacts);

// A contact's current values sorted by id (streams not included), and a stream's bytes; empty when none.
std::vector<PropValue> ContactProperties(CEOID oid);
std::vector<std::uint8_t> ContactStream(CEOID oid, CEPROPID id);
bool HasContact(CEOID oid);
std::vector<CEOID> Contacts();

// The folder's notification setting as last set.
std::uint32_t FolderNotifications();

// Answers ChooseContact from now on; an empty function restores the default (cancelled).
void SetChooser(std::function<HRESULT(pim::CHOOSECONTACT&)> chooser);

// The `nth` next call of that kind fails with `code`.
void InjectFailure(Call call, HRESULT code, int nth = 1);

// One line a call, e.g. "Restrict [FileAs] = \"Ann\"", "Save 3", "Display 3", "GetProps 3 2".
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::string> Journal();
void ClearJournal();

// Forgets every contact, named property, logon, failure, chooser and journal line, and closes the store file
// (keeping it).
void Reset();

// Fills the store from our seed text (UTF-8, one item a line, fields separated by tabs), without change
// messages:
//   named <name> <type>                   a named property of that value type (4 hex digits, e.g. 000B)
//   contact                               a new contact; the lines after it fill it
//   text <property> <text>                null <property>
//   date <property> <year> <month> <day>  number <property> <decimal>
//   bool <property> 0|1                   stream <property> <bytes>
// A property is its store id in hex ("0x0082001F") or its name ("FileAs", or a named property's name) and must
// have the value's type. Texts and bytes take the escapes \n, \r, \t, \\, \- and \xHH. Empty lines and lines
// starting with "#" are skipped; a line that cannot be read is skipped and described in `errors` (when given)
// with its number. Answers the number of contacts added.
std::size_t LoadSeed(std::string_view seed, std::vector<std::string>* errors);

// Keeps the store in an SQLite file from now on, locked for this process and readable by the user only: a new
// file is filled from the seed text, any other is read as it is; every change is then written through, one
// step each. A file that cannot be read is kept aside (status KeptAside, its new name in keptAs) and a new, empty
// store file made. A row that does not decode is left out (named in unreadableRows) and stays in the file as it
// is; every other row is read. When the file cannot be had (status InUse: another process holds it; Failed), the
// store is left empty and refuses every change with an error.
StoreFileStatus UseStoreFile(const std::filesystem::path& file, std::string_view seed);

}  // namespace platform::contact_store_simulation
