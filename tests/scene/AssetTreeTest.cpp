/*
 * Checks the asset tree: property defaults and loading, attaching and detaching, search by name,
 * namespace registration and visibility. Most tests build a small tree of TestNodes and compare
 * return values, parent links and Children(); some also read the log of notices. A context given
 * to a node passes down to its children, and that is what puts named assets into the namespace.
 */
#include "SceneTestKit.h"

#include "kit/EngineDoubles.h"

#include "ondrel/Asset.h"
#include "ondrel/Behavior.h"
#include "ondrel/NameHash.h"

#include <boost/intrusive_ptr.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace {

using scene_test::Log;
using scene_test::TestNode;

// The log outlives the nodes, which are locals of the test bodies and write to it through its
// address.
class AssetTree : public scene_test::SceneTest {
protected:
    Log log;
};

TEST_F(AssetTree, DefaultsComeFromTheProperties) {
    // Read first without any document, so these values are the properties' own defaults.
    ondrel::Asset asset;
    EXPECT_TRUE(asset.GetVisible());
    EXPECT_EQ(asset.GetInFrame(), 1);
    EXPECT_EQ(asset.GetDuration(), 40);
    EXPECT_EQ(asset.GetInstanceName().length(), 0);
    EXPECT_EQ(asset.GetMouseX(), 0);
    EXPECT_EQ(asset.GetParent(), nullptr);

    testkit::DocumentBuilder builder;
    testkit::DocumentNode& object = builder.Node(u"Object");
    object.Property(u"Instance Name").String(u"Value", u"title");
    object.Property(u"Visible").Bool(u"Value", false);
    object.Property(u"In Frame").Int(u"Value", 5);
    // A Duration of 0 must replace the default of 40 and not be taken for a missing value.
    object.Property(u"Duration").Int(u"Value", 0);
    ondrel::DeserializerNodePtr node = Node(builder, u"Object");
    ASSERT_TRUE(asset.Load(node, nullptr));
    EXPECT_TRUE(asset.GetInstanceName() == u"title");
    EXPECT_FALSE(asset.GetVisible());
    EXPECT_EQ(asset.GetInFrame(), 5);
    EXPECT_EQ(asset.GetDuration(), 0);
}

TEST_F(AssetTree, AttachGivesTheWholeSubtreeItsContextParentFirst) {
    TestNode root("root", &log);
    auto* child = new TestNode("child", &log);
    auto* grandchild = new TestNode("grandchild", &log);
    ASSERT_TRUE(child->Attach(grandchild));  // attached to an unattached parent: empty context
    // Drops the notice from attaching the grandchild, so the log below covers only the attach
    // under root.
    log.clear();

    boost::intrusive_ptr<testkit::NamespaceDouble> names(new testkit::NamespaceDouble);
    ondrel::ObjectContext context;
    context.names = names;
    ASSERT_TRUE(root.OnAttached(context));
    ASSERT_TRUE(root.Attach(child));

    // The context goes down first, child before grandchild; root hears of its new child only when
    // the whole subtree is attached.
    EXPECT_EQ(log, (Log{"root attached", "child attached", "grandchild attached", "root child attached"}));
    EXPECT_EQ(child->GetParent(), &root);
    EXPECT_EQ(grandchild->GetParent(), child);
    EXPECT_EQ(grandchild->GetNamespace(), names.get());
    EXPECT_EQ(root.Children(), std::vector<TestNode*>{child});
}

TEST_F(AssetTree, AttachFailsForChildrenNoListTakes) {
    TestNode root("root", &log);
    ondrel::Asset plain;  // neither a behaviour nor a node
    EXPECT_FALSE(root.Attach(&plain));
    EXPECT_FALSE(root.Attach(nullptr));
    // Both children were turned down before any attach notice was sent.
    EXPECT_TRUE(log.empty());

    // A refused attach leaves the child in the list, as the caller asked.
    auto* refusing = new TestNode("refusing", &log);
    // OnAttached will report failure, so Attach returns false although the child is already
    // listed. Root's own "child attached" notice is then left out.
    refusing->refuseAttach = true;
    EXPECT_FALSE(root.Attach(refusing));
    EXPECT_EQ(root.Children().size(), 1u);
    EXPECT_EQ(log, (Log{"refusing attached"}));
}

TEST_F(AssetTree, AttachBeforeAndAfterPlaceTheChildBesideAnother) {
    TestNode root("root", nullptr);
    auto* a = new TestNode("a", nullptr);
    auto* b = new TestNode("b", nullptr);
    auto* c = new TestNode("c", nullptr);
    // With b in place, a goes ahead of it and c behind it, which gives a, b, c.
    ASSERT_TRUE(root.Attach(b));
    ASSERT_TRUE(root.AttachBefore(a, b));
    ASSERT_TRUE(root.AttachAfter(c, b));
    EXPECT_EQ(root.Children(), (std::vector<TestNode*>{a, b, c}));
    EXPECT_EQ(a->GetParent(), &root);

    TestNode stranger("stranger", nullptr);
    ondrel::Behavior behaviour;
    // May live on the stack, because each call that names it is expected to fail and leave the
    // list at three children.
    TestNode loose("loose", nullptr);
    EXPECT_FALSE(root.AttachBefore(&loose, &stranger));   // not in the list
    EXPECT_FALSE(root.AttachAfter(&loose, nullptr));
    EXPECT_FALSE(root.AttachBefore(&loose, &behaviour));  // no list takes both
    EXPECT_EQ(root.Children().size(), 3u);
}

TEST_F(AssetTree, AnAssetWithAParentOrItselfIsNotAttached) {
    TestNode root("root", nullptr);
    TestNode other("other", nullptr);
    auto* child = new TestNode("child", nullptr);
    auto* sibling = new TestNode("sibling", nullptr);
    ASSERT_TRUE(root.Attach(child));
    ASSERT_TRUE(root.Attach(sibling));

    // A child that has a parent is refused by another parent and also by its own. AttachBefore and
    // AttachAfter therefore cannot move a child within its list; it has to be detached first.
    EXPECT_FALSE(other.Attach(child));
    EXPECT_FALSE(root.Attach(child));
    EXPECT_FALSE(root.AttachBefore(child, sibling));
    EXPECT_FALSE(root.AttachAfter(child, sibling));
    // Accepting itself would make the node its own ancestor, and walks up or down the tree would
    // not end.
    EXPECT_FALSE(root.Attach(&root));
    EXPECT_EQ(child->GetParent(), &root);
    EXPECT_TRUE(other.Children().empty());
    EXPECT_EQ(root.Children(), (std::vector<TestNode*>{child, sibling}));

    // Once detached it may join another parent.
    ASSERT_TRUE(root.Detach(child));
    EXPECT_TRUE(other.Attach(child));
    EXPECT_EQ(child->GetParent(), &other);
}

TEST_F(AssetTree, DetachRemovesWithoutDeletingOrTellingTheParent) {
    TestNode root("root", &log);
    // The unique_ptr keeps ownership throughout, so the child must be detached before it goes out
    // of scope.
    auto child = std::make_unique<TestNode>("child", &log);
    ASSERT_TRUE(root.Attach(child.get()));
    log.clear();

    EXPECT_TRUE(root.Detach(child.get()));
    // Only the child is told; an entry from root would make this comparison fail.
    EXPECT_EQ(log, (Log{"child detached"}));
    EXPECT_TRUE(root.Children().empty());
    EXPECT_EQ(child->GetParent(), nullptr);

    log.clear();
    // The child no longer has a place in the list, so a second detach returns false and sends no
    // notice.
    EXPECT_FALSE(root.Detach(child.get()));
    EXPECT_FALSE(root.Detach(nullptr));
    EXPECT_TRUE(log.empty());
}

// Two assets share the name "target", so the result shows which list is searched first. The search
// begins with the asset it is called on, goes down into children, and tells "deep" from "Deep".
TEST_F(AssetTree, FindFirstSearchesDepthFirstBehavioursBeforeNodes) {
    TestNode root("root", nullptr);
    Name(root, u"root");
    auto* node = new TestNode("node", nullptr);
    Name(*node, u"target");
    auto* deep = new TestNode("deep", nullptr);
    Name(*deep, u"deep");
    ASSERT_TRUE(node->Attach(deep));
    ASSERT_TRUE(root.Attach(node));
    auto* behaviour = new ondrel::Behavior;  // attached after the node, found before it
    Name(*behaviour, u"target");
    ASSERT_TRUE(root.Attach(behaviour));

    const struct {
        const char16_t* name;
        ondrel::Asset* expected;
    } cases[] = {
        {u"root", &root}, {u"target", behaviour}, {u"deep", deep}, {u"Deep", nullptr}, {u"", nullptr},
    };
    for (const auto& check : cases) {
        // Reset for each case, so a pointer from an earlier hit cannot pass for the result of a
        // miss.
        ondrel::Asset* found = nullptr;
        EXPECT_EQ(root.FindFirst(Bstrlib::BString(check.name), found), check.expected != nullptr);
        EXPECT_EQ(found, check.expected);
    }
}

TEST_F(AssetTree, OnlyNamedAssetsRegisterInTheNamespaceWhileAttached) {
    boost::intrusive_ptr<testkit::NamespaceDouble> names(new testkit::NamespaceDouble);
    ondrel::ObjectContext context;
    context.names = names;
    TestNode root("root", nullptr);
    auto* named = new TestNode("named", nullptr);
    Name(*named, u"button");
    auto* unnamed = new TestNode("unnamed", nullptr);
    // Root has no context yet, so attaching registers nothing; the single Add comes from
    // root.OnAttached below.
    ASSERT_TRUE(root.Attach(named));
    ASSERT_TRUE(root.Attach(unnamed));

    ASSERT_TRUE(root.OnAttached(context));
    // One call for two children: the unnamed one never reaches the namespace.
    EXPECT_EQ(names->calls, std::vector<std::u16string>{u"Add button"});
    ondrel::Asset* found = nullptr;
    EXPECT_TRUE(names->Find(u"button", found));
    EXPECT_EQ(found, named);

    // Detaching root passes down to its children: the named one removes its entry and lets go of
    // the namespace.
    ASSERT_TRUE(root.OnDetached());
    EXPECT_EQ(names->calls, (std::vector<std::u16string>{u"Add button", u"Remove button"}));
    EXPECT_TRUE(names->entries.empty());
    EXPECT_EQ(named->GetNamespace(), nullptr);
}

// The answer is worked out at the time of the call from the asset and its ancestors, so a change
// shows without an update in between.
TEST_F(AssetTree, ImmediateVisibilityNeedsEveryAncestorVisible) {
    TestNode root("root", nullptr);
    auto* middle = new TestNode("middle", nullptr);
    auto* leaf = new TestNode("leaf", nullptr);
    ASSERT_TRUE(middle->Attach(leaf));
    ASSERT_TRUE(root.Attach(middle));
    EXPECT_TRUE(leaf->CalculateImmediateVisibility());

    root.SetVisible(false);  // before any update
    EXPECT_FALSE(leaf->CalculateImmediateVisibility());
    EXPECT_FALSE(root.CalculateImmediateVisibility());
    root.SetVisible(true);
    // Hiding the leaf affects the leaf alone, since visibility is looked up towards the root and
    // not downwards.
    leaf->SetVisible(false);
    EXPECT_FALSE(leaf->CalculateImmediateVisibility());
    EXPECT_TRUE(middle->CalculateImmediateVisibility());
}

TEST_F(AssetTree, LoadingChildrenStopsAtAnObjectWithoutType) {
    // An unknown type is skipped and loading still succeeds; only an object with no Type at all
    // makes it fail.
    const struct {
        const char* what;
        bool withObject;
        bool withType;
        bool expected;
    } cases[] = {
        {"children without objects", false, false, true},
        {"object of a type nobody makes", true, true, true},
        {"object without type", true, false, false},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.what);
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& children = builder.Node(u"Object").Child(u"Children");
        if (check.withObject) {
            testkit::DocumentNode& object = children.Child(u"Object");
            if (check.withType) {
                object.String(u"Type", u"Group");
            }
        }
        // A new root for each case, so that the empty child list checked below owes nothing to an
        // earlier load.
        TestNode root("root", &log);
        ondrel::DeserializerNodePtr node = Node(builder, u"Object");
        // Without a movie there is no platform: no object is created.
        EXPECT_EQ(root.Load(node, nullptr), check.expected);
        EXPECT_TRUE(root.Children().empty());

        ondrel::Asset* created = nullptr;
        ondrel::DeserializerNodePtr childrenNode;
        ondrel::DeserializerNodePtr object;
        // Children are looked up by the hash of their name. The case without an object stops at
        // the first operand and does not reach the direct load.
        if (check.withObject && node->GetChild(ondrel::NameHash(u"Children"), childrenNode) &&
            childrenNode->GetChild(ondrel::NameHash(u"Object"), object)) {
            // The static Load follows the same rule for a single object: with a type it returns
            // true even though nothing was created, so callers have to check the pointer as well.
            EXPECT_EQ(ondrel::Asset::Load(object, nullptr, &created), check.withType);
            EXPECT_EQ(created, nullptr);
        }
    }
}

}  // namespace
