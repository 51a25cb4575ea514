// The scene's timeline in a real movie: life windows loading and unloading objects as the frame counter runs
// and wraps, siblings detached by scripts during the update pass, and a churn of scripted nodes.

#include "SceneMovieKit.h"

#include "ondrel/Platform.h"

#include <string>
#include <vector>

namespace scenemovie {
namespace {

using SceneTimeline = SceneMovieTest;

TEST_F(SceneTimeline, LifeWindowsLoadAndUnloadAsTheFrameCounterRunsAndWraps) {
    testkit::DocumentNode& children = SceneChildren();
    AddObject(children, u"Group", u"Filler").Property(u"Duration").Int(u"Value", 6);
    testkit::DocumentNode& windowed = AddObject(
        children, u"Group", u"Windowed",
        u"log = log or {}\ntable.insert(log, 'load')\nif not connected then connected = true\n"
        u"listen(this, 'onUpdate', function() table.insert(log, 'update') end)\n"
        u"listen(this, 'onUnload', function() table.insert(log, 'unload') end)\nend");
    windowed.Property(u"In Frame").Int(u"Value", 2);
    windowed.Property(u"Duration").Int(u"Value", 2);
    Load();
    EXPECT_EQ(scene()->GetTotalFrames(), 7);

    // Frames 1 to 6, then the counter wraps to 1: the window [2, 4) is entered twice.
    const std::vector<std::string> expected = {"", "load,update", "update", "unload", "", "", "", "load,update"};
    for (std::size_t pass = 0; pass < expected.size(); ++pass) {
        SCOPED_TRACE(pass);
        const int frame = scene()->GetCurrentFrame();
        Update();
        EXPECT_EQ(TakeLog(), expected[pass]) << "frame " << frame;
    }
}

TEST_F(SceneTimeline, ASiblingDetachedDuringTheUpdateLeavesAfterThePass) {
    testkit::DocumentNode& children = SceneChildren();
    AddObject(children, u"Group", u"First",
              u"log = {}\nlisten(this, 'onUpdate', function() if not done then done = true "
              u"table.insert(log, 'detach ' .. tostring(detach(_root, Second))) end end)");
    AddObject(children, u"Group", u"Second",
              u"listen(this, 'onUpdate', function() table.insert(log, 'second') end)\n"
              u"listen(this, 'onDetached', function() table.insert(log, 'second detached') end)");
    Load();
    ondrel::Asset* second = Find(u"Second");
    ASSERT_NE(second, nullptr);
    Update();
    EXPECT_EQ(TakeLog(), "detach false,second,second detached");
    EXPECT_EQ(Find(u"Second"), nullptr);
    EXPECT_EQ(Eval("return tostring(Second)"), "nil");
    Update();
    EXPECT_EQ(TakeLog(), "");
    delete second;
}

TEST_F(SceneTimeline, ThousandsOfScriptedNodesComeAndGo) {
    constexpr int kNodes = 2000;
    testkit::DocumentNode& children = SceneChildren();
    for (int i = 0; i < kNodes; ++i) {
        const std::string name = "Node" + std::to_string(i);
        AddObject(children, u"Group", std::u16string(name.begin(), name.end()),
                  u"listen(this, 'onUpdate', function(self) updates = (updates or 0) + 1 end)");
    }
    Load();
    Update(2);
    EXPECT_EQ(Eval("return updates"), std::to_string(2 * kNodes));

    // Detached and destroyed, then replaced by nodes made at run time through the platform.
    for (int i = 0; i < kNodes; ++i) {
        const std::string name = "Node" + std::to_string(i);
        ondrel::Asset* node = Find(std::u16string(name.begin(), name.end()));
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(scene()->Detach(node));
        delete node;
    }
    EXPECT_EQ(Eval("return tostring(Node0) .. tostring(Node1999)"), "nilnil");
    for (int i = 0; i < kNodes; ++i) {
        ondrel::Asset* made = nullptr;
        ASSERT_TRUE(movie().GetPlatform()->CreateAsset(u"Group", &made));
        ASSERT_TRUE(scene()->Attach(made));
    }
    Update(2);
    EXPECT_EQ(Eval("return updates"), std::to_string(2 * kNodes)) << "the old scripts are gone";
}

}  // namespace
}  // namespace scenemovie
