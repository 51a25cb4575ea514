// ComponentListItem: selection events, copies, and one Node shared by its IListItem and Component parts,
// cast across from this executable as the shell casts them.

#include "ondrel/Component.h"
#include "ondrel/Node.h"
#include "ondrel/lists/ComponentListItem.h"
#include "ondrel/lists/IListItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ondrel::ComponentListItem;
using ondrel::IListItem;

// Connect is given the address of this log, so the log must stay in place, neither moved nor
// destroyed, for as long as the item can fire.
struct SelectionLog {
    explicit SelectionLog(IListItem& item) {
        item.OnSelected.Connect(this, &SelectionLog::Selected);
        item.OnDeselected.Connect(this, &SelectionLog::Deselected);
    }
    // Both handlers append to lines and items together, so entries at the same position belong to
    // one event.
    void Selected(IListItem* item) { lines.push_back("selected"), items.push_back(item); }
    void Deselected(IListItem* item) { lines.push_back("deselected"), items.push_back(item); }

    std::vector<std::string> lines;
    std::vector<IListItem*> items;
};

// An item starts unselected, so a first false fires nothing. In the last row true fires
// "selected", the first false "deselected", and the second false nothing.
TEST(ComponentListItem, SelectionFiresOnlyOnChange) {
    struct Case {
        const char* name;
        std::vector<bool> sets;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"true twice", {true, true}, {"selected"}},
        {"false when unselected", {false}, {}},
        {"true, false, false", {true, false, false}, {"selected", "deselected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComponentListItem item;
        SelectionLog log(item);
        for (bool value : c.sets) {
            item.SetSelected(value);
        }
        EXPECT_EQ(log.lines, c.events);
        // Takes the last value of the row, so a row must have at least one.
        EXPECT_EQ(item.GetSelected(), c.sets.back());
        for (IListItem* received : log.items) {
            // The events must hand out the item's own IListItem part; the cast adjusts the address
            // before the comparison.
            EXPECT_EQ(received, static_cast<IListItem*>(&item));
        }
    }
}

// Selecting the original counts 1. The copy starts selected without firing, deselecting it is not
// counted, and selecting it again gives 2, through the connection that was copied to the same
// counter.
TEST(ComponentListItem, ACopyKeepsSelectionAndListeners) {
    ComponentListItem item;
    int selections = 0;
    struct Counter {
        int* count;
        void Selected(IListItem*) { ++*count; }
    } counter{&selections};
    item.OnSelected.Connect(&counter, &Counter::Selected);
    item.SetSelected(true);

    ComponentListItem copy(item);
    EXPECT_TRUE(copy.GetSelected());
    copy.SetSelected(false);
    copy.SetSelected(true);
    EXPECT_EQ(selections, 2);
    // The listeners were copied but the state is separate: deselecting the copy left the original
    // selected.
    EXPECT_TRUE(item.GetSelected());
}

// Node is a virtual base, so a Node pointer can be cast down only with dynamic_cast. Equal Node
// addresses from both parts show that the object holds a single Node.
TEST(ComponentListItem, CastsBetweenItsPartsShareOneNode) {
    auto* item = new ComponentListItem();
    ondrel::Node* node = static_cast<IListItem*>(item);
    ondrel::Component* component = item;

    EXPECT_EQ(node, static_cast<ondrel::Node*>(component));
    EXPECT_EQ(dynamic_cast<IListItem*>(node), static_cast<IListItem*>(item));
    EXPECT_EQ(dynamic_cast<ondrel::Component*>(node), component);
    // Casts sideways, from one part to the other: neither type derives from the other, so the
    // result depends on the runtime type of the whole object.
    EXPECT_EQ(dynamic_cast<ondrel::Component*>(static_cast<IListItem*>(item)), component);
    EXPECT_EQ(dynamic_cast<IListItem*>(component), static_cast<IListItem*>(item));
    EXPECT_EQ(dynamic_cast<ComponentListItem*>(node), item);
    EXPECT_TRUE(node->TypeOf(u"Component"));

    ondrel::Component plainComponent;
    ondrel::Node* plain = &plainComponent;
    // The counter-example: a Component that is no list item must give null.
    EXPECT_EQ(dynamic_cast<IListItem*>(plain), nullptr);
    // Deleting through the IListItem part runs the whole destructor.
    delete static_cast<IListItem*>(item);
}

}  // namespace
