/*
 * Checks what becomes of a node's child list when it is changed or updated again from inside its
 * own update. Each test hangs a callback on a child's onUpdate, runs a pass from the root, and
 * then reads the shared log and Children() to see what took effect and when.
 */
#include "SceneTestKit.h"

#include "kit/TraceCapture.h"

#include "ondrel/AssetLists.h"
#include "ondrel/UpdateContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using scene_test::Log;
using scene_test::TestNode;

class AssetListUpdate : public scene_test::SceneTest {
protected:
    AssetListUpdate() {
        for (const char* name : {"a", "b", "c"}) {
            auto* child = new TestNode(name, &log);
            root.Attach(child);
            children.push_back(child);
        }
        // Attaching the children has already written to the log; the tests compare it from empty.
        log.clear();
    }

    // Declared before root, which keeps its address, so the log is destroyed after root.
    Log log;
    TestNode root{"root", &log};
    std::vector<TestNode*> children;
    ondrel::UpdateContext uc;
};

TEST_F(AssetListUpdate, DetachingALaterSiblingDuringTheUpdateTakesEffectAfterIt) {
    TestNode* c = children[2];
    // Starts as true, so the check below proves that Detach ran and returned false.
    bool detached = true;
    children[0]->onUpdate = [&] { detached = root.Detach(c); };

    root.Update(uc);
    EXPECT_FALSE(detached);
    // c still updates in this frame; the detach ends after the pass, with its notice, so c leaves its
    // namespace and focus before anyone may delete it.
    EXPECT_EQ(log, (Log{"root update", "a update", "b update", "c update", "c detached"}));
    EXPECT_EQ(root.Children(), (std::vector<TestNode*>{children[0], children[1]}));

    // Without this the next pass would ask again to detach c, which is no longer a child.
    children[0]->onUpdate = nullptr;
    log.clear();
    root.Update(uc);
    EXPECT_EQ(log, (Log{"root update", "a update", "b update"}));
    delete c;
}

TEST_F(AssetListUpdate, ChildrenAddedDuringTheUpdateJoinAfterItInRequestOrder) {
    auto* appended = new TestNode("appended", &log);
    auto* before = new TestNode("before", &log);
    auto* after = new TestNode("after", &log);
    children[1]->onUpdate = [&] {
        EXPECT_TRUE(root.Attach(appended));
        EXPECT_TRUE(root.AttachBefore(before, children[0]));
        EXPECT_TRUE(root.AttachAfter(after, appended));  // replayed after the append it names
    };

    root.Update(uc);
    // Attached at once, updated only from the next frame on.
    EXPECT_EQ(std::count(log.begin(), log.end(), "appended update"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "appended attached"), 1);
    // From a, b, c the append gives a, b, c, appended; then before goes ahead of a, and after goes
    // behind appended.
    EXPECT_EQ(root.Children(),
              (std::vector<TestNode*>{before, children[0], children[1], children[2], appended, after}));
}

TEST_F(AssetListUpdate, ReenteringAListUpdateIsReportedAndGoesOn) {
    TraceCapture trace;
    int depth = 0;
    // Child a runs in the outer pass and again in the nested one; the depth test lets only the
    // first run nest, which ends the recursion.
    children[0]->onUpdate = [&] {
        if (++depth == 1) {
            root.UpdateChildren(uc);
        }
    };

    root.UpdateChildren(uc);
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - m_Updating == false in AssetLists"),
              std::string::npos);
    // The nested pass updates c once, and the outer pass then carries on and updates it again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c update"), 2);
}

}  // namespace
