// What the store keeps in step with single changes instead of making again: its sorted views of the whole store,
// its live restricted views and its phone-number look-up. After every kind of change each must answer exactly
// what a fresh sort or scan of the store answers.

#include "StoreIds.h"

#include "platform/ContactStore.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace pim = platform::pim;
namespace store = platform::contact_store_simulation;

using store_ids::kBirthday;
using store_ids::kFileAs;
using store_ids::kFirstName;
// The first three phone properties the look-up tries, in its order.
using store_ids::kMobile;
// FreshLookUp tries kMobile, kHome and kBusiness in that order. The tests compare the matched
// property as well as the contact, so the order has to stay that of the store's look-up.
constexpr pim::CEPROPID kHome = 0x0099001F;
constexpr pim::CEPROPID kBusiness = 0x0097001F;

// What a fresh sort of the store gives: the contacts in object-id order, stably sorted by the property, those
// without it first (ascending), texts without case.
std::vector<pim::CEOID> FreshSort(pim::CEPROPID property, bool descending) {
    // A separate flag is needed because a missing value and an empty text or a zero sort
    // differently. Dates and numbers share one field, since a sort looks at one property only.
    struct Keyed {
        pim::CEOID oid;
        bool has;
        std::string text;
        std::uint64_t number;
    };
    std::vector<Keyed> keyed;
    for (const pim::CEOID oid : store::Contacts()) {
        Keyed entry{oid, false, {}, 0};
        for (const pim::PropValue& value : store::ContactProperties(oid)) {
            // A value flagged as not found counts as missing, even though the store lists an entry
            // for it.
            if (value.id != property || (value.flags & pim::kPropertyNotFound) != 0) continue;
            entry.has = true;
            // A null text becomes an empty one, so the two tie, and both come after contacts that
            // have no value at all.
            entry.text = platform::Utf16ToUtf8(value.text.value_or(u""));
            // The character goes through unsigned char because std::tolower is undefined for
            // negative values, which the bytes of non-ASCII UTF-8 text can be.
            std::transform(entry.text.begin(), entry.text.end(), entry.text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            entry.number = pim::TypeOf(property) == pim::kTypeFileTime ? value.fileTime : value.number;
        }
        keyed.push_back(entry);
    }
    const auto before = [](const Keyed& x, const Keyed& y) {
        // Missing comes before present, and two missing values tie. Returning true for both would
        // break the strict ordering that std::stable_sort needs.
        if (!x.has || !y.has) return !x.has && y.has;
        return x.text != y.text ? x.text < y.text : x.number < y.number;
    };
    // Descending swaps the arguments and does not reverse the result, so ties stay in id order
    // both ways. "Ann" and a later "ann" are listed in that order ascending and descending alike.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        return descending ? before(b, a) : before(a, b);
    });
    std::vector<pim::CEOID> oids;
    for (const Keyed& entry : keyed) oids.push_back(entry.oid);
    return oids;
}

// What a view lists, position by position.
std::vector<pim::CEOID> Listed(pim::Items& view) {
    int count = 0;
    EXPECT_EQ(view.GetCount(&count), platform::S_OK);
    std::vector<pim::CEOID> oids;
    // Positions in a view count from 1, so the last one equals the count.
    for (int position = 1; position <= count; ++position) {
        pim::ItemPtr item;
        EXPECT_EQ(view.Item(position, &item), platform::S_OK);
        // A position that yields no item is listed as 0, which makes the comparison with the
        // expected ids fail without a null pointer being used.
        pim::CEOID oid = 0;
        if (item != nullptr) item->GetOid(&oid);
        oids.push_back(oid);
    }
    return oids;
}

// Each test begins and ends with an empty store, which is shared by the whole process. The
// application, the folder and the views taken from it all work on that one store, so a change made
// through the store's functions must show in views the test already holds.
class ContactStoreOrderTest : public testing::Test {
protected:
    void SetUp() override {
        store::Reset();
        ASSERT_EQ(pim::CreateApplication(&application), platform::S_OK);
        ASSERT_EQ(application->GetDefaultFolder(pim::kContactsFolder, &folder), platform::S_OK);
        // Named properties belong to the store, so this one is defined after the reset, and its id
        // is kept in a member because the store chooses it.
        count = store::DefineNamedProperty(u"Count", pim::kTypeUnsigned);
    }
    void TearDown() override { store::Reset(); }

    // A view of the whole store sorted by the property.
    pim::ItemsPtr SortedView(std::u16string_view property, bool descending) {
        // Every call takes a new view from the folder, so views with different sorts can be held
        // side by side.
        pim::ItemsPtr view;
        EXPECT_EQ(folder->GetItems(&view), platform::S_OK);
        EXPECT_EQ(view->Sort(property, descending), platform::S_OK);
        return view;
    }

    // A contact made, changed or deleted through the store's own objects, as the contacts database does.
    pim::CEOID SaveNew(const std::u16string& fileAs) {
        // This helper returns a value, so it can use only expectations; a GoogleTest assertion
        // needs a void function. The id is read after Save, when the contact is in the store.
        pim::ItemPtr item;
        EXPECT_EQ(application->CreateItem(pim::kContactItem, &item), platform::S_OK);
        EXPECT_EQ(item->SetProps({pim::PropValue::Text(kFileAs, fileAs)}), platform::S_OK);
        EXPECT_EQ(item->Save(), platform::S_OK);
        pim::CEOID oid = 0;
        item->GetOid(&oid);
        return oid;
    }
    // A failed assertion here returns from this helper only, and the calling test goes on.
    void SaveFileAs(pim::CEOID oid, const std::u16string& fileAs) {
        pim::ItemPtr item;
        ASSERT_EQ(application->GetItemFromOid(oid, &item), platform::S_OK);
        ASSERT_EQ(item->SetProps({pim::PropValue::Text(kFileAs, fileAs)}), platform::S_OK);
        ASSERT_EQ(item->Save(), platform::S_OK);
    }
    void DeleteItem(pim::CEOID oid) {
        pim::ItemPtr item;
        ASSERT_EQ(application->GetItemFromOid(oid, &item), platform::S_OK);
        ASSERT_EQ(item->Delete(), platform::S_OK);
    }

    std::unique_ptr<pim::Application> application;
    std::unique_ptr<pim::Folder> folder;
    pim::CEPROPID count = 0;
};

TEST_F(ContactStoreOrderTest, KeptOrdersEqualAFreshSortAfterEveryChange) {
    // A zero in the property field stands for the fixture's count property and is replaced in the
    // checking loop.
    struct Order {
        std::u16string name;
        pim::CEPROPID property;
        bool descending;
    };
    const Order orders[] = {
        {u"FileAs", kFileAs, false},     {u"FileAs", kFileAs, true},     {u"Birthday", kBirthday, false},
        {u"Birthday", kBirthday, true},  {u"Count", 0, false},           {u"Count", 0, true},
        {u"FirstName", kFirstName, false},
    };
    // Later steps use these positions: 0 is bob, 1 Ann, 2 the one without the properties, 3 ann, 4
    // the null text and 5 carl. Contacts added in bulk are not in the list.
    std::vector<pim::CEOID> oids;  // the contacts added, by the step that added them
    // The steps build on one another and capture by reference, so each sees the ids pushed by
    // those before it. Moving or removing one changes what the later ones act on.
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"a first contact", [&] {
             oids.push_back(store::AddContact(
                 store::ContactSpec().Text(kFileAs, u"bob").Date(kBirthday, 1980, 5, 1).Number(count, 5)));
         }},
        {"one before it", [&] {
             // Ann goes before bob by name but after him by birthday and by count, so one
             // insertion lands at different ends of the orders.
             oids.push_back(store::AddContact(
                 store::ContactSpec().Text(kFileAs, u"Ann").Date(kBirthday, 1990, 1, 1).Number(count, 7)));
         }},
        {"one without the properties", [&] {
             // This contact comes first in the ascending orders by FileAs, Birthday and Count, but
             // last by FirstName, where it alone has a value.
             oids.push_back(store::AddContact(store::ContactSpec().Text(kFirstName, u"Nobody")));
         }},
        {"a tie that differs in case only", [&] {
             // It ties with Ann in all three properties, so only the id order decides between
             // them.
             oids.push_back(store::AddContact(
                 store::ContactSpec().Text(kFileAs, u"ann").Date(kBirthday, 1990, 1, 1).Number(count, 7)));
         }},
        {"a null text, before every other text", [&] {
             // A null text and a count of 0 are values, so this contact comes after the one that
             // has neither property.
             oids.push_back(store::AddContact(store::ContactSpec().NullText(kFileAs).Number(count, 0)));
         }},
        {"a move to the front", [&] { store::ChangeContact(oids[0], store::ContactSpec().Text(kFileAs, u"Aaron")); }},
        {"a move to the back", [&] {
             // Name and count move in one call while the birthday stays, so some orders must
             // change and others must not.
             store::ChangeContact(oids[1], store::ContactSpec().Text(kFileAs, u"zed").Number(count, 99));
         }},
        {"a change of another property only",
         [&] { store::ChangeContact(oids[3], store::ContactSpec().Text(kFirstName, u"Anna")); }},
        {"a change to an equal value", [&] {
             // "ANN" equals "ann" when case is ignored, and the count is the same 7, so the
             // contact has to keep its place.
             store::ChangeContact(oids[3], store::ContactSpec().Text(kFileAs, u"ANN").Number(count, 7));
         }},
        {"a value taken away", [&] {
             // The contact joins oids[2] among those without a FileAs and goes ahead of it because
             // its id is lower.
             store::ChangeContact(oids[0], store::ContactSpec().Without(kFileAs).Without(kBirthday));
         }},
        {"a value given to one that had none", [&] {
             // By name it leaves the front group and lands between ANN and zed.
             store::ChangeContact(oids[2], store::ContactSpec().Text(kFileAs, u"mid").Date(kBirthday, 1985, 6, 6));
         }},
        {"a deletion in the middle", [&] { store::DeleteContact(oids[3]); }},
        {"a contact saved through an item", [&] { oids.push_back(SaveNew(u"carl")); }},
        {"an item's change", [&] { SaveFileAs(oids.back(), u"Abe"); }},
        {"an item's deletion", [&] { DeleteItem(oids[4]); }},
        {"many added at once", [&] {
             // The batch brings ties of its own: three times "bea" and twice "Dan", with counts 0
             // to 4. The call gives back no ids.
             std::vector<store::ContactSpec> many(5);
             for (std::size_t i = 0; i < many.size(); ++i) {
                 many[i].Text(kFileAs, i % 2 == 0 ? u"bea" : u"Dan").Number(count, static_cast<std::uint32_t>(i));
             }
             ASSERT_TRUE(store::AddContactsQuietly(many));
         }},
        {"a change after them", [&] { store::ChangeContact(oids[2], store::ContactSpec().Text(kFileAs, u"")); }},
        {"the last one deleted", [&] {
             // Ids come in ascending order, so the last one is the newest contact of the batch.
             const std::vector<pim::CEOID> all = store::Contacts();
             store::DeleteContact(all.back());
         }},
    };

    std::vector<pim::ItemsPtr> views;
    for (const Order& order : orders) {
        // The views are made before the first step and held to the end. Views made after a step
        // could be sorted afresh and would not show whether a kept order follows the changes.
        views.push_back(SortedView(order.name, order.descending));
        EXPECT_TRUE(Listed(*views.back()).empty());
    }
    for (const Step& step : steps) {
        step.apply();
        // Every view is checked after each step, so a failure names the step that first put an
        // order out of line.
        for (std::size_t i = 0; i < std::size(orders); ++i) {
            const Order& order = orders[i];
            SCOPED_TRACE(std::string(step.what) + ", by " + platform::Utf16ToUtf8(order.name) +
                         (order.descending ? " descending" : " ascending"));
            const pim::CEPROPID property = order.property != 0 ? order.property : count;
            EXPECT_EQ(Listed(*views[i]), FreshSort(property, order.descending));
        }
    }
}

// A sorted view made after the changes, and a restricted one sorted the same way, list what the kept order lists.
TEST_F(ContactStoreOrderTest, NewAndRestrictedViewsAgreeWithTheKeptOrder) {
    // Listing the view while it is empty means it has already been read once when the changes
    // begin.
    const pim::ItemsPtr kept = SortedView(u"FileAs", false);
    EXPECT_TRUE(Listed(*kept).empty());
    const char16_t* names[] = {u"mia", u"Al", u"zoe", u"al", u"Bo"};
    std::vector<pim::CEOID> oids;
    for (const char16_t* name : names) oids.push_back(store::AddContact(store::ContactSpec().Text(kFileAs, name)));
    store::ChangeContact(oids[2], store::ContactSpec().Text(kFileAs, u"Abby"));
    store::DeleteContact(oids[0]);

    // The five names become Abby (was zoe), Al, al and Bo once mia is deleted. Al and al tie
    // without case and stay in id order.
    const std::vector<pim::CEOID> expected = {oids[2], oids[1], oids[3], oids[4]};
    EXPECT_EQ(Listed(*kept), expected);
    EXPECT_EQ(Listed(*SortedView(u"FileAs", false)), expected);

    pim::ItemsPtr restricted;
    // The restriction is put on a sorted view and no sort follows, so the result has to take over
    // that view's order.
    ASSERT_EQ(SortedView(u"FileAs", false)->Restrict(u"[FileAs] <> \"Bo\"", &restricted), platform::S_OK);
    EXPECT_EQ(Listed(*restricted), (std::vector<pim::CEOID>{oids[2], oids[1], oids[3]}));
}

// A contact's value of a property, none when it has none.
std::optional<pim::PropValue> ValueOf(pim::CEOID oid, pim::CEPROPID property) {
    for (const pim::PropValue& value : store::ContactProperties(oid)) {
        if (value.id == property && (value.flags & pim::kPropertyNotFound) == 0) return value;
    }
    return std::nullopt;
}

std::string LowerText(pim::CEOID oid, pim::CEPROPID property) {
    const std::optional<pim::PropValue> value = ValueOf(oid, property);
    // A missing value, a null text and an empty text all give an empty string. A caller that must
    // tell a missing value apart asks ValueOf first.
    std::string text = value ? platform::Utf16ToUtf8(value->text.value_or(u"")) : std::string();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What a fresh scan of the store finds for a number: the first contact in object-id order, and in it the first
// phone property in the look-up's order, whose digits are the number's.
std::pair<pim::CEOID, pim::CEPROPID> FreshLookUp(const std::string& digits) {
    // Contacts are the outer loop, so a lower id wins even when its match is in a property tried
    // later than another contact's.
    for (const pim::CEOID oid : store::Contacts()) {
        for (const pim::CEPROPID property : {kMobile, kHome, kBusiness}) {
            const std::optional<pim::PropValue> value = ValueOf(oid, property);
            if (!value || !value->text) continue;
            std::string found;
            // Only digits are kept, so "(555) 0101" and "555-0101" both become 5550101. The whole
            // number must then be equal, not just its end.
            for (const char c : platform::Utf16ToUtf8(*value->text)) {
                if (c >= '0' && c <= '9') found.push_back(c);
            }
            if (found == digits) return {oid, property};
        }
    }
    // Two zeros mean no match, the same values the test starts from before it asks the store.
    return {0, 0};
}

TEST_F(ContactStoreOrderTest, RestrictedViewsAndTheNumberLookUpEqualAFreshScanAfterEveryChange) {
    // Each restricted view, with what a fresh scan of the store puts in it.
    struct Restricted {
        // The expected list is a function because it has to be worked out again from the store
        // after each step.
        const char* name;
        pim::ItemsPtr view;
        std::function<std::vector<pim::CEOID>()> fresh;
    };
    const auto countAtLeast5 = [this](pim::CEOID oid) {
        const std::optional<pim::PropValue> value = ValueOf(oid, count);
        return value.has_value() && value->number >= 5;
    };
    // The restriction is written with "ANN" and the scan compares with "ann", since the store
    // compares texts without case.
    const auto countOrAnn = [&](pim::CEOID oid) {
        return countAtLeast5(oid) || (ValueOf(oid, kFileAs).has_value() && LowerText(oid, kFileAs) == "ann");
    };
    const auto inIdOrder = [](const std::function<bool(pim::CEOID)>& included) {
        std::vector<pim::CEOID> oids;
        for (const pim::CEOID oid : store::Contacts()) {
            if (included(oid)) oids.push_back(oid);
        }
        return oids;
    };
    // Filtering a fresh sort keeps its order, so ties among the included contacts stay in id order
    // here too.
    const auto inFileAsOrder = [](const std::function<bool(pim::CEOID)>& included, bool descending) {
        std::vector<pim::CEOID> oids;
        for (const pim::CEOID oid : FreshSort(kFileAs, descending)) {
            if (included(oid)) oids.push_back(oid);
        }
        return oids;
    };
    pim::ItemsPtr all;
    ASSERT_EQ(folder->GetItems(&all), platform::S_OK);
    std::vector<Restricted> views;
    const auto restrict = [&](const pim::ItemsPtr& from, const char16_t* restriction) {
        pim::ItemsPtr view;
        EXPECT_EQ(from->Restrict(restriction, &view), platform::S_OK);
        return view;
    };
    views.push_back(
        {"by count, in id order", restrict(all, u"[Count] >= 5"), [&] { return inIdOrder(countAtLeast5); }});
    views.push_back({"by count or name, in id order", restrict(all, u"[Count] >= 5 OR [FileAs] = \"ANN\""),
                     [&] { return inIdOrder(countOrAnn); }});
    // The inner view is a temporary that nobody else holds afterwards, so the outer one must go on
    // following both restrictions without it.
    views.push_back({"by count, then by name too", restrict(restrict(all, u"[Count] >= 5"), u"[FileAs] <> \"zed\""),
                     [&] {
                         // A contact without a FileAs is not matched by <>, so the scan asks for a
                         // value first. LowerText alone would give an empty string, which differs
                         // from "zed" and would let the contact in.
                         return inIdOrder([&](pim::CEOID oid) {
                             return countAtLeast5(oid) && ValueOf(oid, kFileAs).has_value() &&
                                    LowerText(oid, kFileAs) != "zed";
                         });
                     }});
    // This view gets its order from the view it is made from, while the next one is sorted only
    // after it has been restricted.
    views.push_back({"by count, of a view sorted by FileAs", restrict(SortedView(u"FileAs", false), u"[Count] >= 5"),
                     [&] { return inFileAsOrder(countAtLeast5, false); }});
    pim::ItemsPtr sortedLater = restrict(all, u"[Count] >= 5 OR [FileAs] = \"ANN\"");
    ASSERT_EQ(sortedLater->Sort(u"FileAs", true), platform::S_OK);
    views.push_back({"by count or name, sorted by FileAs descending", sortedLater,
                     [&] { return inFileAsOrder(countOrAnn, true); }});
    // No contact has 5550103 until the bulk step, so the look-up is also checked for a number that
    // is not in the store.
    const std::vector<std::string> numbers = {"5550101", "5550102", "5550103"};

    std::vector<pim::CEOID> oids;
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"one in every view", [&] {
             // The count of 5 sits exactly on the limit of >= 5, so the contact is included.
             oids.push_back(store::AddContact(
                 store::ContactSpec().Text(kFileAs, u"bob").Number(count, 5).Text(kHome, u"555-0101")));
         }},
        {"one in none", [&] {
             // A count of 1 keeps Ann out of the views that need a count of 5, while the views
             // with OR take her by name. Her number has the same digits as oids[0]'s, and the
             // look-up must still answer with oids[0].
             oids.push_back(store::AddContact(
                 store::ContactSpec().Text(kFileAs, u"Ann").Number(count, 1).Text(kMobile, u"(555) 0101")));
         }},
        {"one without the properties", [&] {
             // With no count and no name the contact is in none of the views, but its number is
             // found through the last property tried.
             oids.push_back(store::AddContact(store::ContactSpec().Text(kBusiness, u"5550102")));
         }},
        {"a change into the views", [&] { store::ChangeContact(oids[1], store::ContactSpec().Number(count, 9)); }},
        {"a change within the views that moves its sort key",
         [&] { store::ChangeContact(oids[0], store::ContactSpec().Text(kFileAs, u"zed")); }},
        {"a change out of a view", [&] { store::ChangeContact(oids[0], store::ContactSpec().Number(count, 4)); }},
        {"a number moved to a property tried earlier", [&] {
             // The contact found for 5550101 stays the same, but the matched property must change
             // from kHome to kMobile.
             store::ChangeContact(oids[0], store::ContactSpec().Without(kHome).Text(kMobile, u"5550101"));
         }},
        {"a later contact's number taken by an earlier one", [&] {
             // oids[0] now answers for 5550102 ahead of oids[2]. When it is deleted in the next
             // step, both its numbers must pass on: 5550101 to oids[1] and 5550102 back to
             // oids[2].
             store::ChangeContact(oids[0], store::ContactSpec().Text(kBusiness, u"555 0102"));
         }},
        {"the first holder of a number deleted", [&] { store::DeleteContact(oids[0]); }},
        {"a contact saved through an item", [&] { oids.push_back(SaveNew(u"ann")); }},
        {"an item's change", [&] { SaveFileAs(oids.back(), u"Abe"); }},
        {"many added at once", [&] {
             // The counts run from 2 to 7, so the last three reach the limit of 5. The names take
             // two more into the views with OR, and only the second contact, Dan with 3, stays
             // out. The first and fourth share 5550103.
             std::vector<store::ContactSpec> many(6);
             for (std::size_t i = 0; i < many.size(); ++i) {
                 many[i].Text(kFileAs, i % 2 == 0 ? u"ann" : u"Dan").Number(count, static_cast<std::uint32_t>(i + 2));
                 many[i].Text(kHome, i % 3 == 0 ? u"5550103" : u"5550101");
             }
             ASSERT_TRUE(store::AddContactsQuietly(many));
         }},
        {"a change after them", [&] {
             const std::vector<pim::CEOID> stored = store::Contacts();
             // The second to last is the "ann" with count 6. At 0 she leaves the views that need
             // the count and stays in those that also take her name. Her new number already has an
             // earlier holder, so the answer for 5550103 must not change.
             store::ChangeContact(stored[stored.size() - 2],
                                  store::ContactSpec().Number(count, 0).Text(kHome, u"5550103"));
         }},
        {"an item's deletion", [&] { DeleteItem(oids[1]); }},
        {"the last one deleted", [&] { store::DeleteContact(store::Contacts().back()); }},
    };
    for (const Step& step : steps) {
        step.apply();
        // The views were made on the empty store and are not made again, so each listing shows how
        // well they have followed the steps so far.
        for (const Restricted& restricted : views) {
            SCOPED_TRACE(std::string(step.what) + ", view " + restricted.name);
            EXPECT_EQ(Listed(*restricted.view), restricted.fresh());
        }
        for (const std::string& number : numbers) {
            SCOPED_TRACE(std::string(step.what) + ", number " + number);
            pim::ItemPtr item;
            // Both values stay 0 when the look-up finds nothing, which is what FreshLookUp gives
            // for no match.
            pim::CEPROPID matched = 0;
            pim::CEOID oid = 0;
            if (pim::FindMatchingContact(application.get(), platform::Utf8ToUtf16(number), pim::kMatchPhoneNumbers,
                                         &item, &matched) == platform::S_OK) {
                item->GetOid(&oid);
            }
            // Contact and property are compared as a pair, because the right contact found through
            // the wrong property is an error too.
            EXPECT_EQ(std::make_pair(oid, matched), FreshLookUp(number));
        }
    }
}

}  // namespace
