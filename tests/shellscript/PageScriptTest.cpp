// Pages, page groups and the cursor over a group's pages, as page scripts use them.

#include "NavigationScriptFixture.h"

#include "Parvel/PageGroup.h"
#include "ondrel/Group.h"

#include <cstddef>

namespace shellscript {
namespace {

using Bstrlib::BString;

// Gives every test the globals `group`, the top-level page group, and `page`, the page of the
// current request.
class PageScriptTest : public NavigationScriptFixture {
protected:
    // The base must run first: it publishes `navigation` and shows Top.page, and this script reads
    // both. `page` is therefore Top.page in the tests below.
    void SetUp() override {
        NavigationScriptFixture::SetUp();
        ASSERT_EQ(Run("group = navigation.TopLevelPageGroup\n"
                      "page = navigation.CurrentRequest.Page"),
                  "");
    }
};

// A new cursor stands before the first page, so key and value are nil while the count is already
// 3. First() returns true but does not use up a page: the Next() after it lands on order number 2.
TEST_F(PageScriptTest, TheCursorWalksThePagesByOrderNumberAndStartsOverAfterTheLast) {
    ASSERT_EQ(Run("local pages = group.Pages\n"
                  "walk = {tostring(pages:GetKey()), tostring(pages:GetValue()), tostring(pages:GetCount())}\n"
                  "local function walkOnce()\n"
                  "    walk[#walk + 1] = tostring(pages:First())\n"
                  "    while pages:Next() do walk[#walk + 1] = pages:GetKey() .. '=' .. pages:GetValue().Title end\n"
                  "    walk[#walk + 1] = tostring(pages:GetKey()) .. ',' .. tostring(pages:GetValue())\n"
                  "end\n"
                  "walkOnce()\n"
                  "walk[#walk + 1] = tostring(pages:Next()) .. ' ' .. pages:GetKey()\n"
                  "walkOnce()"),
              "");
    // Each walk gives 2, 5, 7, although the configuration lists the pages as 7, 5, 2. Once Next()
    // has returned false the cursor stands on nothing again, and one more Next() starts over at 2.
    // The second walk is still complete because First() rewinds from there.
    EXPECT_EQ(Eval("table.concat(walk, ' ')"),
              "nil nil 3 true 2=Top 5=Right 7=Left nil,nil true 2 true 2=Top 5=Right 7=Left nil,nil");
}

// Without pages First() itself returns false, and a repeated Next() does not wrap round to
// anything.
TEST_F(PageScriptTest, TheCursorOverAGroupWithoutPagesNeverStandsOnAPage) {
    Parvel::PageGroup empty;
    Publish("empty", &empty);
    EXPECT_EQ(Eval("(function(pages)\n"
                   "    return table.concat({tostring(pages:First()), tostring(pages:Next()), tostring(pages:Next()),\n"
                   "        tostring(pages:GetKey()), tostring(pages:GetValue()), pages:GetCount()}, ' ')\n"
                   "end)(empty.Pages)"),
              "false false false nil nil 0");
    // The group lives on this function's stack and its handle is borrowed, so the global is
    // dropped and collected while the group still exists.
    ASSERT_EQ(Run("empty = nil\ncollectgarbage()"), "");
}

// The attribute and the method each make a new cursor. One step takes `first` to order number 2
// and two steps take `second` to 5; a shared position would give both the same key.
TEST_F(PageScriptTest, EachCursorHoldsOneReferenceUntilItsHandleIsCollected) {
    ASSERT_EQ(Run("first, second = group.Pages, group:GetOrderedPages()"), "");
    EXPECT_EQ(Outcome("rawequal(first, second)"), "false");
    ASSERT_EQ(Run("first:Next()\nsecond:Next()\nsecond:Next()"), "");
    EXPECT_EQ(Outcome("first:GetKey() .. ' ' .. second:GetKey()"), "2 5") << "each cursor has its own position";
    // Forces a full collection, so the handles' finalisers run here, while the group is still
    // alive.
    ASSERT_EQ(Run("first, second = nil, nil\ncollectgarbage()"), "");
}

// Changes one copy and then looks at the other copy, at a fresh read and at the page object
// itself. All three must still give the configured path.
TEST_F(PageScriptTest, EachReadOfAPathIsANewAddressOwnedByTheScript) {
    ASSERT_EQ(Run("a, b = page.Path, page:GetPath()\n"
                  "a:AppendToPath('Changed.page')\n"
                  "groupPath = group.Path\n"
                  "groupPath:AppendToPath('Changed')"),
              "");
    EXPECT_EQ(Outcome("rawequal(a, b)"), "false");
    EXPECT_EQ(Outcome("b:ToString()"), "Parvel://Top.page");
    EXPECT_EQ(Outcome("page.Path:ToString()"), "Parvel://Top.page");
    EXPECT_EQ(Outcome("group.Path:ToString()"), "Parvel://");
    EXPECT_EQ(Outcome("group.Level"), "0");
    const Parvel::Page& top = *navigation().GetTopLevelPageGroup()->GetPages().at(BString(u"Top.page"));
    EXPECT_EQ(top.GetPath().ToString(), BString(u"Parvel://Top.page"));
}

TEST_F(PageScriptTest, TitleVisibilityAndComponentReferences) {
    EXPECT_EQ(Outcome("page.Title"), "Top");
    EXPECT_EQ(Outcome("page:GetVisibility()"), "true");
    EXPECT_EQ(Outcome("page:ComponentExists('extra')"), "true");
    EXPECT_EQ(Outcome("page:ComponentExists('missing')"), "false");
}

TEST_F(PageScriptTest, AttachMakesAComponentUnderTheGroupAndDetachDestroysIt) {
    // The cast to a reference throws if the dock is not a Group, and it gives Publish the type
    // under which scripts see the dock.
    auto& dock = dynamic_cast<ondrel::Group&>(navigation().GetGizmoDock());
    Publish("dock", &dock);
    const std::size_t before = dock.GetChildren()->size();

    ASSERT_EQ(Run("extra = page:Attach('extra', dock)"), "");
    EXPECT_EQ(dock.GetChildren()->size(), before + 1);
    // Attaching the same reference again replaces the component: the handle is a new one, yet the
    // dock still has only one child more than before.
    EXPECT_EQ(Outcome("rawequal(page:Attach('extra', dock), extra)"), "false");
    EXPECT_EQ(dock.GetChildren()->size(), before + 1) << "a reference shows one component at a time";

    EXPECT_EQ(Outcome("page:Detach('extra', dock)"), "true");
    EXPECT_EQ(dock.GetChildren()->size(), before);
    // `extra` still refers to the component of the first Attach. Using such a handle raises a Lua
    // error instead of reaching a destroyed object.
    EXPECT_TRUE(FailsWith("extra:GetVisible()", "(the object no longer exists)"));
    EXPECT_EQ(Outcome("page:Detach('extra', dock)"), "false") << "nothing is left to detach";
    // An unknown reference name gives nil, whereas a missing group raises. It is argument 3
    // because the page is argument 1.
    EXPECT_EQ(Outcome("page:Attach('missing', dock)"), "nil");
    EXPECT_EQ(Outcome("page:Attach('extra', nil)"), "error: Invalid argument 3");
}

}  // namespace
}  // namespace shellscript
