/*
 * Covers contact queries from the text of a condition to a result that keeps itself current. The
 * condition tests need no store: they set fields, operators and values and compare the restriction
 * text that comes out. The ContactQueryTest cases pass such conditions or a sort order to Select
 * and read the contacts by position. A result refreshes when the store's change messages are
 * handled, so each change is followed by Pump() before the result is read again. ResetCounter
 * notes the count at each reset, which shows both how often a result reset and what it held then.
 */
#include "ContactsFixture.h"

#include <boost/make_shared.hpp>

#include <functional>
#include <set>

namespace contacts_test {
namespace {

using boost::gregorian::date;
using Parvel::database::BooleanOperator;
using Parvel::database::Operator;

// Counts the resets of a result and the count it had when each arrived.
class ResetCounter {
public:
    // The result is kept by reference and calls back by address, so it has to outlive the counter
    // and the counter must not be moved.
    explicit ResetCounter(Parvel::database::IQueryResult<contacts::PoomContact>& result) : result_(result) {
        result_.CollectionReset.Connect(this, &ResetCounter::Reset);
    }
    ~ResetCounter() { result_.CollectionReset.Disconnect(this, &ResetCounter::Reset); }

    std::vector<std::uint32_t> countsSeen;

private:
    // The count is read inside the handler, so the recorded number shows whether the result was
    // already refreshed when it announced the reset.
    void Reset() { countsSeen.push_back(result_.GetCount()); }
    Parvel::database::IQueryResult<contacts::PoomContact>& result_;
};

// Adds nothing to the shared fixture; it gives the tests that need a store a suite name of their
// own, while the pure text tests use plain TEST.
class ContactQueryTest : public ContactsFixture {};

TEST(ContactWhereConditionTest, RendersEachOperatorAndValueKind) {
    struct Case {
        Operator op;
        const char* text;
    };
    // Like is rendered with the same sign as Equals, and a value outside the enumeration, here 42,
    // falls back to "=" as well.
    const Case operators[] = {
        {Operator::Equals, "="}, {Operator::DoesNotEqual, "<>"},
        {Operator::Like, "="},   {Operator::LT, "<"},
        {Operator::GT, ">"},     {Operator::LTE, "<="},
        {Operator::GTE, ">="},   {static_cast<Operator>(42), "="},
    };
    for (const Case& test : operators) {
        SCOPED_TRACE(test.text);
        const std::string op = test.text;
        // One condition is set five times in a row, which also shows that SetCondition replaces
        // the earlier text instead of adding to it.
        contacts::PoomWhereCondition condition;
        condition.SetCondition(BString(u"FileAs"), test.op, BString(u"Ann"));
        EXPECT_EQ(Utf8(condition.GetRestriction()), "[FileAs] " + op + " \"Ann\"");
        // The type of the value selects its form: text is quoted, while numbers, dates and truth
        // values stand bare. The explicit int32_t keeps the number from being taken for another
        // kind.
        condition.SetCondition(BString(u"Count"), test.op, std::int32_t{-7});
        EXPECT_EQ(Utf8(condition.GetRestriction()), "[Count] " + op + " -7");
        condition.SetCondition(BString(u"Birthday"), test.op, date(1999, 12, 31));
        EXPECT_EQ(Utf8(condition.GetRestriction()), "[Birthday] " + op + " 12/31/1999");
        condition.SetCondition(BString(u"OrvoFavorite"), test.op, true);
        EXPECT_EQ(Utf8(condition.GetRestriction()), "[OrvoFavorite] " + op + " TRUE");
        condition.SetCondition(BString(u"OrvoFavorite"), test.op, false);
        EXPECT_EQ(Utf8(condition.GetRestriction()), "[OrvoFavorite] " + op + " FALSE");
    }

    contacts::PoomWhereCondition quoted;
    // Each quote inside the value is doubled, so the value cannot end its own string early and the
    // OR stays part of the text.
    quoted.SetCondition(BString(u"FileAs"), Operator::Equals, BString(u"a\" OR [x] = \"b"));
    EXPECT_EQ(Utf8(quoted.GetRestriction()), "[FileAs] = \"a\"\" OR [x] = \"\"b\"");
}

TEST(ContactWhereConditionTest, JoinsWithAndAndOrAndSkipsANullCondition) {
    contacts::PoomWhereCondition left;
    left.SetCondition(BString(u"A"), Operator::Equals, std::int32_t{1});
    // Joining null changes nothing, not even by adding brackets, so callers can pass on an
    // optional condition without checking it.
    left.Join(BooleanOperator::And, nullptr);
    EXPECT_EQ(Utf8(left.GetRestriction()), "[A] = 1");

    auto right = boost::make_shared<contacts::PoomWhereCondition>();
    right->SetCondition(BString(u"B"), Operator::GT, std::int32_t{2});
    // Every join puts the whole text so far in parentheses together with the new part. Conditions
    // therefore group from the left, whatever precedence the store gives AND and OR.
    left.Join(BooleanOperator::Or, right);
    EXPECT_EQ(Utf8(left.GetRestriction()), "([A] = 1 OR [B] > 2)");
    // A joining operator outside the enumeration, here 7, is treated as AND.
    left.Join(static_cast<BooleanOperator>(7), right);
    EXPECT_EQ(Utf8(left.GetRestriction()), "(([A] = 1 OR [B] > 2) AND [B] > 2)");
    left.Join(BooleanOperator::And, boost::make_shared<contacts::PoomWhereCondition>());
    EXPECT_EQ(Utf8(left.GetRestriction()), "((([A] = 1 OR [B] > 2) AND [B] > 2) AND )")
        << "a condition never set stands as the empty text";
}

TEST(ContactWhereConditionTest, RefusesFieldNamesThatCouldLeaveTheirBrackets) {
    // A closing bracket would end the field name early. The other names contain control
    // characters: a line feed, 0x01 and 0x7F.
    for (const char16_t* field : {u"a]b", u"]", u"x\n", u"\x01", u"File\x7F"}) {
        contacts::PoomWhereCondition condition;
        try {
            condition.SetCondition(BString(field), Operator::Equals, true);
            ADD_FAILURE() << "accepted " << Utf8(std::u16string(field));
        } catch (const Parvel::Exception& failure) {
            EXPECT_EQ(Utf8(failure.GetMessage()), "Invalid field name.");
        }
        // The name is checked before anything is stored, so a refused call leaves the condition as
        // it was, here still empty.
        EXPECT_EQ(Utf8(condition.GetRestriction()), "") << "the text is left as it was";
    }
    contacts::PoomWhereCondition accepted;
    // Digits are part of ordinary field names and have to get through the check.
    accepted.SetCondition(BString(u"Business2TelephoneNumber"), Operator::Equals, BString(u"1"));
    EXPECT_EQ(Utf8(accepted.GetRestriction()), "[Business2TelephoneNumber] = \"1\"");
}

TEST_F(ContactQueryTest, AQuotedValueMatchesOnlyLiterally) {
    store::AddContact(store::ContactSpec().Text(kFileAs, u"a"));
    store::AddContact(store::ContactSpec().Text(kFileAs, u"b"));
    // The value looks like a condition of its own. If its quotes ended the text, the restriction
    // would select the contacts "a" and "b"; with the quotes doubled it matches just this third
    // one.
    store::AddContact(store::ContactSpec().Text(kFileAs, u"a\" OR [FileAs] = \"b"));
    contacts::PoomWhereCondition condition;
    condition.SetCondition(BString(u"FileAs"), Operator::Equals, BString(u"a\" OR [FileAs] = \"b"));
    const auto result = Database().Select(&condition, nullptr);
    ASSERT_EQ(result->GetCount(), 1u);
    EXPECT_EQ(Text(result->GetItem(0)->GetFileAs()), "a\" OR [FileAs] = \"b");
}

TEST_F(ContactQueryTest, ReportsAtMostFifteenContactsAndCountsStorePositionsFromOne) {
    std::vector<store::ContactSpec> forty(40);
    for (std::size_t i = 0; i < forty.size(); ++i)
        forty[i].Text(kFileAs, platform::Utf8ToUtf16("C" + std::to_string(i)));
    store::AddContactsQuietly(forty);
    // The cast is needed for GetStoreCount, which is called on the concrete result class. It tells
    // how many contacts the store selected, beyond the 15 that GetCount admits.
    const auto result = boost::static_pointer_cast<contacts::PoomQueryResult>(Database().Select(nullptr, nullptr));
    EXPECT_EQ(result->GetCount(), 15u);
    EXPECT_EQ(result->GetStoreCount(), 40u);
    store::ClearJournal();
    ASSERT_NE(result->GetItem(14), nullptr);
    // Positions here start at 0 and the store's at 1, so asking for index 14 reads the store's
    // item 15. The names start at C0, which makes that contact C14.
    EXPECT_TRUE(Journaled("Item 15"));
    EXPECT_EQ(Text(result->GetItem(14)->GetFileAs()), "C14");
    // The store does have a sixteenth contact, but the limit applies to reading as well as to
    // counting, so the answer is null.
    EXPECT_EQ(result->GetItem(15), nullptr);
    EXPECT_EQ(result->GetItem(14), result->GetItem(14)) << "made once per refresh";

    // Index 3 has not been asked for yet, so it has to go to the store and meets the failure.
    // Index 14 is already made and would be answered without a store call.
    store::InjectFailure(store::Call::Item, pim::E_UNEXPECTED);
    try {
        result->GetItem(3);
        ADD_FAILURE() << "no exception";
    } catch (const Parvel::Exception& failure) {
        EXPECT_EQ(Utf8(failure.GetMessage()), "0x8000ffff");
        EXPECT_EQ(Utf8(failure.GetFunction()), "Parvel::services::contacts::PoomQueryResult::GetItem");
    }

    store::InjectFailure(store::Call::GetCount, pim::E_FAIL);
    EXPECT_EQ(result->GetStoreCount(), 0u) << "a failed count is 0";

    // A result without a set of store items behind it is valid and simply empty.
    contacts::PoomQueryResult empty(nullptr);
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST_F(ContactQueryTest, ResetsOnlyWhenTheRestrictedCountChanges) {
    store::AddContact(store::ContactSpec().Text(kFileAs, u"Ann"));
    contacts::PoomWhereCondition anns;
    anns.SetCondition(BString(u"FileAs"), Operator::Equals, BString(u"Ann"));
    const auto restricted = Database().Select(&anns, nullptr);
    const auto everyone = Database().Select(nullptr, nullptr);
    ResetCounter restrictedResets(*restricted);
    ResetCounter everyoneResets(*everyone);

    // Bea does not match "Ann", so the restricted count stays at 1, while the unrestricted one
    // goes from 1 to 2.
    const pim::CEOID bea = store::AddContact(store::ContactSpec().Text(kFileAs, u"Bea"));
    Pump();
    EXPECT_TRUE(restrictedResets.countsSeen.empty()) << "a contact that matches nothing keeps the count";
    EXPECT_EQ(everyoneResets.countsSeen, (std::vector<std::uint32_t>{2}));

    // Texts compare without case, so the new name "ann" matches the restriction and that count
    // goes from 1 to 2. The unrestricted result still holds two contacts and stays quiet.
    store::ChangeContact(bea, store::ContactSpec().Text(kFileAs, u"ann"));
    Pump();
    EXPECT_EQ(restrictedResets.countsSeen, (std::vector<std::uint32_t>{2})) << "the count seen inside the reset";
    EXPECT_EQ(everyoneResets.countsSeen.size(), 1u) << "a change that keeps the count resets nothing";

    // Bea was in both results by now, so both drop from 2 to 1 and both reset.
    store::DeleteContact(bea);
    Pump();
    EXPECT_EQ(restrictedResets.countsSeen, (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(everyoneResets.countsSeen, (std::vector<std::uint32_t>{2, 1}));
}

// Each refresh of a sorted result lists every contact once, in the store's order as it is after the change
// that reset it, whether the store moved, added or removed contacts in between.
TEST_F(ContactQueryTest, ASortedResultListsEachContactOnceInTheStoresOrderAcrossResets) {
    // "al" and "AL" are equal without case, as are "Bo" and "bo", so the order of ties is tested
    // too. With the nameless contact added below there are 12, and at most 13 during the test,
    // which stays under the limit of 15 a result lists.
    const char16_t* names[] = {u"Kim", u"al", u"Zoe", u"Bo", u"AL", u"mo", u"Cy", u"eve", u"Dee", u"bo", u"Fay"};
    for (const char16_t* name : names) store::AddContact(store::ContactSpec().Text(kFileAs, name));
    store::AddContact(store::ContactSpec().Text(kFirstName, u"No file-as name"));
    Pump();

    // The file-as names and object ids a result lists, position by position.
    const auto listed = [](Parvel::database::IQueryResult<contacts::PoomContact>& result) {
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < result.GetCount(); ++i) {
            contacts::PoomContact* contact = result.GetItem(i);
            // The id is added because names repeat: without it, two contacts of the same name
            // swapped, or one listed twice, could go unnoticed.
            names.push_back(Text(contact->GetFileAs()) + "#" + Utf8(contact->GetIDForLua()));
        }
        return names;
    };
    // The same, as a fresh sort of the store's contacts gives them.
    const auto sorted = [](bool descending) {
        struct Entry {
            bool has;
            std::string key;
            std::string shown;
        };
        std::vector<Entry> entries;
        for (const pim::CEOID oid : store::Contacts()) {
            // Starts out as a contact without a file-as name. The loop over the properties
            // overwrites this only if such a name is found.
            Entry entry{false, "", "<none>#" + std::to_string(oid)};
            for (const pim::PropValue& value : store::ContactProperties(oid)) {
                if (value.id != kFileAs) continue;
                entry.has = true;
                const std::string text = Utf8(value.text.value_or(u""));
                entry.shown = text + "#" + std::to_string(oid);
                // The lower-case key is used for ordering only; the text shown keeps its case, so
                // the comparison with the result stays exact.
                for (const char c : text) entry.key.push_back(static_cast<char>(std::tolower(c)));
            }
            entries.push_back(entry);
        }
        const auto before = [](const Entry& x, const Entry& y) {
            // Contacts without a name come before those with one. Two nameless contacts have
            // equal, empty keys, so neither precedes the other and they count as a tie.
            return x.has != y.has ? !x.has : x.key < y.key;
        };
        // Descending order swaps the arguments instead of reversing the finished list. With a
        // stable sort, ties such as "al" and "AL" then keep the store's order in both directions.
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            return descending ? before(b, a) : before(a, b);
        });
        std::vector<std::string> shown;
        for (const Entry& entry : entries) shown.push_back(entry.shown);
        return shown;
    };

    // The second round carries on with the store as the first one left it, so the descending
    // result starts from contacts already changed.
    for (const auto direction : {Parvel::database::SortDirection::Ascending,
                                 Parvel::database::SortDirection::Descending}) {
        const bool descending = direction == Parvel::database::SortDirection::Descending;
        SCOPED_TRACE(descending ? "descending" : "ascending");
        contacts::PoomSortBy byFileAs;
        byFileAs.SORTBY(BString(u"FileAs"), direction);
        const auto result = Database().Select(nullptr, &byFileAs);
        ResetCounter resets(*result);
        EXPECT_EQ(listed(*result), sorted(descending));

        struct Change {
            const char* what;
            std::function<void()> apply;
        };
        // Each step changes the number of contacts by exactly one, up or down. That is needed
        // because a result resets only when its count changes; moving a contact alone would leave
        // the old listing in place.
        const Change changes[] = {
            {"a contact moved, then one added", [] {
                 store::ChangeContact(store::Contacts()[2], store::ContactSpec().Text(kFileAs, u"Abe"));
                 store::AddContact(store::ContactSpec().Text(kFileAs, u"bo"));
             }},
            {"a contact deleted", [] { store::DeleteContact(store::Contacts()[1]); }},
            {"a contact's name taken away, then the newest deleted", [] {
                 store::ChangeContact(store::Contacts()[4], store::ContactSpec().Without(kFileAs));
                 store::DeleteContact(store::Contacts().back());
             }},
        };
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            const std::size_t resetsBefore = resets.countsSeen.size();
            change.apply();
            Pump();
            // Two of the steps change the store twice before the Pump, yet a single reset is
            // expected, as the total differs by only one.
            EXPECT_EQ(resets.countsSeen.size(), resetsBefore + 1);
            const std::vector<std::string> names = listed(*result);
            // A set drops duplicates, so equal sizes mean that no contact is listed twice.
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "each contact once";
            EXPECT_EQ(names, sorted(descending));
        }
    }
}

TEST_F(ContactQueryTest, AHandleKeepsItsContactAcrossAReset) {
    store::AddContact(store::ContactSpec().Text(kFileAs, u"Ann"));
    const auto result = Database().Select(nullptr, nullptr);
    // The handle shares ownership with the result, whereas the plain pointer from GetItem is only
    // good until the result lets go of its contacts.
    const std::shared_ptr<contacts::PoomContact> handle = result->GetItemHandle(0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle.get(), result->GetItem(0)) << "the contact itself, not a copy";

    // The second contact takes the count from 1 to 2, which makes the result reset and drop the
    // contacts it had made.
    store::AddContact(store::ContactSpec().Text(kFileAs, u"Bea"));
    Pump();
    // The handle keeps the old contact alive, so its address cannot be reused and a different
    // pointer proves that a new contact was made.
    EXPECT_NE(result->GetItem(0), handle.get()) << "the reset made new contacts";
    EXPECT_EQ(Text(handle->GetFileAs()), "Ann") << "the handle's contact is still alive";
    // Past the end the handle is empty, just as GetItem returns null there; the result holds two
    // contacts at this point.
    EXPECT_EQ(result->GetItemHandle(5), nullptr);
}

}  // namespace
}  // namespace contacts_test
