// The contacts store stand-in on its own: restriction texts, named properties, change messages.

#include "StoreIds.h"

#include "kit/RecordingWindow.h"

#include "platform/ContactStore.h"
#include "platform/Text.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

namespace {

namespace pim = platform::pim;
namespace store = platform::contact_store_simulation;

using store_ids::kBirthday;
using store_ids::kFileAs;
using store_ids::kFirstName;
using store_ids::kMobile;

// Gives each test a newly reset store and the three objects a client gets from it in turn:
// application, contacts folder, item collection. The tests act from two sides. Calls on the pim
// objects stand for this program, and calls in the store namespace stand for changes made
// elsewhere, which is what separates local from remote messages further down.
class ContactStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The store is reached through free functions and outlives a test object, so it is emptied
        // before the application is created as well as after the test.
        store::Reset();
        ASSERT_EQ(pim::CreateApplication(&application), platform::S_OK);
        ASSERT_EQ(application->GetDefaultFolder(pim::kContactsFolder, &folder), platform::S_OK);
        ASSERT_EQ(folder->GetItems(&items), platform::S_OK);
    }
    void TearDown() override { store::Reset(); }

    // The count of contacts the restriction selects; -1 when the store refuses it.
    int Count(std::u16string_view restriction) {
        // Refusal and an empty selection stay apart: a malformed text gives -1, a valid one that
        // matches nothing gives 0.
        pim::ItemsPtr restricted;
        if (items->Restrict(restriction, &restricted) != platform::S_OK) return -1;
        int count = 0;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(restricted->GetCount(&count), platform::S_OK);
        return count;
    }

    // Empties the message queue: PM_REMOVE takes each message out, and the loop ends once nothing
    // is left. A test must call this between a change and its look at the window.
    static void Pump() {
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&message);
    }

    // The change messages the window received, in order.
    static std::vector<testkit::RecordingWindow::Message> Changes(const testkit::RecordingWindow& window) {
        std::vector<testkit::RecordingWindow::Message> changes;
        for (const auto& message : window.messages()) {
            // Relies on the change messages having consecutive numbers from kItemCreatedLocal to
            // kItemChangedRemote, with the deletion messages in between. Whatever else the window
            // received is left out, so the tests can compare exact counts.
            if (message.message >= pim::kItemCreatedLocal && message.message <= pim::kItemChangedRemote) {
                changes.push_back(message);
            }
        }
        return changes;
    }

    // Declared in the order they are obtained, so they are destroyed in reverse: items, then
    // folder, then application.
    std::unique_ptr<pim::Application> application;
    std::unique_ptr<pim::Folder> folder;
    pim::ItemsPtr items;
};

TEST_F(ContactStoreTest, RestrictionsParseAndSelect) {
    // The named properties are defined first because the contacts below are written with the ids
    // returned here.
    const pim::CEPROPID favorite = store::DefineNamedProperty(u"OrvoFavorite", pim::kTypeBool);
    const pim::CEPROPID count = store::DefineNamedProperty(u"Count", pim::kTypeUnsigned);
    store::AddContact(
        store::ContactSpec().Text(kFileAs, u"Ann").Bool(favorite, true).Number(count, 3).Date(kBirthday, 1999, 12, 31));
    store::AddContact(
        store::ContactSpec().Text(kFileAs, u"bob \"the\" builder").Number(count, 10).Date(kBirthday, 2000, 1, 1));
    // The third contact has a null FileAs and neither Count nor Birthday, which shows how absent
    // values compare.
    store::AddContact(store::ContactSpec().NullText(kFileAs).Bool(favorite, false));

    struct Case {
        std::u16string text;
        // -1 expects a refusal; 0 expects a valid restriction without a match, as with [Count] =
        // -1.
        int expected;
    };
    // Null text compares as empty: it matches = "" and <> "Ann", but not > "a". A missing number,
    // flag or date matches none of the comparisons tried here: [Count] < 10 selects only Ann with
    // 3, and [OrvoFavorite] = false skips bob, who has no flag. Text ignores case, needs quotes
    // and doubles a quote inside them. Numbers must not be quoted, and dates are month/day/year
    // and must exist, so 2/30/1999 is refused.
    const Case cases[] = {
        {u"[FileAs] = \"ann\"", 1},
        {u"[fileas]=\"ANN\"", 1},
        {u"[FileAs] <> \"Ann\"", 2},
        {u"[FileAs] = \"\"", 1},
        {u"[FileAs] = \"bob \"\"the\"\" builder\"", 1},
        {u"[FileAs] > \"a\"", 2},
        {u"[OrvoFavorite] = TRUE", 1},
        {u"[OrvoFavorite] = false", 1},
        {u"[OrvoFavorite] = 1", 1},
        {u"[Count] >= 3", 2},
        {u"[Count] < 10", 1},
        {u"[Count] = -1", 0},
        {u"[Birthday] <= 12/31/1999", 1},
        {u"[Birthday] > 12/31/1999", 1},
        {u"([Count] = 3 OR [Count] = 10) AND [OrvoFavorite] = TRUE", 1},
        {u"[Count] = 3 OR [Count] = 10 AND [OrvoFavorite] = TRUE", 1},
        {u"(([FileAs] = \"Ann\"))", 1},
        {u" [FileAs]  =  \"Ann\"  ", 1},
        {u"", -1},
        {u"[FileAs] = \"Ann", -1},
        {u"[FileAs] = Ann", -1},
        {u"[FileAs] = 3", -1},
        {u"[Count] = \"3\"", -1},
        {u"[Birthday] = 2/30/1999", -1},
        {u"[Birthday] = 13/1/1999", -1},
        {u"[Nope] = 1", -1},
        {u"[FileAs] = \"Ann\" OR", -1},
        {u"([FileAs] = \"Ann\"", -1},
        {u"[FileAs] = \"Ann\")", -1},
        {u"[FileAs] == \"Ann\"", -1},
        {u"[Picture] = 1", -1},
        {u"[Count] = 1234567890123456789", -1},
        {u"( AND [Count] = 3)", -1},
    };
    for (const Case& test : cases) {
        // Names the restriction in a failure message, as the loop reports the same source line for
        // every case.
        SCOPED_TRACE(platform::Utf16ToUtf8(test.text));
        EXPECT_EQ(Count(test.text), test.expected);
    }

    // Nesting has a limit rather than recursing without end.
    const std::u16string deep = std::u16string(1000, u'(') + u"[Count] = 3" + std::u16string(1000, u')');
    // The parentheses balance, so the depth alone causes the refusal. The limit lies between the
    // 100 levels accepted below and these 1000.
    EXPECT_EQ(Count(deep), -1);
    const std::u16string shallow = std::u16string(100, u'(') + u"[Count] = 3" + std::u16string(100, u')');
    EXPECT_EQ(Count(shallow), 1);
}

TEST_F(ContactStoreTest, NamedPropertiesKeepTheirIdsAndViewsFollowTheStore) {
    std::vector<pim::CEPROPID> ids;
    // Without kCreateName an unknown name is not added. The call fails but still fills the list,
    // with 0 in the place of the missing id.
    EXPECT_EQ(application->GetIDsFromNames({u"Missing"}, 0, &ids), pim::E_FAIL);
    EXPECT_EQ(ids, std::vector<pim::CEPROPID>{0});
    ASSERT_EQ(application->GetIDsFromNames({u"Flag"}, pim::kCreateName | pim::kTypeBool, &ids), platform::S_OK);
    const pim::CEPROPID flag = ids.front();
    // An id carries its number in the upper 16 bits and its type in the lower 16. This holds only
    // while Flag is the first name created after the reset; the failed look-up of Missing used up
    // no number.
    EXPECT_EQ(flag, (pim::kFirstNamedProperty << 16) | pim::kTypeBool);
    // The second request asks for text under another spelling, yet gets the id that was created as
    // a bool.
    ASSERT_EQ(application->GetIDsFromNames({u"FLAG"}, pim::kCreateName | pim::kTypeText, &ids), platform::S_OK);
    EXPECT_EQ(ids.front(), flag) << "names compare without case and keep their first id";

    pim::ItemsPtr flagged;
    ASSERT_EQ(items->Restrict(u"[Flag] = TRUE", &flagged), platform::S_OK);
    // Starts at -1 so that the expected 0 can only have been written by GetCount.
    int count = -1;
    flagged->GetCount(&count);
    EXPECT_EQ(count, 0);
    // The view was made while the store was empty. Zed has the flag and Amy does not, so its count
    // must go from 0 to 1 without a new Restrict.
    const pim::CEOID oid = store::AddContact(store::ContactSpec().Bool(flag, true).Text(kFirstName, u"Zed"));
    store::AddContact(store::ContactSpec().Text(kFirstName, u"Amy"));
    flagged->GetCount(&count);
    EXPECT_EQ(count, 1) << "a view follows the store";

    ASSERT_EQ(items->Sort(u"FirstName", false), platform::S_OK);
    pim::ItemPtr first;
    // Positions start at 1. With two contacts in the store, 0 and 3 are the nearest positions
    // outside the range, so the checks below must run before the third contact is added.
    ASSERT_EQ(items->Item(1, &first), platform::S_OK);
    pim::CEOID firstOid = 0;
    first->GetOid(&firstOid);
    EXPECT_NE(firstOid, oid) << "Amy sorts before Zed";
    EXPECT_EQ(items->Item(0, &first), platform::E_INVALIDARG);
    EXPECT_EQ(items->Item(3, &first), platform::E_INVALIDARG);
    EXPECT_EQ(items->Sort(u"Nope", false), platform::E_INVALIDARG);

    pim::ItemPtr found;
    pim::CEPROPID matched = 0;
    // Only digits take part in the match: "+44 20-7946" reduces to 44207946.
    store::AddContact(store::ContactSpec().Text(kMobile, u"+44 20-7946"));
    EXPECT_EQ(pim::FindMatchingContact(application.get(), u"44207946", pim::kMatchPhoneNumbers, &found, &matched),
              platform::S_OK);
    EXPECT_EQ(matched, kMobile);
    // A search text without digits must fail and not match on an empty number.
    EXPECT_EQ(pim::FindMatchingContact(application.get(), u"no digits", pim::kMatchPhoneNumbers, &found, &matched),
              pim::E_FAIL);
}

// The look-up finds the first contact (by object id) and, in it, the first phone property in the store's order
// whose digits match, and follows every change of the store.
TEST_F(ContactStoreTest, PhoneNumberLookUpFindsTheFirstMatchAndFollowsChanges) {
    constexpr pim::CEPROPID kHome = 0x0099001F;
    constexpr pim::CEPROPID kBusiness = 0x0097001F;
    // Folds a failed look-up into the pair (0, 0), so that hits and misses can be compared in the
    // same way.
    const auto find = [this](std::u16string_view number) {
        pim::ItemPtr found;
        pim::CEPROPID matched = 0;
        if (pim::FindMatchingContact(application.get(), number, pim::kMatchPhoneNumbers, &found, &matched) !=
            platform::S_OK) {
            return std::make_pair(pim::CEOID{0}, pim::CEPROPID{0});
        }
        pim::CEOID oid = 0;
        found->GetOid(&oid);
        return std::make_pair(oid, matched);
    };
    // Business is written first and has the lower id, 0x0097 against 0x0099, yet home is expected.
    // The order of the phone properties is therefore neither that of writing nor that of the ids.
    const pim::CEOID first =
        store::AddContact(store::ContactSpec().Text(kBusiness, u"555 0101").Text(kHome, u"(555) 0101"));
    // Has the same digits under a third property, so the first look-up also shows that the lower
    // object id wins.
    const pim::CEOID second = store::AddContact(store::ContactSpec().Text(kMobile, u"5550101"));
    EXPECT_EQ(find(u"+555-0101"), std::make_pair(first, kHome)) << "home comes before business";
    EXPECT_EQ(find(u"5550102"), std::make_pair(pim::CEOID{0}, pim::CEPROPID{0}));

    // Both numbers of the first contact change, so the old digits must now lead to the second
    // contact and the new business number back to the first.
    store::ChangeContact(first, store::ContactSpec().Text(kHome, u"5550199").Text(kBusiness, u"5550198"));
    EXPECT_EQ(find(u"5550101"), std::make_pair(second, kMobile));
    EXPECT_EQ(find(u"5550198"), std::make_pair(first, kBusiness));
    store::DeleteContact(second);
    EXPECT_EQ(find(u"5550101"), std::make_pair(pim::CEOID{0}, pim::CEPROPID{0}));
    const pim::CEOID third = store::AddContact(store::ContactSpec().Text(kMobile, u"555 0101"));
    EXPECT_EQ(find(u"5550101"), std::make_pair(third, kMobile));
}

TEST_F(ContactStoreTest, ChangesReachTheLogonWindowOnlyAsTheFolderAsks) {
    testkit::RecordingWindow window(u"ContactStoreTestWindow");
    // Logon names the window that gets the messages; which changes are sent is a separate setting
    // on the folder.
    ASSERT_EQ(application->Logon(window.hwnd()), platform::S_OK);
    const pim::CEOID quiet = store::AddContact(store::ContactSpec());
    Pump();
    EXPECT_TRUE(Changes(window).empty()) << "nothing until the folder asks for notifications";

    folder->SetProps({pim::PropValue::Number(pim::kFolderNotifications, pim::kNotifyRemote)});
    // Two changes under a remote-only setting: this one comes from outside, while the item created
    // and saved below is this program's own and must stay silent.
    store::ChangeContact(quiet, store::ContactSpec().Text(kFirstName, u"A"));
    pim::ItemPtr item;
    ASSERT_EQ(application->CreateItem(pim::kContactItem, &item), platform::S_OK);
    item->SetProps({pim::PropValue::Text(kFirstName, u"B")});
    ASSERT_EQ(item->Save(), platform::S_OK);
    Pump();
    ASSERT_EQ(Changes(window).size(), 1u) << "only remote changes were asked for";
    EXPECT_EQ(Changes(window)[0].message, pim::kItemChangedRemote);
    // A change message carries the object id in wParam and the folder in lParam.
    EXPECT_EQ(Changes(window)[0].wParam, quiet);
    EXPECT_EQ(Changes(window)[0].lParam, pim::kContactsFolder);

    folder->SetProps({pim::PropValue::Number(pim::kFolderNotifications, pim::kNotifyLocal | pim::kNotifyRemote)});
    // Drops the remote change already checked, so the count below covers the deletions alone.
    window.clear();
    ASSERT_EQ(item->Delete(), platform::S_OK);
    // A second Delete on the same item is refused and must not send another message, or the count
    // of 2 below would fail.
    EXPECT_EQ(item->Delete(), platform::E_INVALIDARG);
    store::DeleteContact(quiet);
    // Both deletions came before Logoff and still arrive although the queue is pumped after it.
    // The contact added next must send nothing.
    application->Logoff();
    store::AddContact(store::ContactSpec());
    Pump();
    ASSERT_EQ(Changes(window).size(), 2u);
    EXPECT_EQ(Changes(window)[0].message, pim::kItemDeletedLocal);
    EXPECT_EQ(Changes(window)[1].message, pim::kItemDeletedRemote);
}

TEST_F(ContactStoreTest, StreamsAndFailuresAreTheStoresOwn) {
    pim::ItemPtr item;
    ASSERT_EQ(application->CreateItem(pim::kContactItem, &item), platform::S_OK);
    std::unique_ptr<pim::PropertyStream> stream;
    ASSERT_EQ(item->OpenProperty(0x00FF0064, true, &stream), platform::S_OK);
    const char bytes[] = "picture";
    // Writes 7 of the array's 8 bytes, leaving out the terminating zero; the size read back from
    // the store must be the same 7.
    stream->Write(bytes, 7, nullptr);
    stream->Commit();
    ASSERT_EQ(item->Save(), platform::S_OK);
    pim::CEOID oid = 0;
    // The object id is asked for after Save, once the new item is in the store.
    item->GetOid(&oid);
    EXPECT_EQ(store::ContactStream(oid, 0x00FF0064).size(), 7u);
    EXPECT_EQ(item->OpenProperty(0x00FE0064, false, &stream), pim::kStreamNotFound);

    // The 2 makes the second GetProps call fail: the one below succeeds and the next returns
    // E_OUTOFMEMORY.
    store::InjectFailure(store::Call::GetProps, pim::E_OUTOFMEMORY, 2);
    std::vector<pim::PropValue> values;
    EXPECT_EQ(item->GetProps({kFirstName}, &values), platform::S_OK);
    ASSERT_EQ(values.size(), 1u);
    // A property the item lacks is not an error of the call. The result still has one entry per
    // requested id, and this flag marks it as absent.
    EXPECT_EQ(values[0].flags, pim::kPropertyNotFound);
    EXPECT_EQ(item->GetProps({kFirstName}, &values), pim::E_OUTOFMEMORY);
    EXPECT_EQ(item->SetProps({pim::PropValue::Number(0, 1)}), platform::E_INVALIDARG);

    EXPECT_EQ(pim::ChooseContact(nullptr), platform::E_INVALIDARG);
    pim::CHOOSECONTACT request{};
    request.cbSize = sizeof request;
    // The test sets up no choice, so a well-formed request ends as cancelled, unlike the null
    // request, which is invalid.
    EXPECT_EQ(pim::ChooseContact(&request), pim::kCancelled);
    EXPECT_EQ(item->Display(nullptr), platform::S_OK);
    const std::vector<std::string> journal = store::Journal();
    // Checks the last journal entry, so no other journaled call may come between Display and this
    // line.
    EXPECT_EQ(journal.back(), "Display " + std::to_string(oid));
}

}  // namespace
