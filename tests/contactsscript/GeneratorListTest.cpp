// The call-log and contacts generators as page scripts use them: records realised in a headless ListView, the
// records' handles handed to ItemCreated handlers and kept by them, GetData and GetDataForItem, the generator's
// Collection, and a contacts list that follows a change of the store.

#include "ListsState.h"

#include "ContactPropertyTable.h"
#include "PoomDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace contactsscript {
namespace {

namespace contacts = Parvel::services::contacts;

class GeneratorListTest : public ListsState {
protected:
    // Writes to the simulated store directly, not through PoomDatabase. A database that is already
    // running learns of the contact from a posted message, so tests that use one call Pump
    // afterwards.
    static void AddContact(const char16_t* fileAs, const char16_t* mobile, bool favorite) {
        store::AddContact(store::ContactSpec()
                              .Text(kFileAs, fileAs)
                              .Text(kMobile, mobile)
                              .Bool(contacts::StoreIdOf(contacts::OrvoFavorite), favorite));
    }
};

TEST_F(GeneratorListTest, ACallLogResultFillsAListAndItsHandlersKeepTheirEntries) {
    // Oldest first; the result is newest first.
    calllog::AddCall(Call(CallDirection::Missed, 1, u"5550101"));
    // The only incoming call is the middle one, so it has index 1 in either order; the script asks
    // IOMIncomingCall of that entry. Index 0 is the call added last, 5550103, and index 2 the
    // first, 5550101.
    calllog::AddCall(Call(CallDirection::Incoming, 2, u"5550102"));
    calllog::AddCall(Call(CallDirection::Outgoing, 3, u"5550103"));
    // The script keeps `calls` and `g` local but `kept` global: once the chunk ends and the list
    // lets go of its generator, the entries in `kept` are all that the later chunks can still
    // reach. With three entries, indexes 3 and -1 lie just outside the range and give nil, not an
    // error.
    EXPECT_EQ(Run(R"(
        local calls = CallLogDatabase():Select(nil, nil)
        local g = LibraryGeneratorCallLogContact(calls, movie, "home", 3)
        eq(swig_type(g), "ondrel::LibraryGenerator< Parvel::database::CallLogContact > *")
        kept = {}
        g.ItemCreated:connect(function(entry, item)
            kept[#kept + 1] = entry
            eq(swig_type(item), "ondrel::IListItem *", "the list item")
        end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(#kept, 3, "one handler call per entry")
        eq(g:GetData(0):GetNumber():GetValue(), "5550103")
        eq(g:GetDataForItem(g:GetItem(2)):GetNumber():GetValue(), "5550101")
        eq(tostring(g:GetDataForItem(g:GetItem(1)):IOMIncomingCall()), "true")
        eq(g:GetData(3), nil, "past the entries")
        eq(g:GetData(-1), nil, "before the entries")
        eq(swig_type(g.Collection), "ICollection< Parvel::database::CallLogContact > *")
        eq(g.Collection:GetItem(1):GetNumber():GetValue(), "5550102")
    )"),
              "");
    // The handlers' entries are their own: they outlive the firing, the list and the result.
    EXPECT_EQ(Run("list:SetGenerator(nil) collectgarbage() collectgarbage()"), "");
    // Runs after the collection above, so these numbers are read through the kept handles alone.
    // Their order is that in which the handlers were called, newest call first.
    EXPECT_EQ(Run(R"(
        local numbers = {}
        for _, entry in ipairs(kept) do numbers[#numbers + 1] = entry:GetNumber():GetValue() end
        eq(table.concat(numbers, ","), "5550103,5550102,5550101")
    )"),
              "");
}

// Two calls share one number: the look-up of the contact is shared, but the contact objects are
// not, so a value set through one does not show in the other.
TEST_F(GeneratorListTest, CallsFromOneNumberEachHaveAContactOfTheirOwn) {
    AddContact(u"Ann", u"5550101", false);
    calllog::AddCall(Call(CallDirection::Missed, 1, u"5550101"));
    calllog::AddCall(Call(CallDirection::Incoming, 2, u"5550101"));
    // Empties the journal after the set-up, so the count at the end covers only look-ups that the
    // scripts caused.
    store::ClearJournal();
    ASSERT_EQ(Run(R"(
        local calls = CallLogDatabase():Select(nil, nil)
        first = calls:GetItem(0):GetPoomContact():GetValue()
        second = calls:GetItem(1):GetPoomContact():GetValue()
        eq(swig_equals(first, second), false, "a contact object each")
        eq(first.ID, second.ID, "the same contact of the store")
    )"),
              "");
    // The store refuses to save: the value stays with the contact it was set through.
    store::InjectFailure(store::Call::Save, static_cast<platform::HRESULT>(0x80004005u));
    // Reading second.FileAs here also matters for the next chunk: it is the first read of that
    // value, and the contact keeps it. That is why `second` still says "Ann" after "Ann Saved" has
    // been stored.
    EXPECT_EQ(Run(R"(
        first.FileAs = "Ann Changed"
        eq(first.FileAs:GetValue(), "Ann Changed")
        eq(second.FileAs:GetValue(), "Ann", "the other call's contact reads what the store holds")
    )"),
              "");
    // Saved, the value reaches the store; a contact that has read its values keeps them.
    EXPECT_EQ(Run(R"(
        first.FileAs = "Ann Saved"
        eq(second.FileAs:GetValue(), "Ann", "read before the change")
    )"),
              "");
    const std::vector<std::string> journal = store::Journal();
    // rfind with position 0 can match only at the start of the line, so this counts journal lines
    // that begin with the call's name.
    const auto lookUps = std::count_if(journal.begin(), journal.end(), [](const std::string& line) {
        return line.rfind("FindMatchingContact", 0) == 0;
    });
    EXPECT_EQ(lookUps, 1) << "one look-up for the number's calls";
}

TEST_F(GeneratorListTest, ACallLogGeneratorNeedsACollectionAndAMovie) {
    // Only `e` is compared: had a constructor succeeded, `e` would be the generator and the
    // comparison would fail. The third case passes a real object of another collection type, which
    // is refused with the same text as nil.
    EXPECT_EQ(Run(R"(
        local ok, e = pcall(LibraryGeneratorCallLogContact, nil, movie, "home", 3)
        eq(e, "Invalid argument 1")
        ok, e = pcall(LibraryGeneratorCallLogContact, CallLogDatabase():Select(nil, nil), nil, "home", 3)
        eq(e, "Invalid argument 2")
        ok, e = pcall(LibraryGeneratorCallLogContact, ContactPropertyCollection_CreateInstance(), movie, "home", 3)
        eq(e, "Invalid argument 1")
    )"),
              "");
}

TEST_F(GeneratorListTest, FavouritesFillAListAsCountedContacts) {
    // The database is started before the contacts are added, so that it is there to receive the
    // store's change messages when Pump dispatches them.
    contacts::PoomDatabase::Instance();
    AddContact(u"Ann", u"5550101", true);
    AddContact(u"Bob", u"5550102", false);
    AddContact(u"Cid", u"5550103", true);
    Pump();
    // Bob is not a favourite, so the list holds Ann at 0 and Cid at 1, and index 2 is already past
    // the end. GetData hands out the very contact the result holds, and Collection gives back the
    // object passed in; swig_equals checks identity in both cases.
    EXPECT_EQ(Run(R"(
        local favorites = ContactDatabase_Instance():GetFavorite()
        local g = LibraryGeneratorPoomContact(favorites, movie, "home", 3)
        eq(swig_type(g), "ondrel::LibraryGenerator< Parvel::services::contacts::PoomContact > *")
        kept = {}
        g.ItemCreated:connect(function(contact, item)
            eq(swig_type(contact), "Parvel::services::contacts::PoomContact *", "the record")
            kept[#kept + 1] = contact
        end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        local names = {}
        for _, contact in ipairs(kept) do names[#names + 1] = contact.FileAs:GetValue() end
        eq(table.concat(names, ","), "Ann,Cid", "realised in order with their contacts")
        eq(g:GetData(1).FileAs:GetValue(), "Cid")
        eq(g:GetDataForItem(g:GetItem(0)).FileAs:GetValue(), "Ann")
        eq(swig_equals(g:GetData(0), favorites:GetItem(0)), true, "the result's own contact")
        eq(g:GetData(2), nil, "past the contacts")
        eq(swig_type(g.Collection), "ICollection< Parvel::services::contacts::PoomContact > *")
        eq(swig_equals(g.Collection, favorites), true, "the collection it was given")
    )"),
              "");
    // A contact a handler kept is a counted reference: it outlives the list, the generator and the result.
    EXPECT_EQ(Run("list:SetGenerator(nil) collectgarbage() collectgarbage()"), "");
    // Shut down only after the list has dropped its generator, which leaves the handles in `kept`
    // as the script's remaining hold on the contacts.
    contacts::PoomDatabase::Shutdown();
    // Lua tables count from 1, so kept[2] is Cid, whom GetData calls 1. The script has not asked
    // for the telephone number before, so this read is first made after the shutdown.
    EXPECT_EQ(Run("eq(kept[2].FileAs:GetValue(), 'Cid') eq(kept[2]:GetMobileTelephoneNumber():GetValue(), '5550103')"),
              "");
}

TEST_F(GeneratorListTest, AContactsListFollowsTheStore) {
    contacts::PoomDatabase::Instance();
    AddContact(u"Ann", u"5550101", true);
    Pump();
    // `g` is global here because the next chunk looks at the same generator after the store has
    // changed.
    ASSERT_EQ(Run(R"(
        g = LibraryGeneratorPoomContact(ContactDatabase_Instance():GetFavorite(), movie, "home", 3)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(g:GetCount(), 1)
    )"),
              "");
    // The new favourite reaches the collection in two steps: the store posts a message, and Pump
    // dispatches it. The generator's collection is not replaced in between, so a count of 2 shows
    // that the existing one grew.
    AddContact(u"Bob", u"5550102", true);
    Pump();
    // Assigning Collection takes effect at once: the counts of 0 and then 2 are read without
    // another step of the movie.
    EXPECT_EQ(Run(R"(
        step(2)
        eq(g:GetCount(), 2, "the new favourite joined")
        eq(g:GetData(1).FileAs:GetValue(), "Bob")
        g.Collection = nil
        eq(g:GetCount(), 0, "no collection: an empty list")
        eq(g.Collection, nil)
        g.Collection = ContactDatabase_Instance():GetFavorite()
        eq(g:GetCount(), 2, "another collection")
    )"),
              "");
}

// A property collection is a valid object but not one of contacts, so it is refused as argument 1;
// with a proper collection the missing movie is reported as argument 2.
TEST_F(GeneratorListTest, AContactsGeneratorTakesOnlyAContactsCollection) {
    EXPECT_EQ(Run(R"(
        local ok, e = pcall(LibraryGeneratorPoomContact, ContactPropertyCollection_CreateInstance(), movie, "x", 1)
        eq(e, "Invalid argument 1")
        ok, e = pcall(LibraryGeneratorPoomContact, ContactDatabase_Instance():GetFavorite(), nil, "x", 1)
        eq(e, "Invalid argument 2")
    )"),
              "");
}

TEST_F(GeneratorListTest, PropertiesFillAListAndHandlersGetTheirOwnCopies) {
    // GetData returns the collection's own property object, as swig_equals shows. Both properties
    // are built from an id alone, so they have an identity but no value.
    EXPECT_EQ(Run(R"(
        local properties = ContactPropertyCollection_CreateInstance()
        properties:AddProperty(ContactProperty(ContactPropertyID_FirstName))
        properties:AddProperty(ContactProperty(ContactPropertyID_Title))
        local g = LibraryGeneratorContactProperty(properties, movie, "home", 3)
        kept = {}
        g.ItemCreated:connect(function(property) kept[#kept + 1] = property end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(#kept, 2)
        eq(g:GetData(1):GetPropertyID(), ContactPropertyID_Title)
        eq(swig_equals(g:GetData(0), properties:GetItem(0)), true, "the collection's own property")
        eq(swig_type(g.Collection), "ICollection< Parvel::services::contacts::ContactProperty > *")
    )"),
              "");
    EXPECT_EQ(Run("list:SetGenerator(nil) collectgarbage() collectgarbage()"), "");
    // `properties` and `g` were local to the earlier chunk and have been collected by now; the
    // handlers' entries must still answer. HasValue is false because no value was ever given to
    // the Title property.
    EXPECT_EQ(Run("eq(kept[1]:GetPropertyID(), ContactPropertyID_FirstName) eq(kept[2]:HasValue(), false)"), "");
}

}  // namespace
}  // namespace contactsscript
