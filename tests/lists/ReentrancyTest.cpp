// Handlers that change the list while the generator is firing: records are taken out before events fire,
// structural changes wait for the dispatcher and then run in order, and nothing is deleted while its own event
// is firing.

#include "GeneratorFixture.h"

#include "ondrel/lists/IGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lists_test {
namespace {

using Lines = std::vector<std::string>;
using Indexed = std::map<std::uint32_t, int>;
using ReentrancyTest = GeneratorTest;

// Runs `action` from the first firing of an event of (item).
struct OnceHandler {
    std::function<void(ondrel::IListItem*)> action;
    bool done = false;
    void Run(ondrel::IListItem* item) {
        if (!done) {
            done = true;
            action(item);
        }
    }
};

TEST_F(ReentrancyTest, ChangesFromHandlersDuringAChangeWaitForTheDispatcher) {
    struct Case {
        const char* name;
        std::function<void(GeneratorTest&)> change;
        Lines nowChanges;
        Lines laterChanges;
        Indexed realizedAtEnd;
    };
    const std::vector<Case> cases = {
        {"an addition during a removal", [](GeneratorTest& t) { t.collection->Remove(1, 2); }, {"removed 1 2"},
         {"added 0 1"}, {{0, 99}, {1, 0}, {2, 3}}},
        // The view relays the whole collection after its reset, the handler's addition included.
        {"an addition during a reset", [](GeneratorTest& t) { t.collection->ResetTo(Iota(4)); },
         {"reset", "added 0 5"}, {}, {{0, 99}, {1, 0}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(Iota(4));
        Realize(0, 4);
        OnceHandler handler{[this](ondrel::IListItem*) { collection->Add(0, {99}); }};
        generator->ItemDestroyed.Connect(&handler, &OnceHandler::Run);
        events->Take();
        c.change(*this);
        EXPECT_EQ(events->changes.Take(), c.nowChanges);
        host.RunFrame();
        EXPECT_EQ(events->changes.Take(), c.laterChanges);
        // The generator caught up: its records agree with the collection again.
        for (const auto& [index, value] : Realized()) {
            EXPECT_EQ(*generator->GetData(index), value);
        }
        Realize(0, 3);
        EXPECT_EQ(Realized(), c.realizedAtEnd);
        generator->ItemDestroyed.Disconnect(&handler, &OnceHandler::Run);
    }
}

TEST_F(ReentrancyTest, AGeneratorDroppedInItsOwnEventIsDeletedAfterwards) {
    Make(Iota(3));
    OnceHandler drop{[this](ondrel::IListItem*) {
        generator->Reset();
        generator->Finalize();
        ondrel::DeleteWhenIdle(generator.release(), &host.dispatcher);
    }};
    struct Dropper {
        OnceHandler* drop;
        void Created(const std::shared_ptr<int>&, ondrel::IListItem* item) { drop->Run(item); }
    } dropper{&drop};
    Generator* raw = generator.get();
    events.reset();
    raw->ItemCreated.Connect(&dropper, &Dropper::Created);
    ondrel::IListItem* const result = raw->RealizeItem(1, nullptr);
    // The item went with the reset inside the event: nothing is handed out.
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(raw->items.live, 0);
    EXPECT_EQ(host.Queued(), 1u);
    host.RunFrame();
    EXPECT_EQ(host.Queued(), 0u);
}

TEST_F(ReentrancyTest, AnItemRemovedFromItsOwnEventIsDeletedAfterwards) {
    Make(Iota(4));
    Realize(0, 4);
    OnceHandler remove{[this](ondrel::IListItem*) { collection->Remove(2, 1); }};
    ondrel::IListItem* item = generator->GetItem(2);
    item->OnSelected.Connect(&remove, &OnceHandler::Run);
    generator->SelectIndex(2);
    EXPECT_EQ(generator->GetRecords().size(), 3u);
    EXPECT_EQ(generator->items.live, 4);
    host.RunFrame();
    EXPECT_EQ(generator->items.live, 3);
    // The entry that moved into index 2 is the selected one.
    EXPECT_EQ(generator->GetSelectedIndex(), 2);
    EXPECT_TRUE(generator->GetItem(2)->GetSelected());
}

TEST_F(ReentrancyTest, VisitorsThatResetTheListVisitNothingThatWent) {
    Make(Iota(5));
    Realize(0, 5);
    struct Resetter : ondrel::IRealizedItemVisitor {
        Generator* generator;
        int visits = 0;
        void Visit(std::uint32_t, ondrel::IListItem*) override {
            ++visits;
            generator->Reset();
        }
    } visitor;
    visitor.generator = generator.get();
    generator->VisitRealizedItemsReverse(visitor);
    EXPECT_EQ(visitor.visits, 1);
}

}  // namespace
}  // namespace lists_test
