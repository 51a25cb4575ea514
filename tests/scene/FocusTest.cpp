/*
 * Checks how a Selection moves the focus between objects, which notifications a move sends and in
 * what order, and which moves are refused. The fixture attaches two nodes to a root and keeps two
 * logs: the signal events, and the callbacks the nodes record about themselves. Tests empty a log
 * between steps so that an expectation covers a single move. The neighbour and detach tests need
 * no tree and build loose nodes instead.
 */
#include "SceneTestKit.h"

#include "ondrel/Selection.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using scene_test::Log;
using scene_test::TestNode;

// Records the focus events of objects and the selection's change event, and may cancel changes.
class FocusEvents {
public:
    // The logged entries carry no object name, so tests tell old and new holder apart through
    // HasFocus and GetFocus.
    void Watch(TestNode& node) {
        node.GetOnFocusIn().Connect(this, &FocusEvents::OnIn);
        node.GetOnFocusOut().Connect(this, &FocusEvents::OnOut);
    }
    void Watch(ondrel::Selection& selection) { selection.GetOnFocusChange().Connect(this, &FocusEvents::OnChange); }

    Log log;
    // Read at each change event, so a test can switch it on after a first successful move.
    bool cancel = false;

private:
    void OnIn(tarnwell::SwigScriptObject /*object*/) { log.push_back("in"); }
    void OnOut(tarnwell::SwigScriptObject /*object*/) { log.push_back("out"); }
    void OnChange(tarnwell::SwigScriptObject /*from*/, tarnwell::SwigScriptObject /*to*/,
                  ondrel::Selection::CancelFlag* flag) {
        log.push_back("change");
        // Written on every change event, with false when the move may go on.
        flag->Set(nullptr, cancel);
    }
};

class Focus : public testing::Test {
protected:
    // Attaching makes the nodes record callbacks of their own, so the log is emptied last and
    // tests start from nothing. The root deletes its children, which is why a and b are raw
    // pointers without a delete here.
    Focus() {
        for (TestNode* node : {a, b}) {
            EXPECT_TRUE(root.Attach(node));
            events.Watch(*node);
        }
        events.Watch(selection);
        log.clear();
    }

    // Declared first because root, a and b keep its address; being destroyed last, it outlives
    // them.
    Log log;
    TestNode root{"root", &log};
    TestNode* a = new TestNode("a", &log);
    TestNode* b = new TestNode("b", &log);
    ondrel::Selection selection;
    FocusEvents events;
};

TEST_F(Focus, AMoveNotifiesTheOldHolderTheAncestorsAndTheNewHolder) {
    EXPECT_TRUE(selection.Focus(a, ondrel::FocusMovedDirection::Left));
    // There is no "out" because nobody held the focus before. The node log shows that the ancestor
    // is told, while a records no such callback for itself.
    EXPECT_EQ(events.log, (Log{"change", "in"}));
    EXPECT_EQ(log, (Log{"root focus below"}));
    EXPECT_TRUE(a->HasFocus());
    EXPECT_EQ(selection.GetFocus(), a);

    events.log.clear();
    EXPECT_TRUE(selection.Focus(b));
    // The change event comes first, while the move can still be cancelled; then the old holder
    // loses the focus before the new one gets it.
    EXPECT_EQ(events.log, (Log{"change", "out", "in"}));
    EXPECT_FALSE(a->HasFocus());
    EXPECT_TRUE(b->HasFocus());
    EXPECT_EQ(selection.GetFocus(), b);
}

TEST_F(Focus, FocusingTheHolderAgainSucceedsSilently) {
    ASSERT_TRUE(selection.Focus(a));
    events.log.clear();
    EXPECT_TRUE(selection.Focus(a));
    EXPECT_TRUE(events.log.empty());
}

TEST_F(Focus, RefusedOrCancelledMovesChangeNothing) {
    ASSERT_TRUE(selection.Focus(a));
    events.log.clear();

    // A refusal is found before the change event, so nothing is logged.
    b->acceptsFocus = false;
    EXPECT_FALSE(selection.Focus(b));
    EXPECT_TRUE(events.log.empty());

    b->acceptsFocus = true;
    // A cancelled move gets as far as the change event, but no "out" or "in" follows and a stays
    // the holder.
    events.cancel = true;
    EXPECT_FALSE(selection.Focus(b));
    EXPECT_EQ(events.log, (Log{"change"}));
    EXPECT_EQ(selection.GetFocus(), a);
    EXPECT_TRUE(a->HasFocus());
    EXPECT_FALSE(b->HasFocus());
}

TEST_F(Focus, ClearingTheSelectionTakesTheFocusAwayAndAnswersFalse) {
    EXPECT_FALSE(selection.Focus(nullptr));
    EXPECT_TRUE(events.log.empty());  // nothing on either side: no change event

    ASSERT_TRUE(selection.Focus(a));
    events.log.clear();
    // The answer is false although the focus was cleared, so callers can't read false as "nothing
    // happened" here.
    EXPECT_FALSE(selection.Focus(nullptr));
    EXPECT_EQ(events.log, (Log{"change", "out"}));
    EXPECT_EQ(selection.GetFocus(), nullptr);
    EXPECT_FALSE(a->HasFocus());
}

TEST_F(Focus, AnObjectOutsideAMovieCannotAskForTheFocus) {
    // The same node can be focused through selection.Focus, as the tests above do; its own Focus
    // has no movie to go through and fails with or without a direction.
    EXPECT_FALSE(a->Focus());
    EXPECT_FALSE(a->Focus(ondrel::FocusMovedDirection::Down));
    EXPECT_TRUE(events.log.empty());
}

TEST_F(Focus, KeysTravelUpToTheNearestFocusAncestors) {
    ondrel::Key key;
    key.code = 13;
    // The qualified call skips TestNode's override, so a neither records the key nor consults its
    // handlesKeys; the first entry comes from the parent.
    EXPECT_FALSE(a->SceneGraphObject::ProcessKey(ondrel::KeyboardEvent::Down, key));
    EXPECT_EQ(log, (Log{"root key"}));

    root.handlesKeys = true;
    EXPECT_TRUE(a->SceneGraphObject::ProcessKey(ondrel::KeyboardEvent::Up, key));
    // Root has no ancestor to pass the key to, and the qualified call skips its own handlesKeys,
    // so the answer is false although that flag is set.
    EXPECT_FALSE(root.SceneGraphObject::ProcessKey(ondrel::KeyboardEvent::Down, key));
}

// Neighbour chains: each case links a few nodes leftwards and says which of them accept the focus.
TEST(FocusNeighbours, TheSearchFollowsRefusingNeighboursAndEndsOnNullReturnOrCycle) {
    // With links {1, 2, -1} and node 1 refusing, the search from node 0 passes 1 and finds 2. With
    // {1, 2, 1} it runs 0, 1, 2, 1 and does not come back to 0, so comparing with the start alone
    // would not end it.
    const struct {
        const char* what;
        std::vector<int> links;  // links[i]: index of node i's left neighbour, -1 for none
        std::vector<bool> accepts;
        int expected;  // index of the node found from node 0, -1 for none
    } cases[] = {
        {"direct neighbour", {1, -1}, {true, true}, 1},
        {"skips a refusing neighbour", {1, 2, -1}, {true, false, true}, 2},
        {"no neighbour", {-1}, {true}, -1},
        {"chain ends in refusal", {1, -1}, {true, false}, -1},
        {"back at the start", {1, 2, 0}, {true, false, false}, -1},
        {"cycle not through the start", {1, 2, 1}, {true, false, false}, -1},
        {"refusing neighbour of itself", {1, 1}, {true, false}, -1},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.what);
        std::vector<std::unique_ptr<TestNode>> nodes;
        for (std::size_t i = 0; i < check.links.size(); ++i) {
            nodes.push_back(std::make_unique<TestNode>("n", nullptr));
            nodes.back()->acceptsFocus = check.accepts[i];
        }
        // Linking needs a second pass because a link may point to a node with a higher index, such
        // as 0 to 1.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->left = check.links[i] < 0 ? nullptr : nodes[static_cast<std::size_t>(check.links[i])].get();
        }
        ondrel::SceneGraphObject* expected =
            check.expected < 0 ? nullptr : nodes[static_cast<std::size_t>(check.expected)].get();
        EXPECT_EQ(nodes[0]->FindFocusLeft(), expected);
        // No right neighbour is set in any case, so a result here would mean that the left links
        // were used for the wrong direction.
        EXPECT_EQ(nodes[0]->FindFocusRight(), nullptr);
    }
}

TEST(FocusNeighbours, EachDirectionUsesItsOwnNeighbour) {
    TestNode centre("centre", nullptr), left("l", nullptr), right("r", nullptr), up("u", nullptr),
        down("d", nullptr);
    // Neighbours are plain pointers and not children, so centre does not delete these stack
    // objects.
    centre.left = &left;
    centre.right = &right;
    centre.up = &up;
    centre.down = &down;
    EXPECT_EQ(centre.FindFocusLeft(), &left);
    EXPECT_EQ(centre.FindFocusRight(), &right);
    EXPECT_EQ(centre.FindFocusUp(), &up);
    EXPECT_EQ(centre.FindFocusDown(), &down);
}

TEST(FocusDetach, ADetachedObjectKeepsNoFocusFlag) {
    TestNode node("n", nullptr);
    ondrel::Selection selection;
    ASSERT_TRUE(selection.Focus(&node));
    // Called directly, without a parent, to show that the detach step itself clears the flag.
    EXPECT_TRUE(node.InternalOnDetached());
    EXPECT_FALSE(node.HasFocus());
}

}  // namespace
