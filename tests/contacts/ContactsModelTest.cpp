// Random changes, by this program through the database and by "another program" through the store, checked
// against a mirror of the store: after each change has settled, every live result counts min(15, matches) and has
// reset exactly when its store count changed. Contacts taken from the results are kept and dropped at random, so
// AddressSanitizer sees every lifetime the resets and deletions touch.

#include "ContactsFixture.h"

#include <boost/make_shared.hpp>

#include <functional>
#include <map>
#include <random>

namespace contacts_test {
namespace {

using Parvel::database::Operator;
using Parvel::database::QueryResultPtr;

// The expected state of one contact, kept to the two fields that the conditions below test, so a
// match can be decided without asking the store.
struct MirrorContact {
    std::u16string fileAs;
    bool favorite = false;
};

using Mirror = std::map<pim::CEOID, MirrorContact>;

// One query result under watch, together with what the mirror says about it. The check after each
// step compares the two and then sets the counters up for the next step.
struct LiveResult {
    const char* what;
    // Restates the query's condition in plain C++. It must select the same contacts as the query,
    // or the comparison means nothing.
    std::function<bool(const MirrorContact&)> matches;
    QueryResultPtr<contacts::PoomContact> result;
    // Matches after the previous step, not capped at 15 as the result's own count is.
    std::uint32_t storeCount = 0;
    // Resets seen since the last check; set back to 0 after each step.
    int resets = 0;

    void Reset() { ++resets; }
};

class ContactsModelTest : public ContactsFixture {
protected:
    static std::uint32_t Matches(const Mirror& mirror, const LiveResult& live) {
        std::uint32_t count = 0;
        for (const auto& [oid, contact] : mirror) count += live.matches(contact) ? 1 : 0;
        return count;
    }

    // Fills store and mirror alike, opens five results, then makes 250 random steps, each applied
    // to both sides and checked. The seed makes a run repeatable, though the standard leaves the
    // distribution's algorithm open, so another library may take other steps from the same seed.
    void Run(unsigned seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // Returns an index from 0 to size - 1. The size must not be 0, since size - 1 would wrap
        // around, so the callers check for empty containers first.
        const auto pick = [&random](std::size_t size) {
            return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
        };
        // Two spellings of Ann test comparison without case, and the quotes in Cid's name test
        // that values are escaped on the way into a restriction.
        const std::u16string names[] = {u"Ann", u"ann", u"Bob", u"Cid \"C\""};
        const auto name = [&] { return names[pick(std::size(names))]; };
        const auto condition = [](const char16_t* field, Operator op, const char16_t* value) {
            auto where = boost::make_shared<contacts::PoomWhereCondition>();
            where->SetCondition(BString(field), op, BString(value));
            return where;
        };

        Database();  // gives the favourite flag its store id
        Mirror mirror;
        std::vector<store::ContactSpec> initial;
        for (int i = 0; i < 20; ++i) {
            MirrorContact contact{name(), pick(3) == 0};
            initial.push_back(store::ContactSpec().Text(kFileAs, contact.fileAs).Bool(FavoriteId(), contact.favorite));
            // Assumes that a reset store numbers its contacts from 1 in the order given, so the
            // twenty contacts get ids 1 to 20.
            mirror[static_cast<pim::CEOID>(i + 1)] = contact;
        }
        store::AddContactsQuietly(initial);

        // Select receives raw pointers to these conditions. As they are declared before the
        // results, they are destroyed after them.
        auto anns = condition(u"FileAs", Operator::Equals, u"ANN");
        auto notBob = condition(u"FileAs", Operator::DoesNotEqual, u"Bob");
        auto cid = condition(u"FileAs", Operator::Like, u"Cid \"C\"");
        auto annOrCid = condition(u"FileAs", Operator::Equals, u"Ann");
        annOrCid->Join(Parvel::database::BooleanOperator::Or, cid);
        // Held by pointer because each signal connection stores the address of its LiveResult,
        // which must not move when the vector grows.
        std::vector<std::unique_ptr<LiveResult>> results;
        const auto add = [&](const char* what, std::function<bool(const MirrorContact&)> matches,
                             QueryResultPtr<contacts::PoomContact> result) {
            auto live = std::make_unique<LiveResult>(LiveResult{what, std::move(matches), std::move(result)});
            live->storeCount = Matches(mirror, *live);
            live->result->CollectionReset.Connect(live.get(), &LiveResult::Reset);
            results.push_back(std::move(live));
        };
        const auto isAnn = [](const MirrorContact& c) { return c.fileAs == u"Ann" || c.fileAs == u"ann"; };
        add(
            "everyone", [](const MirrorContact&) { return true; }, Database().Select(nullptr, nullptr));
        add(
            "favourites", [](const MirrorContact& c) { return c.favorite; }, Database().GetFavorite());
        add("anns", isAnn, Database().Select(anns.get(), nullptr));
        add(
            "not bob", [](const MirrorContact& c) { return c.fileAs != u"Bob"; },
            Database().Select(notBob.get(), nullptr));
        add(
            "ann or cid", [isAnn](const MirrorContact& c) { return isAnn(c) || c.fileAs == u"Cid \"C\""; },
            Database().Select(annOrCid.get(), nullptr));

        std::vector<contacts::PoomContactPtr> held;
        for (int step = 0; step < 250; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const std::size_t action = pick(8);
            // With no contact left, whatever action was drawn becomes an addition, because the
            // other branch needs one to choose.
            if (action == 0 || mirror.empty()) {
                const MirrorContact contact{name(), pick(2) == 0};
                const pim::CEOID oid = store::AddContact(
                    store::ContactSpec().Text(kFileAs, contact.fileAs).Bool(FavoriteId(), contact.favorite));
                mirror[oid] = contact;
            } else {
                auto chosen = std::next(mirror.begin(), static_cast<std::ptrdiff_t>(pick(mirror.size())));
                const pim::CEOID oid = chosen->first;
                switch (action) {
                    case 1:
                        // The new name may equal the old one; then no count changes and no reset
                        // may follow.
                        chosen->second.fileAs = name();
                        store::ChangeContact(oid, store::ContactSpec().Text(kFileAs, chosen->second.fileAs));
                        break;
                    case 2:
                        store::DeleteContact(oid);
                        mirror.erase(chosen);
                        break;
                    case 3: {
                        const contacts::PoomContactPtr contact(new contacts::PoomContact(nullptr));
                        const MirrorContact added{name(), pick(2) == 0};
                        contact->SetFileAs(BString(added.fileAs.c_str()));
                        contact->SetOrvoFavorite(added.favorite);
                        ASSERT_EQ(Database().Insert(contact.get()), Parvel::database::DatabaseOperationResult::Success);
                        // The mirror can take the contact only now, as its object id comes from
                        // the insertion.
                        mirror[static_cast<pim::CEOID>(contact->GetOid())] = added;
                        held.push_back(contact);
                        break;
                    }
                    case 4: {
                        const contacts::PoomContactPtr contact = Database().GetContactByOid(oid);
                        ASSERT_NE(contact, nullptr);
                        chosen->second.favorite = !chosen->second.favorite;
                        // No save follows: the setter on a contact from the database must reach
                        // the store by itself, as the mirror already assumes.
                        contact->SetOrvoFavorite(chosen->second.favorite);
                        break;
                    }
                    case 5: {
                        const contacts::PoomContactPtr contact = Database().GetContactByOid(oid);
                        ASSERT_NE(contact, nullptr);
                        ASSERT_EQ(Database().Delete(contact.get()), Parvel::database::DatabaseOperationResult::Success);
                        mirror.erase(chosen);
                        break;
                    }
                    // Actions 6 and 7 change nothing in the store, so no result may reset after
                    // them.
                    default: {
                        // Keep or drop contacts taken from the results; they must stay readable while kept.
                        LiveResult& live = *results[pick(results.size())];
                        const std::uint32_t count = live.result->GetCount();
                        if (count > 0) held.push_back(live.result->GetItem(static_cast<std::uint32_t>(pick(count))));
                        if (!held.empty() && pick(2) == 0)
                            held.erase(held.begin() + static_cast<std::ptrdiff_t>(pick(held.size())));
                        break;
                    }
                }
            }
            // Delivers the messages of this one change before the check, so each result has had
            // its chance to react.
            Pump();

            for (const auto& live : results) {
                SCOPED_TRACE(live->what);
                const std::uint32_t matches = Matches(mirror, *live);
                EXPECT_EQ(live->result->GetCount(), std::min<std::uint32_t>(15, matches));
                // Compares uncapped counts: going from 18 matches to 17 leaves GetCount at 15 but
                // must still reset once. Renaming Ann to ann changes no count and must not reset.
                EXPECT_EQ(live->resets, matches != live->storeCount ? 1 : 0);
                live->storeCount = matches;
                live->resets = 0;
            }
            // The value is not compared; the read itself touches contacts whose result or store
            // entry may be gone.
            for (const contacts::PoomContactPtr& contact : held) contact->GetFileAs();
        }
        // The signals hold plain addresses, so they are disconnected before the LiveResults are
        // destroyed.
        for (const auto& live : results) live->result->CollectionReset.Disconnect(live.get(), &LiveResult::Reset);
    }
};

TEST_F(ContactsModelTest, ResultsFollowRandomChangesByUsAndByAnotherProgram) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        Run(seed);
        // The database goes before the store it works on. The reset also restarts the object ids
        // at 1, which the next seed's mirror depends on.
        contacts::PoomDatabase::Shutdown();
        store::Reset();
    }
}

}  // namespace
}  // namespace contacts_test
