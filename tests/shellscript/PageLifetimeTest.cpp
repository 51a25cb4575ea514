// A page as the shell runs one, from its own script in its own component: it holds its arrival until it has
// filled a list view with XML nodes, offers two soft keys, asks for a dialog, and hands over again when it is
// left. Once its request has been cleaned up, nothing it made may be left: its script state is closed (its
// finalisers ran), its component and dialog are off their docks, no long-lived event keeps a listener of it,
// and its soft keys call nothing. The sanitizers watch the memory throughout.

#include "shellapp/NavigationFixture.h"

#include "Parvel/Application.h"
#include "Parvel/DialogManager.h"
#include "Parvel/Services/Shell.h"
#include "kit/LuaEval.h"
#include "ondrel/Component.h"
#include "ondrel/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace shellscript {
namespace {

using Parvel::Application;

// The page's package: the component "PageClip" holding the list view "List", whose items are the component
// "Row" (id 3) of the same library ("lists").
void WriteListsPackage() {
    using tarnwell::fixed;
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    testkit::DocumentNode& library = movie.Child(u"LibraryManager").Child(u"Library");
    testkit::DocumentNode& page = library.Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    page.Property(u"LibraryID").Int(u"Value", 1);
    page.Property(u"Name").String(u"Value", u"PageClip");
    testkit::DocumentNode& clip = page.Child(u"Object").String(u"Type", u"ComponentClip");
    testkit::DocumentNode& view = clip.Child(u"Children").Child(u"Object").String(u"Type", u"ListView");
    view.Property(u"Instance Name").String(u"Value", u"List");
    view.Property(u"Viewport").Vector3(u"Value", fixed::FromInt(240), fixed::FromInt(320), fixed());
    view.Child(u"CharacterReference").String(u"LibraryName", u"lists").Int(u"Value", 3);
    testkit::DocumentNode& row = library.Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    row.Property(u"LibraryID").Int(u"Value", 3);
    row.Property(u"Name").String(u"Value", u"Row");
    row.Child(u"Object").String(u"Type", u"ComponentClip");
    ASSERT_TRUE(builder.WriteXml(u"\\Movies\\lists.odv"));
}

constexpr char kConfiguration[] =
    "<Application OndrelPath=\"Movies\\root.odv\"><Navigation><PageGroup>"
    "<Page Name=\"Top.page\" Order=\"1\" Default=\"true\" PackageName=\"top\"><ComponentReference Name=\"page\" "
    "OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\"/></Page>"
    "<Page Name=\"Lists.page\" Order=\"2\" PackageName=\"lists\" Title=\"Lists\" ExternalScriptPath=\"lists.lua\">"
    "<ComponentReference Name=\"page\" OndrelPath=\"Movies\\lists.odv\" Component=\"PageClip\" "
    "SmartComponent=\"true\"/></Page>"
    "<Page Name=\"Away.page\" Order=\"3\" PackageName=\"away\"><ComponentReference Name=\"page\" "
    "OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\"/></Page>"
    "</PageGroup></Navigation><DialogManager><DialogGroup>"
    "<Dialog Name=\"Confirm.dialog\" PackageName=\"c\"><ComponentReference Name=\"dialogItem\" "
    "OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\"/></Dialog>"
    "</DialogGroup></DialogManager></Application>";

constexpr char kItems[] = "<items><item name=\"alpha\"/><note/><item name=\"beta\"/><item name=\"gamma\"/></items>";

// What the page does, noted in `log` of its own script state (its component is smart, as pages' are).
constexpr char kPageScript[] = R"lua(
log = {}
local function note(what) log[#log + 1] = what end
local request = _request
local application = _application
local navigation = application.Navigation

local items = SimpleCollectionXmlNode()
local item = XmlDocument_Create(URL("\\items.xml")):GetChild("item")
while item:IsValid() do
    items:AddItem(item)
    item = item:GetNextSibling("item")
end
local generator = LibraryGeneratorXmlNode(items, _root:GetMovie(), "lists", 3)
generator.ItemCreated:connect(function(node) note(node:GetAttributeAsString("name"):GetValue()) end)
List:SetGenerator(generator)
local rows = TileLayout()
rows:SetItemSize(240, 60, 0)
List:SetLayout(rows)

-- A listener on the application's navigation, which outlives the page: the page drops it when it goes.
local function titled() note("title " .. navigation.Title) end
navigation.OnTitleChanged:connect(titled)

local dialog
request.NavigateInFrom:connect(function()
    note("in")
    request:NavigateComplete()
end)
request.NavigateOutTo:connect(function()
    note("out")
    navigation.OnTitleChanged:disconnect(titled)
    request:NavigateComplete()
end)
application:SetLeftSoftkey(Softkey("Confirm", function(context)
    note(context)
    dialog = application.DialogManager:GetDialog(URL("Confirm.dialog"))
    dialog.OnExit:connect(function() note("exit " .. dialog.Result.ExitType) end)
    dialog:Show()
end, "confirm"))
application:SetRightSoftkey(Softkey("Away", function()
    dialog:Exit(DialogExitType_OK)
    navigation:Navigate(URL("Parvel://Away.page"))
end))
)lua";

int g_finalised = 0;
int CountFinalisation(lua_State*) {
    ++g_finalised;
    return 0;
}

class PageLifetimeTest : public shellapp::NavigationFixture {
protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        shellapp::WriteRootMovie(u"\\Movies\\root.odv");
        shellapp::WritePagePackage(u"\\Movies\\weather.odv");
        WriteListsPackage();
        testkit::WriteUtf16File(u"\\items.xml", kItems);
        testkit::WriteUtf16File(u"\\lists.lua", kPageScript);
        testkit::WriteConfiguration(kConfiguration);
        ASSERT_EQ(LaunchFailure(), "");
        ASSERT_TRUE(Navigate(u"Parvel://"));
        Settle();
        g_finalised = 0;
    }

    // Listeners of every event that outlives a page: the navigation's, the application's, the dialog
    // manager's and the shell's navigate-to event.
    std::size_t LongLivedListeners() {
        Parvel::Navigation& n = navigation();
        Parvel::DialogManager& d = *application->GetDialogManager();
        return n.OnNavigate.GetListenerCount() + n.OnTabVisibilityChanged.GetListenerCount() +
               n.OnTabTrayOpacityChanged.GetListenerCount() + n.OnTitleChanged.GetListenerCount() +
               n.OnTitlebarVisibilityChanged.GetListenerCount() + n.OnNavigateHome.GetListenerCount() +
               n.OnBackgroundAnimate.GetListenerCount() + application->OnVisibilityChanged.GetListenerCount() +
               application->OnOrientationChanged.GetListenerCount() +
               application->OnBroadcastMessageChanged.GetListenerCount() + d.OnTopDialogIn.GetListenerCount() +
               d.OnTopDialogOut.GetListenerCount() + d.OnDialogIn.GetListenerCount() +
               d.OnDialogOut.GetListenerCount() + Parvel::Services::Shell::GetOnNavigateTo().GetListenerCount();
    }

    std::size_t ModalDockChildren() {
        ondrel::Asset* found = nullptr;
        EXPECT_TRUE(application->GetRootMovie()->GetActiveScene()->FindFirst(u"ModalDock", found));
        auto* group = dynamic_cast<ondrel::Node*>(found);
        return group != nullptr ? group->GetChildren()->size() : 0;
    }

    // The script state of the page on screen.
    lua_State* PageState() {
        ondrel::Component* component = navigation().GetCurrentRequest()->GetComponent();
        ondrel::MovieClip* clip = component != nullptr ? component->GetComponentClip() : nullptr;
        return clip != nullptr ? clip->GetLuaState() : nullptr;
    }

    // Gives the state a value whose finaliser counts: it runs when the state closes.
    static void WatchFinalisation(lua_State* state) {
        lua_newuserdata(state, 1);
        lua_newtable(state);
        lua_pushcfunction(state, &CountFinalisation);
        lua_setfield(state, -2, "__gc");
        lua_setmetatable(state, -2);
        lua_setfield(state, LUA_REGISTRYINDEX, "page lifetime watch");
    }
};

TEST_F(PageLifetimeTest, APageLeavesNothingOnceItIsGone) {
    const std::size_t listenersBefore = LongLivedListeners();
    ASSERT_EQ(DockChildren(), 1U);

    ASSERT_TRUE(Navigate(u"Parvel://Lists.page"));
    Settle();
    lua_State* page = PageState();
    ASSERT_NE(page, nullptr);
    WatchFinalisation(page);
    const auto log = [page] { return testkit::Eval(page, "return table.concat(log, ',')"); };
    EXPECT_EQ(log(), "alpha,beta,gamma,in");
    EXPECT_EQ(LongLivedListeners(), listenersBefore + 1) << "the page's title listener";

    application->OnSoftkeyCommand(Application::kLeftSoftkey);
    Settle();
    EXPECT_EQ(ModalDockChildren(), 1U);
    application->OnSoftkeyCommand(Application::kRightSoftkey);
    // The dialog went and the page was asked to leave at once; it is cleaned up once the next page is in.
    EXPECT_EQ(log(), "alpha,beta,gamma,in,confirm,exit 0,out");
    EXPECT_EQ(g_finalised, 0);
    Settle();
    Settle();

    EXPECT_EQ(CurrentPageName(), "Parvel://Away.page");
    EXPECT_EQ(navigation().GetCurrentRequest()->GetHasPreviousRequest(), false) << "the page's request is gone";
    EXPECT_EQ(g_finalised, 1) << "the page's script state was closed";
    EXPECT_EQ(LongLivedListeners(), listenersBefore);
    EXPECT_EQ(DockChildren(), 1U);
    EXPECT_EQ(ModalDockChildren(), 0U);
    EXPECT_EQ(application->GetDialogManager()->GetTopRequest(), nullptr);
    // Its soft keys stay on the bar until the next page sets its own, but they reach nothing.
    application->OnSoftkeyCommand(Application::kLeftSoftkey);
    application->OnSoftkeyCommand(Application::kRightSoftkey);
    Settle();
    EXPECT_EQ(ModalDockChildren(), 0U);
    EXPECT_EQ(CurrentPageName(), "Parvel://Away.page");
}

}  // namespace
}  // namespace shellscript
