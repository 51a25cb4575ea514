/*
 * Drives a node's protected steps directly through the probe and checks what each one leaves
 * behind. CalculateTransform turns the position, rotation, scale and center properties into the
 * local matrix; BuildInheritedState then combines that matrix, the opacity and the visibility with
 * an enclosing record and fills a record for the level below. The update tests run the window step
 * that loads a node, shows it and signals its scripts. The last suite fills the properties from a
 * document, once in each form. Order matters: a property change reaches the world transform only
 * after CalculateTransform and then BuildInheritedState.
 */
#include "NodeTestKit.h"

#include "ondrel/DisplayList.h"
#include "ondrel/UpdateContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using node_test::Fx;
using node_test::ProbeNode;
using node_test::V;
using ondrel::InheritedState;
using ondrel::Vector3;

// Within a few 16.16 units of rounding per step.
void ExpectNear(const Vector3& actual, const Vector3& expected, double tolerance = 0.01) {
    // The vectors are compared one component at a time as floating point, so a failure names the
    // axis that is off. The default tolerance of 0.01 is about 655 raw units of 1/65536.
    EXPECT_NEAR(actual.GetX().ToFloat(), expected.GetX().ToFloat(), tolerance);
    EXPECT_NEAR(actual.GetY().ToFloat(), expected.GetY().ToFloat(), tolerance);
    EXPECT_NEAR(actual.GetZ().ToFloat(), expected.GetZ().ToFloat(), tolerance);
}

// With centering the center point lands on the position itself; without it, on position plus
// center, so (10, 20) and (4, 6) give (14, 26). Rows with a zero center or a zero position show
// that the two rules hold at the origin too.
TEST(NodeTransform, TheCenterLandsOnThePositionOnlyWithPositionCentering) {
    struct Case {
        bool centering;
        Vector3 position;
        Vector3 center;
        Vector3 centerLandsOn;
    };
    const Case cases[] = {
        {true, V(10, 20, 0), V(4, 6, 0), V(10, 20, 0)},
        {false, V(10, 20, 0), V(4, 6, 0), V(14, 26, 0)},
        {true, V(-3, 5, 2), V(0, 0, 0), V(-3, 5, 2)},
        {false, V(0, 0, 0), V(7, -2, 1), V(7, -2, 1)},
    };
    for (const Case& c : cases) {
        ProbeNode node;
        node.Centering().Set(c.centering);
        node.Position().Set(c.position);
        node.Center().Set(c.center);
        // Rotation and scale about the center leave the center where it is.
        node.Rotation().Set(V(0, 0, 30));
        node.Scale().Set(V(2, 3, 1));
        // The node was never loaded, yet the values set above count, because a new node's first
        // calculation takes whatever its properties hold. Only later changes need the node to be
        // loaded.
        node.CalculateTransform();
        ExpectNear(node.Local().TransformPoint(c.center), c.centerLandsOn);
    }
}

TEST(NodeTransform, RotatesScalesAndMovesAboutTheCenter) {
    ProbeNode node;
    node.Rotation().Set(V(0, 0, 90));
    node.Scale().Set(V(2, 2, 1));
    node.Position().Set(V(100, 0, 0));
    node.CalculateTransform();
    // (1, 0) turns a quarter to (0, 1), doubles to (0, 2), moves to (100, 2).
    ExpectNear(node.Local().TransformPoint(V(1, 0, 0)), V(100, 2, 0));
}

// The first calculation uses up the mark a new node starts with. After that a calculation without
// a new mark keeps the old matrix, which is how the test tells noticed changes from unnoticed
// ones.
TEST(NodeTransform, ChangesMarkTheTransformOnlyWhileLoaded) {
    ProbeNode node;
    node.CalculateTransform();
    const ondrel::Matrix4 unrotated = node.Local();

    // Not loaded: the change is not noticed, the transform stays.
    node.Rotation().Set(V(0, 0, 45));
    node.CalculateTransform();
    EXPECT_EQ(node.Local(), unrotated);

    // Loading marks it, and from then on every change of a transform property does.
    node.Enter();
    node.CalculateTransform();
    EXPECT_NE(node.Local(), unrotated);
    node.Rotation().Set(V(0, 0, 0));
    node.CalculateTransform();
    // Exact equality is possible here because the properties are back at the values that gave the
    // first matrix, so the same fixed-point steps give the same raw numbers.
    EXPECT_EQ(node.Local(), unrotated);
    node.Centering().Set(true);
    node.Center().Set(V(5, 5, 0));
    node.CalculateTransform();
    // The center (5, 5) must land on the position (0, 0), so the whole node shifts by minus the
    // center and its origin goes to (-5, -5).
    ExpectNear(node.Local().TransformPoint(V(0, 0, 0)), V(-5, -5, 0));

    // Unloaded again: changes wait for the next load.
    node.Leave();
    node.Position().Set(V(50, 0, 0));
    node.CalculateTransform();
    // Had the move been noticed, the origin would be at (45, -5): position 50 minus center 5.
    ExpectNear(node.Local().TransformPoint(V(0, 0, 0)), V(-5, -5, 0));
}

// The property is a percentage, while the render opacity is a 16.16 fraction: 50 under an
// enclosing 0.5 gives 0.25, which is 16384 raw. A zero on either side gives zero.
TEST(NodeInheritance, RenderOpacityMultipliesDownTheTree) {
    struct Case {
        double own;
        double enclosing;  // below 0: no enclosing opacity
        double expected;
    };
    const Case cases[] = {
        {100, -1, 1.0}, {50, -1, 0.5}, {50, 0.5, 0.25}, {100, 0.0, 0.0}, {0, 1.0, 0.0}, {25, 1.0, 0.25},
    };
    for (const Case& c : cases) {
        ProbeNode node;
        node.Opacity().Set(Fx(c.own));
        const tarnwell::fixed enclosingOpacity = Fx(c.enclosing);
        InheritedState enclosing;
        enclosing.visible = true;
        // A null pointer, not a zero, stands for no enclosing opacity; the -1 converted above is
        // then not pointed to. The record holds only the address, so the value must outlive the
        // call.
        enclosing.renderOpacity = c.enclosing >= 0 ? &enclosingOpacity : nullptr;
        InheritedState state;
        node.BuildInheritedState(state, &enclosing, true);
        EXPECT_EQ(node.GetRenderOpacity(), Fx(c.expected).raw()) << c.own << " under " << c.enclosing;
        EXPECT_EQ(state.renderOpacity->raw(), node.GetRenderOpacity());
        EXPECT_EQ(state.enclosing, &enclosing);
    }
}

TEST(NodeInheritance, VisibilityNeedsEveryEnclosingRecordVisible) {
    for (const bool own : {true, false}) {
        for (const bool above : {true, false}) {
            ProbeNode node;
            node.SetVisible(own);
            InheritedState enclosing;
            enclosing.visible = above;
            InheritedState state;
            // Visibility is combined anew even though the last argument is false, so a hidden
            // level above hides the node without any change of its transform.
            node.BuildInheritedState(state, &enclosing, false);
            EXPECT_EQ(state.visible, own && above);
            EXPECT_EQ(node.GetEffectiveVisible(), own && above);
        }
    }
}

TEST(NodeInheritance, TheWorldTransformIsRebuiltOnlyAfterAChange) {
    ProbeNode parent;
    parent.Position().Set(V(100, 0, 0));
    parent.CalculateTransform();
    InheritedState root;
    root.visible = true;
    InheritedState parentState;
    parent.BuildInheritedState(parentState, &root, true);

    ProbeNode child;
    child.Position().Set(V(0, 10, 0));
    child.CalculateTransform();
    InheritedState childState;
    child.BuildInheritedState(childState, &parentState, false);
    EXPECT_TRUE(childState.transformChanged);
    // The child's origin goes to (0, 10) by its own matrix and then to (100, 10) by the parent's.
    ExpectNear(child.GetWorldTransform().TransformPoint(V(0, 0, 0)), V(100, 10, 0));

    // Nothing changed above or here: the world transform stays, even though the parent's moved meanwhile.
    parent.Position().Set(V(200, 0, 0));
    // The position was set while the parent was unloaded; entering marks the transform, so the
    // next calculation picks up 200.
    parent.Enter();
    parent.CalculateTransform();
    InheritedState quietParent = parentState;
    quietParent.transformChanged = false;
    const ondrel::Matrix4 moved = parent.Local();
    // The record now points at the moved matrix but reports no change. A rebuild would put the
    // child's origin at (200, 10), so staying at (100, 10) proves that the flag decides, not the
    // matrix.
    quietParent.worldTransform = &moved;
    child.BuildInheritedState(childState, &quietParent, false);
    EXPECT_FALSE(childState.transformChanged);
    ExpectNear(child.GetWorldTransform().TransformPoint(V(0, 0, 0)), V(100, 10, 0));

    // Without an enclosing transform the world transform is the local one.
    ProbeNode alone;
    alone.Position().Set(V(3, 4, 5));
    alone.CalculateTransform();
    InheritedState state;
    // A null enclosing record is allowed and stands for the top of a tree.
    alone.BuildInheritedState(state, nullptr, true);
    EXPECT_EQ(alone.GetWorldTransform(), alone.Local());
}

TEST(NodeUpdate, AnUpdateInTheWindowLoadsOnceEntersTheDisplayListAndUpdatesTheChildren) {
    auto* parent = new ProbeNode;
    auto* child = new ProbeNode;
    std::unique_ptr<ProbeNode> owner(parent);
    ASSERT_TRUE(parent->Attach(child));
    int loads = 0;
    int updates = 0;
    struct Counter {
        int* count;
        void Count(tarnwell::SwigScriptObject /*object*/) { ++*count; }
    };
    Counter loadCounter{&loads};
    Counter updateCounter{&updates};
    // The counters are connected before the first update, since that update is the one that loads
    // the node and signals the load.
    parent->GetOnLoad_Script().Connect(&loadCounter, &Counter::Count);
    parent->GetOnUpdate().Connect(&updateCounter, &Counter::Count);

    ondrel::DisplayList list;
    ondrel::UpdateContext uc;
    uc.displayList = &list;
    parent->UpdateInWindow(uc);
    parent->UpdateInWindow(uc);

    EXPECT_EQ(loads, 1);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(parent->IsLoaded());
    // The context carries no inherited record once the pass is over, so a node's own record does
    // not stay reachable after its update.
    EXPECT_EQ(uc.inheritedState, nullptr);
    // Out of any clip the child never enters its window; only the parent was shown.
    EXPECT_EQ(list.GetNodes(), (std::vector<ondrel::Node*>{parent, parent}));
    EXPECT_FALSE(child->IsLoaded());

    // Detaching takes the node out of the display list at once.
    ASSERT_TRUE(parent->Detach(child));
    // Once detached, the child is the test's to delete; the parent belongs to the unique_ptr.
    delete child;
    // The list was not emptied between the two updates and holds the parent twice; this one call
    // has to remove both entries.
    parent->InternalOnDetached();
    EXPECT_TRUE(list.GetNodes().empty());
}

TEST(NodeUpdate, OutsideAnyClipANodeIsNeverLiveAndUnloads) {
    ProbeNode node;
    node.Enter();
    ondrel::UpdateContext uc;
    // Unlike UpdateInWindow, this call decides for itself whether the node is live. The context
    // has no clip, so a node that was loaded beforehand gets unloaded.
    node.Update(uc);
    EXPECT_FALSE(node.IsLoaded());
}

class NodeDocument : public node_test::NodeTest, public testing::WithParamInterface<ondrel::DocumentFormat> {};

TEST_P(NodeDocument, LoadsTheNodePropertiesByName) {
    testkit::DocumentBuilder builder;
    auto& object = builder.Node(u"Object");
    object.Property(u"Position").Vector3(u"Value", Fx(1), Fx(2), Fx(3));
    object.Property(u"Opacity").Fixed(u"Value", Fx(40));
    object.Property(u"Focusable").Bool(u"Value", true);
    object.Property(u"Left Focus Name").String(u"Value", u"west");
    object.Property(u"Position Centering").Bool(u"Value", true);
    ondrel::DeserializerNodePtr entry = Node(builder, u"Object", GetParam());

    ProbeNode node;
    ASSERT_TRUE(node.Load(entry, nullptr));
    EXPECT_EQ(node.Position().Get(), V(1, 2, 3));
    EXPECT_EQ(node.Opacity().Get(), Fx(40));
    EXPECT_TRUE(node.GetFocusable());
    EXPECT_EQ(node.GetFocusLeftName(), Bstrlib::BString(u"west"));
    EXPECT_TRUE(node.Centering().Get());
    // The document says nothing about scale, so the property keeps its default of one on each
    // axis.
    EXPECT_EQ(node.Scale().Get(), V(1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(BothForms, NodeDocument,
                         testing::Values(ondrel::DocumentFormat::Xml, ondrel::DocumentFormat::Binary));

}  // namespace
