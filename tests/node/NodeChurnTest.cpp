#include "NodeTestKit.h"

#include "ondrel/DisplayList.h"
#include "ondrel/Group.h"
#include "ondrel/UpdateContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using node_test::ProbeNode;

// Thousands of nodes built into trees, shown, detached and destroyed in every order: nothing may be left
// pointing at a node that is gone (the sanitizer reports any use of one).
TEST(NodeChurn, BuildingShowingDetachingAndDestroyingLeavesNothingBehind) {
    ondrel::DisplayList list;
    auto owner = std::make_unique<ondrel::Group>();
    ondrel::Group& root = *owner;
    for (int round = 0; round < 41; ++round) {
        std::vector<ProbeNode*> nodes;
        for (int i = 0; i < 100; ++i) {
            auto* node = new ProbeNode;
            ondrel::Node* parent = nodes.empty() || i % 3 == 0 ? static_cast<ondrel::Node*>(&root) : nodes[i / 2];
            ASSERT_TRUE(parent->Attach(node));
            nodes.push_back(node);
        }
        ondrel::UpdateContext uc;
        uc.displayList = &list;
        for (ProbeNode* node : nodes) {
            node->UpdateInWindow(uc);
        }
        ASSERT_EQ(list.GetNodes().size(), nodes.size() * (1 + static_cast<std::size_t>(round % 2)))
            << "round " << round;
        // Odd rounds detach the top-level nodes (and with them their subtrees) and destroy them; even rounds
        // leave theirs attached and shown until the next round.
        std::vector<ondrel::Node*> top = *root.GetChildren();
        for (ondrel::Node* node : top) {
            if (round % 2 == 1) {
                ASSERT_TRUE(root.Detach(node));
                delete node;
            }
        }
        if (round % 2 == 1) {
            EXPECT_TRUE(list.GetNodes().empty());
            EXPECT_TRUE(root.GetChildren()->empty());
        }
    }
    // The last round's nodes are still attached and shown: destroying the tree takes them out of the list.
    ASSERT_FALSE(list.GetNodes().empty());
    owner.reset();
    EXPECT_TRUE(list.GetNodes().empty());
}

}  // namespace
