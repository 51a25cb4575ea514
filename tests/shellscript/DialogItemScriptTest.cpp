// The item tree of a simple dialog as scripts read it: names, translated titles, children collections that are
// only handed on, and leaves without children.

#include "DialogScriptFixture.h"

#include "Parvel/DialogItem.h"

namespace shellscript {
namespace {

using DialogItemScriptTest = DialogScriptFixture;

TEST_F(DialogItemScriptTest, ATreeIsReadFromItsRootDown) {
    ASSERT_EQ(Run("request = dialogs:GetDialog(URL('Menus\\\\Options.dialog'))\n"
                  "root = dialogs:GetDialogTree(request:GetDialog())\n"
                  "children = root:GetChildren()"),
              "");
    EXPECT_EQ(Eval("swig_type(root)"), "Parvel::DialogItem *");
    EXPECT_EQ(Eval("root.Name .. ' ' .. root:GetTitle() .. ' ' .. tostring(root.HasChildren)"), "root All true");
    EXPECT_EQ(Eval("swig_type(children)"), "Parvel::DialogItemCollection *");
    EXPECT_EQ(Eval("tostring(children.GetItem)"), "nil") << "items are read through a generator";
    EXPECT_EQ(Eval("tostring(swig_equals(dialogs:GetDialogTree(request:GetDialog()), root))"), "true");
    EXPECT_TRUE(FailsWith("root.Name = 'other'", "Attempt to set immutable variable: Name"));
}

TEST_F(DialogItemScriptTest, ALeafHasNoChildren) {
    Parvel::DialogRequest& request = dialogs->GetDialog(tarnwell::URL(u"Menus\\Options.dialog"));
    Parvel::DialogItem* leaf = Parvel::DialogManager::GetDialogTree(request.GetDialog()).GetChildren()->GetItem(0);
    ASSERT_NE(leaf, nullptr);
    // As a generator over the root's children hands it to the list's scripts.
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(Parvel::DialogItem::s_pvSwigType), leaf, false}.SetGlobal(
        state, "leaf");
    EXPECT_EQ(Eval("leaf.Name .. ' ' .. tostring(leaf.HasChildren) .. ' ' .. tostring(leaf:GetChildren())"),
              "one false nil");
}

}  // namespace
}  // namespace shellscript
