/*
 * Runs the contacts store session and turns its window messages into events. Instance builds the
 * one database, whose constructor creates the window, logs on and opens the contacts folder. Store
 * messages reach NotificationProcedure, which passes them to the running instance; OnStoreMessage
 * looks the contact up and raises an event, and the query results made by Select listen to these
 * events. Select, Insert, Update, Delete and CreateNamedProperty share one recursive lock.
 */
#include "PoomDatabase.h"

#include "ApplicationAccess.h"
#include "ContactPropertyTable.h"
#include "Exception.h"
#include "PoomQueryResult.h"
#include "PoomSortBy.h"
#include "PoomWhereCondition.h"
#include "platform/Clock.h"

#include <array>

namespace Parvel::services::contacts {

namespace pim = platform::pim;
using database::DatabaseOperationResult;
using platform::HRESULT;

namespace {

constexpr const char16_t* kWindowClass = u"CONTACT_DATABASE_POOM";
constexpr const char* kInitializePoom = "Parvel::services::contacts::PoomDatabase::InitializePoom";
constexpr const char* kSelect = "Parvel::services::contacts::PoomDatabase::Select";
constexpr const char* kInsert = "Parvel::services::contacts::PoomDatabase::Insert";

PoomDatabase* g_instance = nullptr;

// Negative results are failures; zero and positive ones pass. The function name and line tell the
// reader of the exception which call failed.
void ThrowIfFailed(HRESULT result, const char* function, std::int32_t line) {
    if (result < 0) throw Exception(result, function, line);
}

// The method properties the chooser offers, in its order.
constexpr std::array<ContactPropertyID, 14> kChooserMethods = {
    MobileTelephoneNumber,
    HomeTelephoneNumber,
    BusinessTelephoneNumber,
    SMS,
    EmailAddress1,
    EmailAddress2,
    EmailAddress3,
    HomeTelephoneNumber2,
    BusinessTelephoneNumber2,
    PagerNumber,
    AssistantTelephoneNumber,
    CarTelephoneNumber,
    CompanyTelephoneNumber,
    RadioTelephoneNumber,
};

}  // namespace

void* PoomDatabase::s_pvSwigType = nullptr;

// The hidden window the store posts its change messages to, with its class; both go with it.
class PoomDatabase::NotificationWindow {
public:
    // A failure here does not throw: Handle then returns null. Messages sent while the window is
    // being created arrive before g_instance is set, so NotificationProcedure gives them to
    // DefWindowProc.
    NotificationWindow() {
        platform::WNDCLASS windowClass{};
        windowClass.style = 0x0001 | 0x0002;  // redraw on horizontal and vertical resize
        windowClass.lpfnWndProc = &PoomDatabase::NotificationProcedure;
        windowClass.lpszClassName = kWindowClass;
        if (platform::RegisterClass(&windowClass) == 0) return;
        registered_ = true;
        handle_ = platform::CreateWindow(kWindowClass, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    ~NotificationWindow() {
        // The window has to go first, since a class cannot be unregistered while a window of it
        // exists.
        if (handle_ != nullptr) platform::DestroyWindow(handle_);
        if (registered_) platform::UnregisterClass(kWindowClass, nullptr);
    }
    NotificationWindow(const NotificationWindow&) = delete;
    NotificationWindow& operator=(const NotificationWindow&) = delete;

    platform::HWND Handle() const { return handle_; }

private:
    bool registered_ = false;
    platform::HWND handle_ = nullptr;
};

// The pointer is set only after the constructor has returned, so Find gives null during the start
// and a constructor that throws leaves it null.
PoomDatabase* PoomDatabase::Instance() {
    if (g_instance == nullptr) g_instance = new PoomDatabase;
    return g_instance;
}

PoomDatabase* PoomDatabase::Find() { return g_instance; }

// The destructor clears g_instance, so a second call deletes null and does nothing, while a later
// Instance call starts a new database.
void PoomDatabase::Shutdown() { delete g_instance; }

PoomDatabase::PoomDatabase() { InitializePoom(); }

platform::HWND PoomDatabase::GetNotificationWindow() const {
    return m_Window != nullptr ? m_Window->Handle() : nullptr;
}

PoomDatabase::~PoomDatabase() {
    // Contacts and results still held elsewhere stop following this database as they go.
    m_Favorites.reset();
    // The folder is released before the logoff, and the window goes last because the session was
    // logged on with its handle.
    m_Folder.reset();
    if (m_Application != nullptr) m_Application->Logoff();
    m_Application.reset();
    m_Window.reset();
    // Cleared only now, so that the favourites released above could still reach this database
    // through Find and disconnect. Results that outlive it get null from Find and skip the
    // disconnect.
    if (g_instance == this) g_instance = nullptr;
}

// The order matters: Logon needs the window's handle, and the folder needs a logged-on
// application. A failure in any of these store calls throws, but a named property that cannot be
// created does not stop the start.
void PoomDatabase::InitializePoom() {
    m_Window = std::make_unique<NotificationWindow>();
    ThrowIfFailed(pim::CreateApplication(&m_Application), kInitializePoom, __LINE__);
    ThrowIfFailed(m_Application->Logon(m_Window->Handle()), kInitializePoom, __LINE__);
    ThrowIfFailed(m_Application->GetDefaultFolder(pim::kContactsFolder, &m_Folder), kInitializePoom, __LINE__);
    const pim::PropValue notifications =
        pim::PropValue::Number(pim::kFolderNotifications, pim::kNotifyLocal | pim::kNotifyRemote);
    ThrowIfFailed(m_Folder->SetProps({notifications}), kInitializePoom, __LINE__);
    CreateNamedProperty(OrvoFavorite, pim::kTypeBool, true);
    CreateNamedProperty(DefaultContactMethodID, pim::kTypeUnsigned, false);
}

// Asks the store for the id of a property known by name, creating the name if needed, and notes it
// in the shared property table, where StoreIdOf and FindByStoreId users depend on it. Flags, value
// type and the index request travel in one number.
void PoomDatabase::CreateNamedProperty(ContactPropertyID id, std::uint16_t type, bool indexed) {
    const std::lock_guard<std::recursive_mutex> lock(m_Lock);
    ContactPropertyEntry& entry = GetContactPropertyTable()[id];
    const std::uint32_t flags = pim::kCreateName + type + (indexed ? pim::kIndexedName : 0);
    std::vector<pim::CEPROPID> ids;
    const HRESULT result = m_Application->GetIDsFromNames(
        {std::u16string(entry.name.data(), static_cast<std::size_t>(entry.name.length()))}, flags, &ids);
    // Written before the result is checked, so a call that returns no ids leaves 0 and not an
    // earlier id.
    entry.storeId = ids.empty() ? 0 : ids.front();
    if (result < 0) return;
    Bstrlib::BString line;
    line.format(u"Created an ID for %s (%u)\n", entry.name, entry.storeId);
    LogContacts(0, line);
}

database::QueryResultPtr<PoomContact> PoomDatabase::Select(database::IWhereCondition* where,
                                                           database::ISortBy* sortBy) {
    const std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const platform::DWORD start = platform::GetTickCount();
    pim::ItemsPtr items;
    ThrowIfFailed(m_Folder->GetItems(&items), kSelect, __LINE__);
    // The cast gives null for a null condition as well as for one of another type; both select
    // without a restriction.
    if (const auto* condition = dynamic_cast<const PoomWhereCondition*>(where)) {
        const Bstrlib::BString text = condition->GetRestriction();
        pim::ItemsPtr restricted;
        const std::u16string_view restriction(text.data(), static_cast<std::size_t>(text.length()));
        if (items->Restrict(restriction, &restricted) >= 0 && restricted != nullptr) items = restricted;
    }
    // Sorting comes after Restrict, which hands back a separate collection, so that the order
    // applies to the one the result keeps.
    if (const auto* sort = dynamic_cast<const PoomSortBy*>(sortBy)) {
        const Bstrlib::BString& field = sort->GetField();
        items->Sort(std::u16string_view(field.data(), static_cast<std::size_t>(field.length())),
                    sort->GetDirection() == database::SortDirection::Descending);
    }
    boost::intrusive_ptr<PoomQueryResult> result(new PoomQueryResult(items));
    // Needed before the result is used: until Refresh sizes the cache, GetItem returns null for
    // every index.
    result->Refresh();
    const Log::ScopedLogPtr log = ContactsLog();
    if (log != nullptr && log->IsEnabled(0)) {
        Bstrlib::BString line;
        line.format(u"Select took %u to process\n", platform::GetTickCount() - start);
        log->Stream(0)->GetStream() << line;
    }
    return result;
}

// A failure to create the item throws, while a failed write is returned: E_FAIL becomes BadField
// and other errors Unknown.
DatabaseOperationResult PoomDatabase::Insert(PoomContact* contact) {
    const std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (contact == nullptr) return DatabaseOperationResult::Unknown;
    pim::ItemPtr item;
    ThrowIfFailed(m_Application->CreateItem(pim::kContactItem, &item), kInsert, __LINE__);
    const HRESULT result = contact->WriteChangedProperties(item);
    if (result >= 0) return DatabaseOperationResult::Success;
    return result == pim::E_FAIL ? DatabaseOperationResult::BadField : DatabaseOperationResult::Unknown;
}

DatabaseOperationResult PoomDatabase::Update(PoomContact* contact) {
    const std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (contact == nullptr) return DatabaseOperationResult::Unknown;
    return contact->WriteChangedProperties(nullptr) >= 0 ? DatabaseOperationResult::Success
                                                         : DatabaseOperationResult::Unknown;
}

DatabaseOperationResult PoomDatabase::Delete(PoomContact* contact) {
    const std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // A contact that has no store item counts as not existing, the same answer as E_INVALIDARG
    // from the store gives below.
    if (contact == nullptr || !contact->HasItem()) return DatabaseOperationResult::DoesNotExist;
    const HRESULT result = contact->Delete();
    if (result >= 0) return DatabaseOperationResult::Success;
    return result == platform::E_INVALIDARG ? DatabaseOperationResult::DoesNotExist : DatabaseOperationResult::Unknown;
}

// If Select throws, m_Favorites stays null and the next call selects again. Later calls share one
// result, which follows the store through its own event handlers.
database::QueryResultPtr<PoomContact> PoomDatabase::GetFavorite() {
    if (m_Favorites == nullptr) {
        LogContacts(0, Bstrlib::BString(u"+++--- GetFavorite\n"));
        PoomWhereCondition favorites;
        favorites.SetCondition(GetContactPropertyTable()[OrvoFavorite].name, database::Operator::Equals, true);
        m_Favorites = Select(&favorites, nullptr);
    }
    LogContacts(0, Bstrlib::BString(u"+++--- GetFavorite(2)\n"));
    return m_Favorites;
}

// Each call makes a new PoomContact, so two calls with the same id give two separate objects.
PoomContactPtr PoomDatabase::GetContactByOid(std::uint32_t oid) {
    pim::ItemPtr item;
    if (m_Application->GetItemFromOid(oid, &item) < 0 || item == nullptr) return nullptr;
    return new PoomContact(std::move(item));
}

PoomContactPtr PoomDatabase::GetContactByID(const Bstrlib::BString& id) {
    const tarnwell::optional<std::int32_t> oid = id.ToOptionalLong();
    if (!oid.HasValue) return nullptr;
    // The cast keeps the bits, so an id above the signed range can be given as a negative number:
    // -2147483647 becomes 2147483649.
    return GetContactByOid(static_cast<std::uint32_t>(oid.Value));
}

PoomContactPtr PoomDatabase::GetContactByNumber(const Bstrlib::BString& number) {
    pim::ItemPtr item;
    pim::CEPROPID matched = 0;
    const std::u16string_view text(number.data(), static_cast<std::size_t>(number.length()));
    if (pim::FindMatchingContact(m_Application.get(), text, pim::kMatchPhoneNumbers, &item, &matched) < 0 ||
        item == nullptr) {
        return nullptr;
    }
    return new PoomContact(std::move(item));
}

PoomContactPtr PoomDatabase::PickContact(bool chooseMethod) {
    // Declared outside the branch because the request keeps a pointer to it until ChooseContact
    // returns.
    std::array<pim::CEPROPID, kChooserMethods.size()> methods{};
    pim::CHOOSECONTACT request{};
    request.cbSize = sizeof request;
    request.hwndOwner = MainWindow();
    if (chooseMethod) {
        for (std::size_t i = 0; i < kChooserMethods.size(); ++i) methods[i] = StoreIdOf(kChooserMethods[i]);
        request.cRequiredProperties = static_cast<platform::DWORD>(methods.size());
        request.rgpropidRequiredProperties = methods.data();
    }
    if (pim::ChooseContact(&request) < 0) return nullptr;
    PoomContactPtr contact = GetContactByOid(request.oidContactID);
    if (contact == nullptr) return nullptr;
    // The chooser answers with a store id, which is mapped back to a property.
    // SetDefaultContactMethod accepts only its own candidates, so kChooserMethods must hold no
    // property missing there; at present both lists have the same 14.
    if (chooseMethod) contact->SetDefaultContactMethod(FindByStoreId(request.propidSelected));
    return contact;
}

platform::LRESULT PoomDatabase::NotificationProcedure(platform::HWND window, platform::UINT message,
                                                      platform::WPARAM wParam, platform::LPARAM lParam) {
    if (g_instance != nullptr) return g_instance->OnStoreMessage(window, message, wParam, lParam);
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// wParam carries the contact's object id and lParam the folder. Local and remote changes are
// treated alike. A created or changed contact that can no longer be found raises no event, while a
// deletion needs only the id. Every message then goes on to DefWindowProc.
platform::LRESULT PoomDatabase::OnStoreMessage(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                               platform::LPARAM lParam) {
    const bool isChange = message == pim::kItemCreatedLocal || message == pim::kItemCreatedRemote ||
                          message == pim::kItemDeletedLocal || message == pim::kItemDeletedRemote ||
                          message == pim::kItemChangedLocal || message == pim::kItemChangedRemote;
    if (lParam == pim::kContactsFolder && isChange) {
        const auto oid = static_cast<std::uint32_t>(wParam);
        // Listeners that keep the contact take their own reference; this one goes at the end of the block.
        const PoomContactPtr contact = GetContactByOid(oid);
        if (message == pim::kItemCreatedLocal || message == pim::kItemCreatedRemote) {
            if (contact != nullptr) OnContactCreated.Invoke(contact.get());
        } else if (message == pim::kItemDeletedLocal || message == pim::kItemDeletedRemote) {
            OnContactDeleted.Invoke(oid);
        } else if (contact != nullptr) {
            OnContactChanged.Invoke(contact.get());
        }
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace Parvel::services::contacts
