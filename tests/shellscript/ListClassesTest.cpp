// The core module's lists as page scripts use them: generators over a simple dialog's items and over XML nodes
// realise items in a list view, an XML-node collection's items stay reachable however it grows, and a generator
// belongs to its script handle until a list view takes it.

#include "ListsMovie.h"

#include "kit/ShellFixture.h"

#include "Parvel/DialogItem.h"
#include "Parvel/SimpleCollection.h"
#include "tarnwell/URL.h"
#include "tarnwell/XmlDocument.h"

#include <boost/intrusive_ptr.hpp>

#include <gtest/gtest.h>

namespace shellscript {
namespace {

using tarnwell::XmlNode;

// A list of three XML nodes <first/>, <second/> and <third/>, handed to the script as `first`, `second` and
// `third`; a simple dialog's item tree whose root has three children, as `dialogItems` (the root's children
// collection, as the dialog manager hands it out).
class ListClassesTest : public ListsMovie {
protected:
    // The nodes and the dialog items are made after the movie is open, because handing them over
    // as globals needs its script state.
    void SetUp() override {
        ListsMovie::SetUp();
        testkit::WriteUtf16File(u"\\nodes.xml", "<rows><first/><second/><third/></rows>");
        // The document's GetChild already gives <first/>, not <rows>, so the loop only has to step
        // from sibling to sibling.
        XmlNode node = tarnwell::XmlDocument::Create(tarnwell::URL(u"\\nodes.xml")).GetChild();
        for (const char* name : {"first", "second", "third"}) {
            ASSERT_TRUE(node.IsValid()) << name;
            // The script gets a copy of the node that its handle owns and deletes, so `node` can
            // move on to the next sibling without changing the global.
            OwnedGlobal(name, new XmlNode(node));
            node = node.GetNextSibling();
        }
        for (const char16_t* name : {u"open", u"save", u"close"}) {
            dialogRoot_.CreateChild(Bstrlib::BString(name));
        }
        // This handle is borrowed: the collection stays the property of `dialogRoot_`, and
        // collecting the handle releases nothing.
        Global("dialogItems", dialogRoot_.GetChildren());
    }

    void TearDown() override {
        // The view gives up its generator and layout while the script state is still open. A
        // generator can hold connected Lua functions, and these have to go before the state is
        // closed.
        ASSERT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil) collectgarbage()"), "");
        ListsMovie::TearDown();
    }

private:
    // As a member of the fixture it is destroyed after TearDown, so it outlives the script state
    // with its borrowed `dialogItems` handle and the generators that read the collection.
    Parvel::DialogItem dialogRoot_;
};

TEST_F(ListClassesTest, ADialogItemGeneratorRealisesTheItemsOfASimpleDialog) {
    // Setting the generator and the layout only prepares the view; the two update passes of
    // step(2) realise the rows and fire ItemCreated. Indexes start at 0, so with three records 2
    // is the last, and 3 or -1 gives nil instead of an error. swig_equals shows that the
    // collection and the generator hand out the same native record, not copies of it.
    EXPECT_EQ(Run(R"(
        local g = LibraryGeneratorDialogItem(dialogItems, movie, "home", 3)
        eq(swig_type(g), "ondrel::LibraryGenerator< Parvel::DialogItem > *")
        local created = {}
        g.ItemCreated:connect(function(item, listItem)
            created[#created + 1] = dialogItemName(item)
            eq(swig_type(listItem), "ondrel::IListItem *", "the list item")
        end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(table.concat(created, ","), "open,save,close", "realised in order with their records")
        eq(g:GetCount(), 3)
        eq(dialogItemName(g:GetData(1)), "save")
        eq(dialogItemName(g:GetDataForItem(g:GetItem(2))), "close")
        eq(g:GetData(3), nil, "past the records")
        local items = g.Collection
        eq(swig_type(items), "ICollection< Parvel::DialogItem > *")
        eq(dialogItemName(items:GetItem(0)), "open")
        eq(swig_equals(items:GetItem(1), g:GetData(1)), true, "the collection's own record")
        eq(items:GetItem(3), nil, "out of range")
        eq(items:GetItem(-1), nil, "out of range")
    )"),
              "");
}

// The constructors are not overloaded: missing arguments read as null, empty text or 0, and a generator without
// a movie or a component still runs (its items have no character).
TEST_F(ListClassesTest, MissingConstructorArgumentsReadAsNullEmptyOrZero) {
    // `bare` has no collection at all and counts 0 records. `g` has one but lacks the movie,
    // library name and component id, and still fires ItemCreated once for each of the three
    // records.
    EXPECT_EQ(Run(R"(
        local bare = LibraryGeneratorDialogItem()
        eq(bare:GetCount(), 0)
        eq(bare.Collection, nil)
        local g = LibraryGeneratorDialogItem(dialogItems)
        local created = 0
        g.ItemCreated:connect(function() created = created + 1 end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(created, 3)
    )"),
              "");
    // Null is accepted for the collection, but an object of another type is not: it raises on the
    // constructor's first argument.
    EXPECT_EQ(Run("LibraryGeneratorXmlNode(first)"), "Invalid argument 1") << "a node is no collection";
}

TEST_F(ListClassesTest, ItemCreatedHandlersGetTheirContextFirst) {
    // The generator starts with a null collection and gets its nodes through the attribute, before
    // the view takes it. The "ctx" given to connect moves the node and the list item to second and
    // third place in the handler.
    EXPECT_EQ(Run(R"(
        local g = LibraryGeneratorXmlNode(nil, movie, "home", 3)
        local nodes = SimpleCollectionXmlNode()
        nodes:AddItem(first)
        nodes:AddItem(second)
        g.Collection = nodes
        local calls = {}
        g.ItemCreated:connect(function(context, node, listItem)
            calls[#calls + 1] = context .. ":" .. nodeName(node) .. ":" .. swig_type(listItem)
        end, "ctx")
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(table.concat(calls, ","), "ctx:first:ondrel::IListItem *,ctx:second:ondrel::IListItem *")
    )"),
              "");
}

TEST_F(ListClassesTest, AnXmlNodeGeneratorRealisesItemsAndHandlersMayKeepTheirNodes) {
    // `kept` is a global on purpose, as the second chunk has to find it. `nodes` and `g` are
    // locals that end with this chunk, so once the view lets the generator go, the collector can
    // also take the collection.
    EXPECT_EQ(Run(R"(
        local nodes = SimpleCollectionXmlNode()
        for _, node in ipairs({first, second, third}) do nodes:AddItem(node) end
        eq(nodes:GetCount(), 3)
        local g = LibraryGeneratorXmlNode(nodes, movie, "home", 3)
        kept = {}
        g.ItemCreated:connect(function(node) kept[#kept + 1] = node end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(#kept, 3)
        eq(swig_type(kept[1]), "tarnwell::XmlNode *")
        eq(nodeName(g:GetData(2)), "third")
        eq(nodeName(g:GetDataForItem(g:GetItem(0))), "first")
    )"),
              "");
    // The nodes the handler kept are its own: they outlive the firing and the generator.
    EXPECT_EQ(Run(R"(
        list:SetGenerator(nil)
        collectgarbage()
        eq(nodeName(kept[1]) .. nodeName(kept[2]) .. nodeName(kept[3]), "firstsecondthird")
    )"),
              "");
}

TEST_F(ListClassesTest, AddingToACollectionThatAViewShowsAddsNoRow) {
    // AddItem stores the node without firing ItemsAdded, so nothing tells the view to look again.
    // After three more passes the count is 3, yet only the two rows from the first realisation
    // exist and g:GetItem(2) is nil.
    EXPECT_EQ(Run(R"(
        local nodes = SimpleCollectionXmlNode()
        nodes:AddItem(first)
        nodes:AddItem(second)
        local g = LibraryGeneratorXmlNode(nodes, movie, "home", 3)
        local created = 0
        g.ItemCreated:connect(function() created = created + 1 end)
        local added = 0
        nodes.ItemsAdded:connect(function() added = added + 1 end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(created, 2)
        nodes:AddItem(third)
        step(3)
        eq(nodes:GetCount(), 3, "the collection has it")
        eq(added, 0, "no change event")
        eq(created, 2, "no new row")
        eq(g:GetItem(2), nil, "nothing realised for it")
    )"),
              "");
}

TEST_F(ListClassesTest, AKeptItemHandleStaysValidWhileTheCollectionGrows) {
    // The handle points into the collection, so growing by 2000 items must not move the first one;
    // otherwise `kept` would point at freed storage. With 2001 items the last index is 2000. The
    // handle also keeps the collection alive once `nodes` is gone.
    EXPECT_EQ(Run(R"(
        local nodes = SimpleCollectionXmlNode()
        nodes:AddItem(first)
        local kept = nodes:GetItem(0)
        for i = 1, 2000 do nodes:AddItem(second) end
        eq(nodes:GetCount(), 2001)
        eq(nodeName(kept), "first", "after the storage grew")
        eq(nodeName(nodes:GetItem(2000)), "second")
        eq(nodes:GetItem(2001), nil, "out of range")
        eq(nodes:GetItem(-1), nil, "out of range")
        nodes = nil
        collectgarbage()
        eq(nodeName(kept), "first", "the item handle keeps the collection")
    )"),
              "");
    // An item may not be null. The error names argument 2 because the collection before the colon
    // counts as argument 1.
    EXPECT_EQ(Run("local nodes = SimpleCollectionXmlNode() nodes:AddItem(nil)"), "Invalid argument 2");
}

// The generator's hold on its collection shows who owns the generator: it is released when the generator is
// deleted.
TEST_F(ListClassesTest, AGeneratorIsTheScriptsUntilAListViewTakesIt) {
    // The reference count is traced through the test: 1 for this pointer, 2 while a generator
    // exists, and back to 1 when that generator is deleted.
    boost::intrusive_ptr<Parvel::SimpleCollection<XmlNode>> nodes(new Parvel::SimpleCollection<XmlNode>());
    nodes->AddItem(XmlNode());
    // The global is typed as the ICollection interface that the generator's constructor takes. It
    // is a borrowed handle, so it adds nothing to the count.
    Global("nodes", static_cast<ondrel::ICollection<XmlNode>*>(nodes.get()));

    ASSERT_EQ(Run("made = LibraryGeneratorXmlNode(nodes, movie, 'home', 3)"), "");
    EXPECT_EQ(nodes->GetReferenceCount(), 2) << "ours and the generator's";
    ASSERT_EQ(Run("made = nil collectgarbage()"), "");
    EXPECT_EQ(nodes->GetReferenceCount(), 1) << "collecting the handle deleted the generator";

    ASSERT_EQ(Run(R"(
        made = LibraryGeneratorXmlNode(nodes, movie, 'home', 3)
        list:SetGenerator(made)
        list:SetLayout(rows())
        collectgarbage()
    )"),
              "");
    EXPECT_EQ(nodes->GetReferenceCount(), 2) << "the view owns the generator";
    // Collecting `made` no longer deletes the generator, since ownership went to the view with
    // SetGenerator. GetGenerator returns a handle of the concrete class, so the script can still
    // call GetCount and GetData on it.
    EXPECT_EQ(Run(R"(
        made = nil
        collectgarbage()
        local shown = list:GetGenerator()
        eq(swig_type(shown), "ondrel::LibraryGenerator< tarnwell::XmlNode > *", "the generator's own class")
        eq(shown:GetCount(), 1)
        eq(shown:GetData(0) ~= nil, true)
        kept = shown
    )"),
              "");
    EXPECT_EQ(nodes->GetReferenceCount(), 2);
    ASSERT_EQ(Run("list:SetGenerator(nil) collectgarbage()"), "");
    EXPECT_EQ(nodes->GetReferenceCount(), 1) << "the view deleted the generator it let go";
    // `kept` still refers to the generator that the view has just deleted. The call must end in a
    // script error instead of reaching the freed object; the wording of the error is left open.
    EXPECT_NE(Run("kept:GetCount()"), "") << "a handle of the deleted generator raises";
}

TEST_F(ListClassesTest, TheCollectionAttributeHoldsItsOwnReference) {
    boost::intrusive_ptr<Parvel::SimpleCollection<XmlNode>> nodes(new Parvel::SimpleCollection<XmlNode>());
    Global("nodes", static_cast<ondrel::ICollection<XmlNode>*>(nodes.get()));
    ASSERT_EQ(Run(R"(
        g = LibraryGeneratorXmlNode(nil, movie, 'home', 3)
        eq(g.Collection, nil, "made without one")
        eq(g:GetCount(), 0)
        g.Collection = nodes
        read = g:GetCollectionSwig()
        eq(swig_type(read), "ICollection< tarnwell::XmlNode > *")
    )"),
              "");
    // Unlike the borrowed global `nodes`, the handle that GetCollectionSwig returns owns a
    // reference, which is why `read` counts as the third.
    EXPECT_EQ(nodes->GetReferenceCount(), 3) << "ours, the generator's and the handle's";
    // Setting null makes the generator release its reference, taking the count from 3 to 2. Only
    // collecting `read` brings it down to 1.
    ASSERT_EQ(Run("g:SetCollectionSwig(nil) g = nil collectgarbage()"), "");
    EXPECT_EQ(nodes->GetReferenceCount(), 2) << "the generator let go; the handle keeps its own";
    ASSERT_EQ(Run("read = nil collectgarbage()"), "");
    EXPECT_EQ(nodes->GetReferenceCount(), 1);
}

}  // namespace
}  // namespace shellscript
