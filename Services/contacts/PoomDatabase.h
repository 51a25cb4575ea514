#pragma once
// PoomDatabase: the process-wide contacts database over the personal-information store. It logs on with a
// hidden window ("CONTACT_DATABASE_POOM") that receives the store's change messages and turns them into three
// events, selects contacts by restriction, writes and deletes them, keeps the favourites as one self-updating
// result, and finds contacts by object id, by phone number and through the store's chooser. Logs on the
// channel "Contacts". UI thread only: the window and the events belong to the thread that made the first
// Instance call.

#include "Bstrlib/BString.h"
#include "IDatabase.h"
#include "PoomContact.h"
#include "platform/ContactStore.h"
#include "platform/Window.h"
#include "tarnwell/event.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Parvel::services::contacts {

class PoomDatabase : public database::IDatabase<PoomContact> {
public:
    // The singleton, started on the first call. A failed start throws Parvel::Exception and leaves no
    // singleton; the next call tries again.
    static PoomDatabase* Instance();
    // The singleton when it is running, else null; starts nothing.
    static PoomDatabase* Find();
    // Deletes the singleton (the application's shutdown).
    static void Shutdown();

    ~PoomDatabase() override;
    PoomDatabase(const PoomDatabase&) = delete;
    PoomDatabase& operator=(const PoomDatabase&) = delete;

    // A PoomQueryResult over the folder's items, restricted by a PoomWhereCondition (a restriction the store
    // refuses selects every contact) and sorted by a PoomSortBy. Throws when the folder's items cannot be had.
    database::QueryResultPtr<PoomContact> Select(database::IWhereCondition* where, database::ISortBy* sortBy) override;
    // Writes the contact's changed properties into a new item; a contact without an item takes it.
    database::DatabaseOperationResult Insert(PoomContact* contact) override;
    database::DatabaseOperationResult Delete(PoomContact* contact) override;
    database::DatabaseOperationResult Update(PoomContact* contact) override;

    // The favourites ([OrvoFavorite] = TRUE), selected once and kept.
    database::QueryResultPtr<PoomContact> GetFavorite();
    PoomContactPtr GetContactByOid(std::uint32_t oid);
    // The text read as "%ld" (blanks and a sign accepted, stopping at the first non-digit); none without a number.
    PoomContactPtr GetContactByID(const Bstrlib::BString& id);
    PoomContactPtr GetContactByNumber(const Bstrlib::BString& number);
    // The store's chooser; with chooseMethod it also asks for one of the 14 method properties and stores the
    // choice as the contact's default method.
    PoomContactPtr PickContact(bool chooseMethod);

    // The hidden window that hears the store's changes (and hosts the platform's screens the pages open).
    platform::HWND GetNotificationWindow() const;

    tarnwell::LuaEvent<PoomContact*> OnContactChanged;
    tarnwell::LuaEvent<PoomContact*> OnContactCreated;
    tarnwell::LuaEvent<std::uint32_t> OnContactDeleted;

    static void* s_pvSwigType;

private:
    class NotificationWindow;

    PoomDatabase();
    void InitializePoom();
    void CreateNamedProperty(ContactPropertyID id, std::uint16_t type, bool indexed);
    platform::LRESULT OnStoreMessage(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);
    static platform::LRESULT NotificationProcedure(platform::HWND window, platform::UINT message,
                                                   platform::WPARAM wParam, platform::LPARAM lParam);

    std::recursive_mutex m_Lock;
    std::unique_ptr<NotificationWindow> m_Window;
    std::unique_ptr<platform::pim::Application> m_Application;
    std::unique_ptr<platform::pim::Folder> m_Folder;
    database::QueryResultPtr<PoomContact> m_Favorites;
};

}  // namespace Parvel::services::contacts
