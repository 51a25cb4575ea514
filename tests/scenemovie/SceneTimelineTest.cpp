// The scene's timeline in a real movie: life windows loading and unloading objects as the frame counter runs
// and wraps, siblings detached by scripts during the update pass, and a churn of scripted nodes.

#include "SceneMovieKit.h"

#include "kit/BuiltDocument.h"

#include "ondrel/Interpolate.h"
#include "ondrel/Node.h"
#include "ondrel/Platform.h"
#include "ondrel/PropertyList.h"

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

// The update pass reads the life window, the visibility and the opacity from copies that their properties keep
// beside what a frame reads anyway: each must follow its property whichever way the value arrives (the page's
// document, a set, a later load, a tween).
TEST_F(SceneTimeline, LifeWindowVisibilityAndOpacityFollowTheirPropertiesWhicheverWayTheyChange) {
    testkit::DocumentNode& children = SceneChildren();
    AddObject(children, u"Group", u"Filler").Property(u"Duration").Int(u"Value", 50);
    testkit::DocumentNode& windowed = AddObject(children, u"Group", u"Windowed");
    windowed.Property(u"In Frame").Int(u"Value", 3);
    windowed.Property(u"Visible").Bool(u"Value", false);
    windowed.Property(u"Opacity").Fixed(u"Value", tarnwell::fixed::FromInt(50));
    Load();
    auto* node = static_cast<ondrel::Node*>(Find(u"Windowed"));
    ASSERT_NE(node, nullptr);

    Update();  // frame 1, before the window the document gave
    EXPECT_FALSE(node->IsLoaded());
    node->SetInFrame(1);
    Update();  // frame 2
    ASSERT_TRUE(node->IsLoaded());
    EXPECT_FALSE(node->GetEffectiveVisible());
    EXPECT_EQ(node->GetRenderOpacity(), 32768);

    node->SetVisible(true);
    node->SetOpacity(tarnwell::fixed::FromInt(25));
    Update();  // frame 3
    EXPECT_TRUE(node->GetEffectiveVisible());
    EXPECT_EQ(node->GetRenderOpacity(), 16384);

    // From 100% to none over two frames: the first step holds 100%, the second is halfway.
    node->GetOpacityProperty().Interpolate(tarnwell::fixed::FromInt(100), tarnwell::fixed(), 2, 0,
                                           ondrel::Interpolate::Linear);
    Update();  // frame 4
    EXPECT_EQ(node->GetRenderOpacity(), 65536);
    Update();  // frame 5
    EXPECT_EQ(node->GetRenderOpacity(), 32768);

    // A later load ends the window [1, 6) after frame 5 and hides the node again.
    testkit::DocumentBuilder later;
    testkit::DocumentNode& values = later.Node(u"Values");
    values.Property(u"Duration").Int(u"Value", 5);
    values.Property(u"Visible").Bool(u"Value", false);
    const ondrel::DeserializerNodePtr loaded =
        testkit::BuiltDocumentNode(later, u"\\Movies\\Home\\later", u"Values", ondrel::DocumentFormat::Binary);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(node->GetPropertyList()->Load(*loaded));
    EXPECT_FALSE(node->GetVisible());
    Update();  // frame 6
    EXPECT_FALSE(node->IsLoaded());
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
