/*
 * Tests the contacts database against a store that journals its calls and can be told to fail. A
 * test changes the store directly or through the database, then calls Pump() so that the waiting
 * change messages are handled, and only then looks at the events. EventRecorder flattens the three
 * database events into one list of strings, so a single comparison checks both content and order.
 * Injected failures go in just before the call they should hit and are used up by it. The last
 * test skips the Database() helper, because there the start of the database is itself what fails.
 */
#include "ContactsFixture.h"

#include "ContactsService.h"
#include "platform/Window.h"

#include <functional>

namespace contacts_test {
namespace {

using Parvel::database::DatabaseOperationResult;

// What the database's three events reported, as "created <oid>", "changed <oid>", "deleted <oid>".
class EventRecorder {
public:
    // The events hold this object's address, so a recorder has to stay where it was built, and the
    // database has to outlive it because the destructor still uses the reference.
    explicit EventRecorder(contacts::PoomDatabase& database) : database_(database) {
        database_.OnContactCreated.Connect(this, &EventRecorder::Created);
        database_.OnContactChanged.Connect(this, &EventRecorder::Changed);
        database_.OnContactDeleted.Connect(this, &EventRecorder::Deleted);
    }
    ~EventRecorder() {
        // Disconnect needs the same object and method pairs as Connect. Without it the next event
        // would call into a recorder that no longer exists.
        database_.OnContactCreated.Disconnect(this, &EventRecorder::Created);
        database_.OnContactChanged.Disconnect(this, &EventRecorder::Changed);
        database_.OnContactDeleted.Disconnect(this, &EventRecorder::Deleted);
    }

    // Kept in order of arrival. Tests clear it between phases, so each comparison covers only the
    // steps since the last clear.
    std::vector<std::string> events;

private:
    void Created(contacts::PoomContact* contact) { events.push_back("created " + std::to_string(contact->GetOid())); }
    void Changed(contacts::PoomContact* contact) { events.push_back("changed " + std::to_string(contact->GetOid())); }
    // Only the id arrives here, unlike in the other two handlers: a deleted item can no longer be
    // opened, so there is no contact to hand over.
    void Deleted(std::uint32_t oid) { events.push_back("deleted " + std::to_string(oid)); }

    contacts::PoomDatabase& database_;
};

class ContactDatabaseTest : public ContactsFixture {
protected:
    // Looks the window up by its class name; the null title matches any title. The result is null
    // when no such window exists, which the start-up test uses to see that a failed start left
    // nothing behind.
    static platform::HWND NotificationWindow() { return platform::FindWindow(u"CONTACT_DATABASE_POOM", nullptr); }
};

TEST_F(ContactDatabaseTest, StoreChangesByUsAndByOthersBecomeEvents) {
    EventRecorder recorder(Database());
    // All three changes happen before a single Pump, so the created and changed messages are
    // handled when the item is already deleted.
    const pim::CEOID remote = store::AddContact(store::ContactSpec().Text(kFirstName, u"Ann"));
    store::ChangeContact(remote, store::ContactSpec().Text(kFirstName, u"Bea"));
    store::DeleteContact(remote);
    Pump();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"deleted " + std::to_string(remote)}))
        << "created and changed items that are gone by the time the messages run cannot be opened: only the "
           "deletion is reported, with its object id";

    recorder.events.clear();
    // From here each step has its own Pump, so the item still exists when its message is handled
    // and every step shows up as its own event.
    const pim::CEOID other = store::AddContact(store::ContactSpec().Text(kFirstName, u"Cid"));
    Pump();
    store::ChangeContact(other, store::ContactSpec().Text(kFirstName, u"Dan"));
    Pump();
    // A contact built from null has no item in the store. Insert gives it one, which is why its
    // object id is read only afterwards.
    const contacts::PoomContactPtr local(new contacts::PoomContact(nullptr));
    local->SetFirstName(BString(u"Eve"));
    ASSERT_EQ(Database().Insert(local.get()), DatabaseOperationResult::Success);
    // Kept as text now, because deleting the contact detaches it from its item and the id is still
    // needed for the expected list.
    const std::string localOid = std::to_string(local->GetOid());
    Pump();
    // No explicit save follows: setting a field on a contact that has an item is expected to reach
    // the store by itself and to come back as a change message.
    local->SetLastName(BString(u"F"));
    Pump();
    ASSERT_EQ(Database().Delete(local.get()), DatabaseOperationResult::Success);
    Pump();
    store::DeleteContact(other);
    Pump();
    const std::string o = std::to_string(other);
    // Changes made through the database and changes made behind its back give the same events,
    // exactly one for each step. An event fired directly by Insert or Delete, on top of the
    // store's message, would show up here as a duplicate.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"created " + o, "changed " + o, "created " + localOid, "changed " + localOid,
                                        "deleted " + localOid, "deleted " + o}));
}

TEST_F(ContactDatabaseTest, OnlyChangeMessagesOfTheContactsFolderAreLookedAt) {
    EventRecorder recorder(Database());
    // A real contact, so that a message accepted by mistake could open it and would leave a trace
    // in the events or in the journal.
    const pim::CEOID oid = store::AddContact(store::ContactSpec().Text(kFirstName, u"Ann"));
    Pump();
    recorder.events.clear();
    store::ClearJournal();
    const platform::HWND window = NotificationWindow();
    ASSERT_NE(window, nullptr);
    // The first parameter carries the object id and the second the folder. Two messages have a
    // known number but the folders 9 and 11, the third has the right folder but a number the
    // database does not handle. The empty journal shows they are dropped before any store call.
    platform::PostMessage(window, pim::kItemChangedRemote, oid, 9);
    platform::PostMessage(window, pim::kItemChangedLocal, oid, 11);
    platform::PostMessage(window, 0x8103, oid, pim::kContactsFolder);
    Pump();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(store::Journal().empty());

    // An item the store cannot open: created and changed fire nothing, deleted still reports the id.
    store::InjectFailure(store::Call::GetItemFromOid, pim::E_FAIL, 1);
    // Two failures are queued, one for the created and one for the changed message below; each of
    // them has to open the item before it can fire an event.
    store::InjectFailure(store::Call::GetItemFromOid, pim::E_FAIL, 2);
    platform::PostMessage(window, pim::kItemCreatedRemote, oid, pim::kContactsFolder);
    platform::PostMessage(window, pim::kItemChangedLocal, oid, pim::kContactsFolder);
    // No contact with the id 4242 was added. The event takes the id straight from the message, so
    // a deletion needs no lookup.
    platform::PostMessage(window, pim::kItemDeletedRemote, 4242, pim::kContactsFolder);
    Pump();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"deleted 4242"}));
}

TEST_F(ContactDatabaseTest, LooksUpContactsByIdTextNumberAndChooser) {
    Database();
    const pim::CEOID ann = store::AddContact(store::ContactSpec().Text(kFileAs, u"Ann").Text(kMobile, u"+1 (555) 123"));
    store::AddContact(store::ContactSpec().Text(kFileAs, u"Bea").Text(kHome, u"555 124"));
    Pump();
    store::ClearJournal();

    // The id is read from the leading digits and the rest is ignored, so an id followed by "abc"
    // still finds Ann. Plain "abc" has no leading digits and gives null without a store call.
    const BString idText = BString(platform::Utf8ToUtf16(std::to_string(ann) + "abc").c_str());
    const contacts::PoomContactPtr found = Database().GetContactByID(idText);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Text(found->GetFileAs()), "Ann");
    EXPECT_TRUE(Journaled("GetItemFromOid " + std::to_string(ann)));
    store::ClearJournal();
    EXPECT_EQ(Database().GetContactByID(BString(u"abc")), nullptr);
    EXPECT_FALSE(JournalHas("GetItemFromOid")) << "text without a number looks nothing up";

    // Both "(555) 124" and the stored "555 124" come down to 555124. The whole digit string has to
    // match: "555" is only the beginning of Bea's number and finds nothing.
    const contacts::PoomContactPtr byNumber = Database().GetContactByNumber(BString(u"(555) 124"));
    ASSERT_NE(byNumber, nullptr);
    EXPECT_EQ(Text(byNumber->GetFileAs()), "Bea") << "numbers compare by their digits";
    EXPECT_EQ(Database().GetContactByNumber(BString(u"555")), nullptr);

    EXPECT_EQ(Database().PickContact(false), nullptr) << "the chooser is cancelled by default";
    std::vector<pim::CEPROPID> offered;
    // Plays the user's part in the chooser. The offered property ids are copied out during the
    // call, since the request belongs to the caller, and then Ann and her SMS property are
    // selected.
    store::SetChooser([&](pim::CHOOSECONTACT& request) {
        offered.assign(request.rgpropidRequiredProperties,
                       request.rgpropidRequiredProperties + request.cRequiredProperties);
        request.oidContactID = ann;
        request.propidSelected = kSms;
        return platform::S_OK;
    });
    // The property selected in the chooser becomes the contact's default contact method, so kSms
    // comes back as contacts::SMS.
    const contacts::PoomContactPtr picked = Database().PickContact(true);
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(offered.size(), 14u);
    EXPECT_EQ(offered.front(), kMobile);
    EXPECT_EQ(offered[3], kSms);
    EXPECT_EQ(picked->GetDefaultContactMethodID(), contacts::SMS);

    store::ClearJournal();
    EXPECT_EQ(picked->ShowDetails(), platform::S_OK);
    // Injected after ShowDetails so that only the edit fails. The store's code is passed on
    // unchanged, and the failed call still appears in the journal.
    store::InjectFailure(store::Call::Edit, pim::E_FAIL);
    EXPECT_EQ(picked->EditDetails(), pim::E_FAIL);
    EXPECT_EQ(store::Journal(),
              (std::vector<std::string>{"Display " + std::to_string(ann), "Edit " + std::to_string(ann)}));
    EXPECT_EQ(Utf8(picked->GetIDForLua()), std::to_string(ann));
    EXPECT_EQ(Utf8(contacts::PoomContact(nullptr).GetIDForLua()), "-1");
}

TEST_F(ContactDatabaseTest, DeleteAndInsertReportTheStoresAnswers) {
    Database();
    const contacts::PoomContactPtr itemless(new contacts::PoomContact(nullptr));
    store::ClearJournal();
    EXPECT_EQ(Database().Delete(itemless.get()), DatabaseOperationResult::DoesNotExist);
    EXPECT_TRUE(store::Journal().empty()) << "no store call for a contact without an item";

    struct Case {
        const char* what;
        store::Call call;
        platform::HRESULT failure;
        DatabaseOperationResult expected;
    };
    // The first row has S_OK as its failure, so nothing is injected and its GetCount is only a
    // filler. For the write, E_FAIL alone is reported as BadField; another code there, or a failed
    // save, becomes Unknown.
    const Case cases[] = {
        {"accepted", store::Call::GetCount, platform::S_OK, DatabaseOperationResult::Success},
        {"general failure of the write", store::Call::SetProps, pim::E_FAIL, DatabaseOperationResult::BadField},
        {"other failure of the write", store::Call::SetProps, platform::E_INVALIDARG, DatabaseOperationResult::Unknown},
        {"failed save", store::Call::Save, pim::E_UNEXPECTED, DatabaseOperationResult::Unknown},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const contacts::PoomContactPtr contact(new contacts::PoomContact(nullptr));
        contact->SetFirstName(BString(u"Ann"));
        if (test.failure != platform::S_OK) store::InjectFailure(test.call, test.failure);
        EXPECT_EQ(Database().Insert(contact.get()), test.expected);
        // A contact receives its item only when the insert succeeds. After any of the failures it
        // must still count as being outside the store.
        EXPECT_EQ(contact->HasItem(), test.expected == DatabaseOperationResult::Success);
    }
    EXPECT_TRUE(Logged("3 Contacts - Setting props failed with hr = 0x80004005\n"));

    // Failing to create the item is not turned into a result value but thrown, with the HRESULT in
    // hex as the message and the qualified method name as the function.
    store::InjectFailure(store::Call::CreateItem, pim::E_OUTOFMEMORY);
    try {
        Database().Insert(itemless.get());
        ADD_FAILURE() << "no exception";
    } catch (const Parvel::Exception& failure) {
        EXPECT_EQ(Utf8(failure.GetMessage()), "0x8007000e");
        EXPECT_EQ(Utf8(failure.GetFunction()), "Parvel::services::contacts::PoomDatabase::Insert");
    }

    // Deleting a stored contact detaches it; a second delete finds no item.
    const contacts::PoomContactPtr stored = Database().GetContactByOid(store::AddContact(store::ContactSpec()));
    Pump();
    ASSERT_NE(stored, nullptr);
    // Read before the delete, which detaches the contact, so that the store can still be asked
    // about the item afterwards.
    const pim::CEOID oid = static_cast<pim::CEOID>(stored->GetOid());
    EXPECT_EQ(Database().Delete(stored.get()), DatabaseOperationResult::Success);
    EXPECT_FALSE(store::HasContact(oid));
    EXPECT_FALSE(stored->HasItem());
    EXPECT_EQ(Database().Delete(stored.get()), DatabaseOperationResult::DoesNotExist);
    // This contact still holds its item while the store deletes it underneath, and no Pump runs in
    // between. Delete therefore does reach the store, whose refusal is mapped to the same
    // DoesNotExist as a missing item.
    const contacts::PoomContactPtr gone = Database().GetContactByOid(store::AddContact(store::ContactSpec()));
    store::DeleteContact(static_cast<pim::CEOID>(gone->GetOid()));
    EXPECT_EQ(Database().Delete(gone.get()), DatabaseOperationResult::DoesNotExist) << "the store's 0x80070057";
}

TEST_F(ContactDatabaseTest, ARestrictionTheStoreRefusesSelectsEveryContact) {
    Database();
    for (const char16_t* name : {u"Ann", u"Bea", u"Cid"}) store::AddContact(store::ContactSpec().Text(kFileAs, name));
    contacts::PoomWhereCondition unknownField;
    unknownField.SetCondition(BString(u"NoSuchField"), Parvel::database::Operator::Equals, BString(u"Ann"));
    // The restriction on an unknown field is refused and Select goes on without it, so the caller
    // gets all three contacts instead of an empty result or an exception.
    EXPECT_EQ(Database().Select(&unknownField, nullptr)->GetCount(), 3u);

    contacts::PoomWhereCondition ann;
    ann.SetCondition(BString(u"FileAs"), Parvel::database::Operator::Equals, BString(u"ann"));
    EXPECT_EQ(Database().Select(&ann, nullptr)->GetCount(), 1u) << "restriction texts compare without case";
    EXPECT_TRUE(JournalHas("Restrict [FileAs] = \"ann\""));

    contacts::PoomSortBy byName;
    byName.SORTBY(BString(u"FileAs"), Parvel::database::SortDirection::Descending);
    const auto sorted = Database().Select(nullptr, &byName);
    EXPECT_EQ(Text(sorted->GetItem(0)->GetFileAs()), "Cid");

    // Unlike a refused restriction, failing to get the folder's items leaves nothing to fall back
    // on, so Select throws.
    store::InjectFailure(store::Call::GetItems, pim::E_FAIL);
    EXPECT_THROW(Database().Select(nullptr, nullptr), Parvel::Exception);
    EXPECT_TRUE(Logged("0 Contacts - Select took 0 to process\n"));
}

TEST_F(ContactDatabaseTest, TheFavouritesAreOneResultThatResetsWhenAContactBecomesAFavourite) {
    store::AddContact(store::ContactSpec().Text(kFileAs, u"Ann"));
    const auto first = Database().GetFavorite();
    // The same object comes back on the second call, so listeners connected through one caller's
    // pointer also see changes caused elsewhere.
    EXPECT_EQ(first.get(), Database().GetFavorite().get());
    EXPECT_TRUE(Journaled("Restrict [OrvoFavorite] = TRUE"));
    EXPECT_TRUE(Logged("0 Contacts - +++--- GetFavorite\n"));
    EXPECT_TRUE(Logged("0 Contacts - +++--- GetFavorite(2)\n"));
    EXPECT_EQ(first->GetCount(), 0u);

    int resets = 0;
    // Connect wants an object and a member function. A local struct cannot capture the test's
    // variables, so it holds a pointer to this function, which has to live as long as the
    // listener.
    std::function<void()> onReset = [&] { ++resets; };
    struct Listener {
        std::function<void()>* call;
        void Reset() { (*call)(); }
    } listener{&onReset};
    first->CollectionReset.Connect(&listener, &Listener::Reset);
    const contacts::PoomContactPtr ann = Database().GetContactByOid(store::Contacts().front());
    // The flag goes to the store and returns as a change message. Handling it moves the favourites
    // count from 0 to 1, which fires the reset once.
    ann->SetOrvoFavorite(true);
    Pump();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(first->GetCount(), 1u);
    // The listener is a local variable while the database shares the result, so the connection has
    // to end here, before the listener goes out of scope.
    first->CollectionReset.Disconnect(&listener, &Listener::Reset);
}

TEST_F(ContactDatabaseTest, AStoreThatCannotStartLeavesNoDatabaseAndTheShellGoesOn) {
    store::InjectFailure(store::Call::Logon, pim::E_FAIL);
    try {
        contacts::PoomDatabase::Instance();
        ADD_FAILURE() << "no exception";
    } catch (const Parvel::Exception& failure) {
        EXPECT_EQ(Utf8(failure.GetMessage()), "0x80004005");
        EXPECT_EQ(Utf8(failure.GetFunction()), "Parvel::services::contacts::PoomDatabase::InitializePoom");
    }
    // Find only reports a database that already exists and does not start one, so null shows that
    // the failed start left no half-built instance.
    EXPECT_EQ(contacts::PoomDatabase::Find(), nullptr);
    EXPECT_EQ(NotificationWindow(), nullptr) << "the window and its class went with the failed start";

    // The warm-up logs the failure and returns.
    store::InjectFailure(store::Call::FolderSetProps, pim::E_UNEXPECTED);
    // Nothing is caught here: an exception escaping from the warm-up would fail the test.
    contacts::WarmUpContacts();
    EXPECT_EQ(contacts::PoomDatabase::Find(), nullptr);
    EXPECT_TRUE(
        Logged("3 Contacts - The contacts store could not be started: 0x8000ffff in "
               "Parvel::services::contacts::PoomDatabase::InitializePoom\n"));

    // The next start succeeds, and selects the favourites once.
    contacts::WarmUpContacts();
    // The two injected failures were used up by the two failed starts, so this attempt runs
    // undisturbed and shows that an earlier failure does not block a later start.
    ASSERT_NE(contacts::PoomDatabase::Find(), nullptr);
    EXPECT_NE(NotificationWindow(), nullptr);
    // Both flags are needed: one covers changes made by this process, the other changes made by
    // others.
    EXPECT_EQ(store::FolderNotifications(), pim::kNotifyLocal | pim::kNotifyRemote);
    EXPECT_TRUE(JournalHas("Restrict [OrvoFavorite] = TRUE"));
    contacts::ReleaseContacts();
    EXPECT_EQ(contacts::PoomDatabase::Find(), nullptr);
    EXPECT_EQ(NotificationWindow(), nullptr);
}

}  // namespace
}  // namespace contacts_test
