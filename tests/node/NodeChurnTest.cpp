#include "NodeTestKit.h"

#include "ondrel/DisplayList.h"
#include "ondrel/Group.h"
#include "ondrel/Movie.h"
#include "ondrel/ObjectContext.h"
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

// Siblings that listen to the pointer are in the display list and the movie's mouse listeners: destroying
// their parent, or detaching it, takes them all out of both, and a node that stays keeps its places (the
// sanitizer reports a sibling left behind when the movie next hands out a press).
TEST(NodeChurn, ListeningSiblingsLeaveTheListsWithTheirParent) {
    constexpr int kSiblings = 2000;
    struct Presses {
        void Down(tarnwell::SwigScriptObject /*node*/) { ++count; }
        int count = 0;
    };
    for (const bool detachFirst : {false, true}) {
        SCOPED_TRACE(detachFirst ? "detached, then destroyed" : "destroyed");
        ondrel::Movie movie;
        ondrel::ObjectContext context;
        context.movie = &movie;
        ondrel::DisplayList list;
        ondrel::UpdateContext uc;
        uc.displayList = &list;
        Presses siblingPresses;
        Presses stayingPresses;

        ondrel::Group root;
        root.OnAttached(context);
        auto* parent = new node_test::Probe<ondrel::Group>;
        if (detachFirst) {
            ASSERT_TRUE(root.Attach(parent));
        } else {
            parent->OnAttached(context);
        }
        parent->UpdateInWindow(uc);
        for (int i = 0; i < kSiblings; ++i) {
            auto* sibling = new ProbeNode;
            ASSERT_TRUE(parent->Attach(sibling));
            sibling->GetOnMouseDown().Connect(&siblingPresses, &Presses::Down);
            sibling->UpdateInWindow(uc);
        }
        ProbeNode staying;
        ASSERT_TRUE(root.Attach(&staying));
        staying.GetOnMouseDown().Connect(&stayingPresses, &Presses::Down);
        staying.UpdateInWindow(uc);
        ASSERT_EQ(list.GetNodes().size(), static_cast<std::size_t>(kSiblings + 2));
        movie.ProcessMouseEvent(ondrel::MouseEvent::Down, 1, 1);
        ASSERT_EQ(siblingPresses.count, kSiblings);
        ASSERT_EQ(stayingPresses.count, 1);

        if (detachFirst) {
            ASSERT_TRUE(root.Detach(parent));
            EXPECT_EQ(list.GetNodes(), std::vector<ondrel::Node*>{&staying});
        }
        delete parent;
        EXPECT_EQ(list.GetNodes(), std::vector<ondrel::Node*>{&staying});
        movie.ProcessMouseEvent(ondrel::MouseEvent::Down, 1, 1);
        EXPECT_EQ(siblingPresses.count, kSiblings);
        EXPECT_EQ(stayingPresses.count, 2);
        ASSERT_TRUE(root.Detach(&staying));
    }
}

}  // namespace
