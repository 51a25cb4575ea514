/*
 * Drives nodes directly with pointer, swipe and key input and checks which events fire, in what
 * order and who claims them. InputLog connects to chosen groups of a node's events and adds one
 * line for each event it hears; the tests compare whole logs, so a missing, extra or misplaced
 * event fails. The NodeFocus cases share a root whose namespace double resolves neighbour names,
 * which is why nodes must be attached before a neighbour can be found. The closing cases cover the
 * order of children and the type names.
 */
#include "NodeTestKit.h"

#include "ondrel/Behavior.h"
#include "ondrel/Group.h"
#include "ondrel/ObjectContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using node_test::ProbeNode;
using ondrel::Key;
using ondrel::KeyboardEvent;
using ondrel::MouseButton;
using ondrel::MouseButtonEvent;
using ondrel::Node;
using ondrel::Point;

// Records the node events it hears; claims presses, releases and keys when asked to.
class InputLog {
public:
    // Connects all five button events together. Mouse down and mouse up carry no handled flag, so
    // only press and the two releases can be claimed.
    void ListenToButtons(Node& node) {
        node.GetOnMouseDown().Connect(this, &InputLog::MouseDown);
        node.GetOnMouseUp().Connect(this, &InputLog::MouseUp);
        node.GetOnPress().Connect(this, &InputLog::Press);
        node.GetOnRelease().Connect(this, &InputLog::Release);
        node.GetOnReleaseOutside().Connect(this, &InputLog::ReleaseOutside);
    }
    void ListenToMoves(Node& node) { node.GetOnMouseMove().Connect(this, &InputLog::Move); }
    void ListenToRolls(Node& node) {
        node.GetOnRollOver().Connect(this, &InputLog::RollOver);
        node.GetOnRollOut().Connect(this, &InputLog::RollOut);
    }
    void ListenToKeys(Node& node) {
        node.GetOnKeyDown().Connect(this, &InputLog::KeyDown);
        node.GetOnKeyUp().Connect(this, &InputLog::KeyUp);
    }

    std::vector<std::string> log;
    // Read each time an event arrives, so a test can change it between inputs without connecting
    // again.
    bool claim = false;

private:
    void MouseDown(tarnwell::SwigScriptObject /*node*/) { log.push_back("mouse down"); }
    void MouseUp(tarnwell::SwigScriptObject /*node*/) { log.push_back("mouse up"); }
    void Move(tarnwell::SwigScriptObject /*node*/) { log.push_back("move"); }
    void RollOver(tarnwell::SwigScriptObject /*node*/) { log.push_back("roll over"); }
    void RollOut(tarnwell::SwigScriptObject /*node*/) { log.push_back("roll out"); }
    using Flag = ondrel::Node::HandledFlag;
    void Press(tarnwell::SwigScriptObject /*node*/, Flag* handled) { Claimed("press", handled); }
    void Release(tarnwell::SwigScriptObject /*node*/, Flag* handled) { Claimed("release", handled); }
    void ReleaseOutside(tarnwell::SwigScriptObject /*node*/, Flag* handled) { Claimed("release outside", handled); }
    void KeyDown(tarnwell::SwigScriptObject /*node*/, tarnwell::firing_ref<Key> key, Flag* handled) {
        Claimed("key down " + std::to_string(key->code), handled);
    }
    void KeyUp(tarnwell::SwigScriptObject /*node*/, tarnwell::firing_ref<Key> key, Flag* handled) {
        Claimed("key up " + std::to_string(key->code), handled);
    }
    // Logs first and then sets the flag, so an event shows up in the log whether or not it is
    // claimed. With claim false the flag is explicitly set to false.
    void Claimed(const std::string& what, Flag* handled) {
        log.push_back(what);
        handled->Set(nullptr, claim);
    }
};

using Log = std::vector<std::string>;

TEST(NodeInput, WhichListenersMakeANodeTakePointerAndSwipeInput) {
    struct Case {
        const char* listener;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*connect)(Node&, InputLog&);
        bool mouse;
        bool swipe;
    };
    // Button listeners bring both kinds of input, move and roll listeners only the mouse, and key
    // listeners neither.
    const Case cases[] = {
        {"none", [](Node&, InputLog&) {}, false, false},
        {"moves", [](Node& n, InputLog& l) { l.ListenToMoves(n); }, true, false},
        {"rolls", [](Node& n, InputLog& l) { l.ListenToRolls(n); }, true, false},
        {"buttons", [](Node& n, InputLog& l) { l.ListenToButtons(n); }, true, true},
        {"keys", [](Node& n, InputLog& l) { l.ListenToKeys(n); }, false, false},
    };
    for (const Case& c : cases) {
        ProbeNode node;
        InputLog log;
        c.connect(node, log);
        EXPECT_EQ(node.HandlesMouse(), c.mouse) << c.listener;
        EXPECT_EQ(node.HandlesSwipe(), c.swipe) << c.listener;
    }
}

TEST(NodeInput, WithoutACameraNothingHitsButRawPointerEventsStillFire) {
    ProbeNode node;
    InputLog log;
    log.ListenToButtons(node);
    log.ListenToMoves(node);
    log.ListenToRolls(node);
    // Claiming is switched on, yet the calls below answer false: the handlers that could claim
    // never run.
    log.claim = true;

    EXPECT_FALSE(node.ProcessMouseButton(MouseButtonEvent::Down, MouseButton::Left, Point{5, 5}));
    node.ProcessMouseMove(MouseButton::Left, Point{6, 6});
    EXPECT_FALSE(node.ProcessMouseButton(MouseButtonEvent::Up, MouseButton::Left, Point{6, 6}));
    // The double click adds nothing to the log, and neither do the roll listeners, since nothing
    // was hit.
    EXPECT_FALSE(node.ProcessMouseButton(MouseButtonEvent::DoubleClick, MouseButton::Left, Point{6, 6}));
    // No press began, so neither release fires.
    EXPECT_EQ(log.log, (Log{"mouse down", "move", "mouse up"}));
}

TEST(NodeInput, ASwipeEndsWithMouseUpOnly) {
    ProbeNode node;
    InputLog log;
    log.ListenToButtons(node);
    Key key;
    // No press came before, so the swipe fires mouse up without a release and is not claimed.
    EXPECT_FALSE(node.ProcessSwipeComplete(key, Point{}));
    EXPECT_EQ(log.log, (Log{"mouse up"}));
}

TEST(NodeInput, KeysGoToTheListenersThenUpTheTree) {
    // On the heap because the parent destroys the children still attached to it.
    auto* child = new ProbeNode;
    ondrel::Group parent;
    ASSERT_TRUE(parent.Attach(child));
    InputLog childLog;
    InputLog parentLog;
    childLog.ListenToKeys(*child);
    parentLog.ListenToKeys(parent);

    Key key;
    key.code = 13;
    // Nobody claims the key, so the child hears it first, then the parent, and the answer is
    // false.
    EXPECT_FALSE(child->ProcessKey(KeyboardEvent::Down, key));
    EXPECT_EQ(childLog.log, (Log{"key down 13"}));
    EXPECT_EQ(parentLog.log, (Log{"key down 13"}));

    // Only the parent claims now, so the true answer has come back up through the child's call.
    parentLog.claim = true;
    EXPECT_TRUE(child->ProcessKey(KeyboardEvent::Up, key));
    // A claim by the child ends the journey there; the cleared parent log has to stay empty.
    childLog.claim = true;
    parentLog.log.clear();
    EXPECT_TRUE(child->ProcessKey(KeyboardEvent::Down, key));
    EXPECT_TRUE(parentLog.log.empty());
}

class NodeFocus : public node_test::NodeTest {
protected:
    void SetUp() override {
        node_test::NodeTest::SetUp();
        ondrel::ObjectContext context;
        context.names = names;
        // The root gets its context before anything is attached, so that nodes attached later find
        // the namespace through it.
        root.OnAttached(context);
        for (ondrel::Asset* node : std::initializer_list<ondrel::Asset*>{west, plain}) {
            ASSERT_TRUE(root.Attach(node));
        }
    }
    boost::intrusive_ptr<testkit::NamespaceDouble> names{new testkit::NamespaceDouble};
    ondrel::Group root;
    // West and plain are attached in SetUp and are destroyed by the root. East is a plain member,
    // so each case that attaches it must detach it again before the fixture goes away.
    ProbeNode* west = new ProbeNode;
    ondrel::Behavior* plain = new ondrel::Behavior;
    ProbeNode east;
};

TEST_F(NodeFocus, NeighbourNamesFindSceneGraphObjectsOnly) {
    names->entries[u"west"] = west;
    names->entries[u"plain"] = plain;
    ASSERT_TRUE(root.Attach(&east));
    east.SetFocusLeftName(u"west");
    east.SetFocusRightName(u"plain");
    east.SetFocusUpName(u"nobody");
    EXPECT_EQ(east.GetLeftFocus(), west);
    // The name "plain" does resolve, but to a Behavior, which is not a scene graph object and so
    // cannot be a neighbour. "nobody" has no entry, and the down name was never set.
    EXPECT_EQ(east.GetRightFocus(), nullptr);
    EXPECT_EQ(east.GetUpFocus(), nullptr);
    EXPECT_EQ(east.GetDownFocus(), nullptr);
    ASSERT_TRUE(root.Detach(&east));
    // Detached: no namespace, no neighbours.
    EXPECT_EQ(east.GetLeftFocus(), nullptr);
}

TEST_F(NodeFocus, AFocusableVisibleNodeAcceptsTheFocusAndArrowNavigationSkipsOthers) {
    names->entries[u"west"] = west;
    ASSERT_TRUE(root.Attach(&east));
    east.SetFocusLeftName(u"west");
    // Nodes are not focusable until told so, even when visible.
    EXPECT_FALSE(west->AcceptsFocus());
    west->SetFocusable(true);
    EXPECT_TRUE(west->AcceptsFocus());
    EXPECT_EQ(east.FindFocusLeft(), west);
    // West itself is not changed: hiding an ancestor is enough to make it refuse the focus, and
    // the search from east then finds nothing.
    root.SetVisible(false);
    EXPECT_FALSE(west->AcceptsFocus());
    EXPECT_EQ(east.FindFocusLeft(), nullptr);

    // An arrow key with no neighbour to take the focus goes up the tree; up events never navigate.
    InputLog rootLog;
    rootLog.ListenToKeys(root);
    Key left;
    left.code = ondrel::kKeyLeft;
    // East has no key listener of its own, so both events reach the root's log, where kKeyLeft
    // shows as 37.
    EXPECT_FALSE(east.ProcessKey(KeyboardEvent::Down, left));
    EXPECT_FALSE(east.ProcessKey(KeyboardEvent::Up, left));
    EXPECT_EQ(rootLog.log, (Log{"key down 37", "key up 37"}));
    ASSERT_TRUE(root.Detach(&east));
}

TEST_F(NodeFocus, DetachingDropsTheInputListeners) {
    ASSERT_TRUE(root.Attach(&east));
    InputLog log;
    log.ListenToButtons(east);
    log.ListenToKeys(east);
    // Checked before the detach, so that the false answers afterwards can only come from
    // detaching.
    ASSERT_TRUE(east.HandlesMouse());
    ASSERT_TRUE(root.Detach(&east));
    EXPECT_FALSE(east.HandlesMouse());
    EXPECT_FALSE(east.HandlesSwipe());
    Key key;
    // Sends a real key as well, since HandlesMouse and HandlesSwipe say nothing about key
    // listeners.
    EXPECT_FALSE(east.ProcessKey(KeyboardEvent::Down, key));
    EXPECT_TRUE(log.log.empty());
}

TEST(NodeChildren, MovesChildrenToEitherEnd) {
    ondrel::Group parent;
    Node* a = new Node;
    Node* b = new Node;
    Node* c = new Node;
    for (Node* child : {a, b, c}) {
        ASSERT_TRUE(parent.Attach(child));
    }
    // Never attached to the parent, so moving it must be refused.
    Node stranger;
    struct Case {
        bool toEnd;
        Node* node;
        bool moved;
        std::vector<Node*> order;
    };
    // The rows build on each other, starting from a, b, c. Moving a to the end gives b, c, a;
    // doing it again changes nothing but still counts as moved. The null and the stranger are
    // refused and leave c, a, b as it was.
    const Case cases[] = {
        {true, a, true, {b, c, a}},      {true, a, true, {b, c, a}},   {false, a, true, {a, b, c}},
        {false, c, true, {c, a, b}},     {true, nullptr, false, {c, a, b}}, {false, &stranger, false, {c, a, b}},
    };
    for (const Case& x : cases) {
        EXPECT_EQ(x.toEnd ? parent.MoveAssetToEnd(x.node) : parent.MoveAssetToBeginning(x.node), x.moved);
        EXPECT_EQ(*parent.GetChildren(), x.order);
    }
    // Moving reorders the children without adding or losing entries in the list given to scripts.
    EXPECT_EQ(parent.GetLuaNodes().size(), 3u);
}

TEST(NodeTypes, GroupsAndNodesNameTheirClasses) {
    ondrel::Group group;
    // TypeOf also accepts the names of base classes, while GetTypeName gives only the object's own
    // class.
    EXPECT_TRUE(group.TypeOf(u"Node"));
    EXPECT_TRUE(group.TypeOf(u"SceneGraphObject"));
    EXPECT_TRUE(group.TypeOf(u"Group"));
    EXPECT_EQ(std::u16string(group.GetTypeName()), u"Group");
    Node node;
    EXPECT_FALSE(node.TypeOf(u"Group"));
    EXPECT_EQ(std::u16string(Node::GetType()), u"Node");
    // A fresh node counts as visible and opaque until its first update.
    EXPECT_TRUE(node.GetEffectiveVisible());
    // Opacity is in 16.16 fixed point: 100 is stored as 100 * 65536 = 6553600.
    EXPECT_EQ(node.GetRenderOpacity(), 100 * 65536);
}

}  // namespace
