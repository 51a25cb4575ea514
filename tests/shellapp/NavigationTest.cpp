// Navigation: resolving addresses against the page tree, the history, going back and home, the shell page,
// the chrome state, addresses carrying stored objects, and the hand-over each navigation's request runs.

#include "NavigationFixture.h"

#include "kit/SecretUrls.h"

#include "Parvel/Application.h"
#include "Parvel/DialogManager.h"
#include "Parvel/Request.h"
#include "ondrel/Component.h"
#include "ondrel/Input.h"
#include "ondrel/Movie.h"
#include "ondrel/MovieClip.h"
#include "ondrel/Node.h"
#include "platform/Launch.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>

namespace shellapp {
namespace {

class NavigationTest : public NavigationFixture {};

TEST_F(NavigationTest, AddressesResolveAgainstThePageTree) {
    ASSERT_EQ(Launch(), "");
    const struct Step {
        const char16_t* address;
        bool navigates;
        const char* page;  // the current request's page afterwards
        std::size_t history;
        const char* logged;  // a line the step writes, or null
    } steps[] = {
        {u"Parvel://", true, "Parvel://Default.page", 0, nullptr},
        {u"Parvel://", false, "Parvel://Default.page", 0, "2 navigation - last page is equal to current page"},
        {u"Parvel://Home", true, "Parvel://Home\\Weather.page", 1, nullptr},
        {u"Parvel://Home?city=oslo", true, "Parvel://Home\\Weather.page", 2, nullptr},
        {u"Parvel://Home?city=oslo", false, "Parvel://Home\\Weather.page", 2, nullptr},
        {u"Parvel://Home?city=rome", true, "Parvel://Home\\Weather.page", 3, nullptr},
        {u"Parvel://Hidden.page", false, "Parvel://Home\\Weather.page", 3, nullptr},
        {u"Parvel://Home\\Inner", false, "Parvel://Home\\Weather.page", 3,
         "3 navigation - Unable to find page to navigate to: Parvel://Home\\Inner"},
        {u"Parvel://Nowhere", false, "Parvel://Home\\Weather.page", 3,
         "3 navigation - Unable to find page to navigate to: Parvel://Nowhere"},
        {u"Parvel://shell.page", false, "Parvel://Home\\Weather.page", 3,
         "3 navigation - Unable to find page to navigate to: Parvel://shell.page"},
        {u"Parvel://Home\\Inner\\Deep.page", true, "Parvel://Home\\Inner\\Deep.page", 4, nullptr},
        {u"Parvel://First.page", true, "Parvel://First.page", 5, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(Utf8(BString(step.address)));
        log.lines.clear();
        EXPECT_EQ(Navigate(step.address), step.navigates);
        EXPECT_EQ(CurrentPageName(), step.page);
        EXPECT_EQ(navigation().GetHistory().size(), step.history);
        if (step.logged != nullptr) {
            EXPECT_TRUE(Logged(step.logged));
        }
        Settle();
    }
    // A hidden page is refused without a line of its own.
    log.lines.clear();
    EXPECT_FALSE(Navigate(u"Parvel://Hidden.page"));
    EXPECT_EQ(log.lines.size(), 1u);
}

// Addresses with secrets in user info, query and fragment: no line of the log shows one, whether the address
// names no page (as a second start's "--switchtopage" address may), a page whose request runs in and out, or a
// dialog.
TEST_F(NavigationTest, NoLogLineShowsASecretOfTheAddress) {
    ASSERT_EQ(Launch(), "");
    log.lines.clear();
    for (const auto& url : testkit::SecretUrls()) {
        EXPECT_FALSE(Navigate(platform::Utf8ToUtf16(testkit::WithHost(url, "127.0.0.1:9")).c_str())) << url.text;
    }
    ASSERT_TRUE(Navigate(u"Parvel://Home?key=Key3&x=1#access_token=Tok5"));
    Settle();
    ASSERT_TRUE(Navigate(u"Parvel://First.page?sig=Sig4#id_token=Tok6"));
    Settle();
    application->GetDialogManager()->GetDialog(tarnwell::URL(u"Confirm.dialog?Password=Pw8#auth=Auth7"));
    Settle();
    EXPECT_TRUE(Logged("0 navigation - Navigate in complete: Parvel://First.page?sig=***#id_token=***"));
    for (const std::string& line : log.lines) {
        EXPECT_EQ(testkit::ShownSecret(line), "") << line;
    }
}

TEST_F(NavigationTest, AShellPageStartsItsProgramAndLeavesTheHistory) {
    ASSERT_EQ(Launch(), "");
    ASSERT_TRUE(Navigate(u"Parvel://"));
    Settle();
    Parvel::Request* shown = navigation().GetCurrentRequest();
    EXPECT_TRUE(Navigate(u"Parvel://Any\\SHELL.page?command=ctlpnl.exe&parameters=cplmain.cpl,16,0"));
    EXPECT_EQ(navigation().GetCurrentRequest(), shown);
    EXPECT_TRUE(navigation().GetHistory().empty());
    EXPECT_EQ(Utf8(navigation().GetCurrentAddress().ToString()), "Parvel://");
    const auto launches = platform::launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].call, u"CreateProcess");
    EXPECT_EQ(launches[0].image, u"ctlpnl.exe");
    EXPECT_EQ(launches[0].commandLine, u"cplmain.cpl,16,0");
}

TEST_F(NavigationTest, BackTakesTheNewestEntryEvenWhenItFails) {
    ASSERT_EQ(Launch(), "");
    EXPECT_FALSE(navigation().NavigateBack());
    ASSERT_TRUE(Navigate(u"Parvel://First.page"));
    ASSERT_TRUE(Navigate(u"Parvel://Home"));
    Settle();
    EXPECT_TRUE(navigation().NavigateBack());
    EXPECT_EQ(CurrentPageName(), "Parvel://First.page");
    EXPECT_TRUE(navigation().GetHistory().empty());

    navigation().PushOntoHistory(tarnwell::URL(u"Parvel://Hidden.page"));
    EXPECT_FALSE(navigation().NavigateBack());
    EXPECT_TRUE(navigation().GetHistory().empty());
    EXPECT_EQ(CurrentPageName(), "Parvel://First.page");
}

// Sets the home navigation's handled flag.
struct HomeKeeper {
    void Handle(tarnwell::out_param<bool>* handled) { handled->Set(nullptr, true); }
};

TEST_F(NavigationTest, HomeTakesTheFirstVisiblePageUnlessAListenerKeepsIt) {
    ASSERT_EQ(Launch(), "");
    ASSERT_TRUE(Navigate(u"Parvel://"));
    ASSERT_TRUE(Navigate(u"Parvel://Home"));
    Settle();
    ASSERT_EQ(navigation().GetHistory().size(), 1u);

    HomeKeeper keeper;
    navigation().OnNavigateHome.Connect(&keeper, &HomeKeeper::Handle);
    navigation().NavigateHome();
    EXPECT_EQ(navigation().GetHistory().size(), 1u);
    EXPECT_EQ(CurrentPageName(), "Parvel://Home\\Weather.page");
    navigation().OnNavigateHome.Disconnect(&keeper, &HomeKeeper::Handle);

    ondrel::Component* old = navigation().GetCurrentRequest()->GetComponent();
    ASSERT_NE(old, nullptr);
    navigation().NavigateHome();
    // Hidden.page comes first in order but is hidden; "Parvel://" alone would have given Default.page.
    EXPECT_EQ(CurrentPageName(), "Parvel://First.page");
    EXPECT_TRUE(navigation().GetHistory().empty());
    EXPECT_FALSE(old->GetVisible());
    EXPECT_EQ(old->GetOpacity(), tarnwell::fixed());
}

TEST_F(NavigationTest, AMissingDockChangesNothing) {
    ASSERT_EQ(Launch(RootMovie{false, false}), "");
    EXPECT_THROW(Navigate(u"Parvel://"), std::runtime_error);
    EXPECT_EQ(Utf8(navigation().GetCurrentAddress().ToString()), "");
    EXPECT_TRUE(navigation().GetHistory().empty());
    EXPECT_EQ(navigation().GetCurrentRequest(), nullptr);
}

TEST_F(NavigationTest, TitleFollowsTheRelationOfTheTwoAddresses) {
    ASSERT_EQ(Launch(), "");
    ASSERT_TRUE(Navigate(u"Parvel://Home"));
    EXPECT_EQ(Utf8(navigation().GetTitle()), "Weather");
    Settle();
    // Deep.page lies below Home: the title is emptied until the new page has loaded.
    ASSERT_TRUE(Navigate(u"Parvel://Home\\Inner\\Deep.page"));
    EXPECT_EQ(Utf8(navigation().GetTitle()), "");
    Settle();
    EXPECT_EQ(Utf8(navigation().GetTitle()), "Deep");
    // Deep.page lies below the top level, where First.page is: emptied again.
    ASSERT_TRUE(Navigate(u"Parvel://First.page"));
    EXPECT_EQ(Utf8(navigation().GetTitle()), "");
    Settle();
    // Two pages side by side: the new page's title at once.
    ASSERT_TRUE(Navigate(u"Parvel://Default.page"));
    EXPECT_EQ(Utf8(navigation().GetTitle()), "Default");
}

// Counts the firings of a change event.
struct Changes {
    void Count() { ++count; }
    int count = 0;
};

TEST_F(NavigationTest, ChromeSettersFireAlsoWithoutAChange) {
    ASSERT_EQ(Launch(), "");
    Parvel::Navigation& chrome = navigation();
    EXPECT_FALSE(chrome.GetTabVisibility());
    EXPECT_TRUE(chrome.GetTitlebarVisibility());
    EXPECT_EQ(chrome.GetTabTrayOpacity(), tarnwell::fixed::FromInt(100));
    Changes title, tabs, titlebar, opacity;
    chrome.OnTitleChanged.Connect(&title, &Changes::Count);
    chrome.OnTabVisibilityChanged.Connect(&tabs, &Changes::Count);
    chrome.OnTitlebarVisibilityChanged.Connect(&titlebar, &Changes::Count);
    chrome.OnTabTrayOpacityChanged.Connect(&opacity, &Changes::Count);
    chrome.SetTitle(chrome.GetTitle());
    chrome.SetTabVisibility(false);
    chrome.SetTitlebarVisibility(false);
    chrome.SetTabTrayOpacity(tarnwell::fixed::FromInt(40));
    EXPECT_EQ(std::vector<int>({title.count, tabs.count, titlebar.count, opacity.count}),
              std::vector<int>({1, 1, 1, 1}));
    // A navigation brings the title bar and the tray back.
    ASSERT_TRUE(Navigate(u"Parvel://"));
    EXPECT_TRUE(chrome.GetTitlebarVisibility());
    EXPECT_EQ(chrome.GetTabTrayOpacity(), tarnwell::fixed::FromInt(100));
    chrome.OnTitleChanged.Disconnect(&title, &Changes::Count);
    chrome.OnTabVisibilityChanged.Disconnect(&tabs, &Changes::Count);
    chrome.OnTitlebarVisibilityChanged.Disconnect(&titlebar, &Changes::Count);
    chrome.OnTabTrayOpacityChanged.Disconnect(&opacity, &Changes::Count);
}

// An object that travels inside an address as a few bytes.
struct Travelling final : Parvel::IBinarySerializable {
    BinaryRegistryData Serialize() override { return BinaryRegistryData(std::vector<std::uint8_t>{1, 2, 3}); }
    bool Deserialize(const BinaryRegistryData& bytes) override {
        received = bytes;
        return bytes.GetSize() == 3;
    }
    BinaryRegistryData received;
};

TEST_F(NavigationTest, ObjectsTravelInsideAddressesThroughTheMemoryStore) {
    ASSERT_EQ(Launch(), "");
    tarnwell::URL address(u"Parvel://Home?item=old");
    Travelling object;
    Parvel::Navigation::SerializeToURLParameter(address, BString(u"item"), object);
    Parvel::Navigation::SerializeToURLParameter(address, BString(u"other"), object);
    EXPECT_EQ(Utf8(address.ToString()), "Parvel://Home?item=store_0&other=store_1");
    Travelling back;
    EXPECT_TRUE(Parvel::Navigation::DeserializeFromURLParameter(address, BString(u"item"), back));
    EXPECT_EQ(back.received, object.Serialize());
    EXPECT_FALSE(Parvel::Navigation::DeserializeFromURLParameter(address, BString(u"missing"), back));
}

// Records the directions a request's script event was fired with.
struct Directions {
    void Record(std::int32_t direction) { fired.push_back(direction); }
    std::vector<std::int32_t> fired;
};

TEST_F(NavigationTest, TheFirstPageLoadsAtOnceAndCompletesOneDockUpdateAfterItsScriptsReport) {
    ASSERT_EQ(Launch(), "");
    ASSERT_TRUE(Navigate(u"Parvel://Home"));
    Parvel::Request& request = *navigation().GetCurrentRequest();
    ASSERT_NE(request.GetComponent(), nullptr);
    EXPECT_EQ(request.GetComponent()->GetOpacity(), tarnwell::fixed());
    EXPECT_EQ(DockChildren(), 1u);
    EXPECT_FALSE(application->IsInputProcessingAllowed());
    EXPECT_FALSE(application->GetDialogManager()->IsEnabled());

    Directions in;
    request.NavigateInFrom.Connect(&in, &Directions::Record);
    Settle();
    EXPECT_EQ(in.fired, std::vector<std::int32_t>({Parvel::NavigateDirection_None}));
    EXPECT_EQ(request.GetComponent()->GetOpacity(), tarnwell::fixed::FromInt(100));
    EXPECT_TRUE(application->IsInputProcessingAllowed());
    EXPECT_TRUE(application->GetDialogManager()->IsEnabled());
    // The scripts hold the hand-over until they report.
    EXPECT_FALSE(Logged("0 navigation - Navigate in complete: Parvel://Home"));

    request.NavigateComplete();
    EXPECT_FALSE(Logged("0 navigation - Navigate in complete: Parvel://Home"));
    Frame();
    EXPECT_TRUE(Logged("0 navigation - Navigate in complete: Parvel://Home"));
    request.NavigateInFrom.Disconnect(&in, &Directions::Record);
}

TEST_F(NavigationTest, WithoutListenersBothPagesCompleteByThemselves) {
    ASSERT_EQ(Launch(), "");
    ASSERT_TRUE(Navigate(u"Parvel://First.page"));
    Settle();
    ASSERT_TRUE(Navigate(u"Parvel://Home"));
    // The old page stays until the new one has navigated in.
    EXPECT_EQ(DockChildren(), 1u);
    EXPECT_FALSE(application->IsInputProcessingAllowed());
    EXPECT_FALSE(application->GetDialogManager()->IsEnabled());
    Settle();
    EXPECT_TRUE(Logged("0 navigation - Navigate out complete: Parvel://First.page"));
    EXPECT_TRUE(Logged("0 navigation - Navigate in complete: Parvel://Home"));
    EXPECT_TRUE(Logged("0 navigation - Finished cleaning up a request"));
    EXPECT_EQ(RequestChainLength(), 1u);
    EXPECT_EQ(DockChildren(), 1u);
    EXPECT_EQ(navigation().GetGizmoDock().GetChildren()->front(),
              static_cast<ondrel::Node*>(navigation().GetCurrentRequest()->GetComponent()));
    EXPECT_TRUE(application->IsInputProcessingAllowed());
    EXPECT_TRUE(application->GetDialogManager()->IsEnabled());
}

TEST_F(NavigationTest, AThirdQuickNavigationCleansUpTheFirst) {
    ASSERT_EQ(Launch(), "");
    ASSERT_TRUE(Navigate(u"Parvel://First.page"));
    ASSERT_TRUE(Navigate(u"Parvel://Default.page"));
    EXPECT_EQ(RequestChainLength(), 2u);
    EXPECT_EQ(DockChildren(), 1u);
    log.lines.clear();
    ASSERT_TRUE(Navigate(u"Parvel://Home"));
    EXPECT_TRUE(Logged("0 navigation - Finished cleaning up a request"));
    EXPECT_EQ(RequestChainLength(), 2u);
    EXPECT_EQ(DockChildren(), 0u);
    Settle();
    // The second page never loaded.
    EXPECT_TRUE(Logged("0 navigation - Cleaned up a request that was never begun"));
    EXPECT_EQ(RequestChainLength(), 1u);
    EXPECT_EQ(DockChildren(), 1u);
    EXPECT_EQ(CurrentPageName(), "Parvel://Home\\Weather.page");
}

// The page on screen leaves in the direction Arbitrary when the navigation goes, while its component still stands
// in the dock; the clean-up that detaches it follows.
TEST_F(NavigationTest, ADestroyedNavigationSendsItsPageOutArbitrarilyBeforeCleaningUp) {
    ASSERT_EQ(Launch(), "");
    ASSERT_TRUE(Navigate(u"Parvel://First.page"));
    Settle();
    struct Leaving {
        void Record(std::int32_t direction) {
            fired.push_back(direction);
            attached = request->GetComponent() != nullptr && request->GetComponent()->GetParent() != nullptr;
        }
        Parvel::Request* request = nullptr;
        std::vector<std::int32_t> fired;
        bool attached = false;
    } leaving;
    leaving.request = navigation().GetCurrentRequest();
    ASSERT_NE(leaving.request, nullptr);
    leaving.request->NavigateOutTo.Connect(&leaving, &Leaving::Record);
    application->GetLog(BString(u"test"))->RemoveSink(&log);
    application.reset();
    EXPECT_EQ(leaving.fired, std::vector<std::int32_t>({Parvel::NavigateDirection_Arbitrary}));
    EXPECT_EQ(Parvel::NavigateDirection_Arbitrary, 6);
    EXPECT_TRUE(leaving.attached) << "the page goes out before it is detached";
}

// The close option ends the shell without destroying its window, so the application goes with the process's
// exit-time destruction, after the program's own statics. Every request still detaches the page it showed
// before its component goes (the movie would otherwise free it a second time).
TEST_F(NavigationTest, AnApplicationDestroyedAtExitDetachesEveryPage) {
    WriteRootMovie(u"\\Movies\\root.odv");
    WritePagePackage(u"\\Movies\\weather.odv");
    testkit::WriteConfiguration(NavigationConfiguration(externalScript));
    application->GetLog(BString(u"test"))->RemoveSink(&log);
    application.reset();
    EXPECT_EXIT(
        {
            Parvel::Application& shell = Parvel::Application::Instance();
            shell.SetHWND(window.hwnd());
            if (!shell.Launch()) std::_Exit(1);
            for (const char16_t* address : {u"Parvel://First.page", u"Parvel://Home"}) {
                shell.GetNavigation()->Navigate(tarnwell::URL(address));
                for (int frame = 0; frame < 4; ++frame) {
                    clock.AdvanceMilliseconds(16);
                    shell.UpdateAndRender(true);
                }
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(NavigationTest, TheRequestAddressTakesTheReferenceParametersItLacks) {
    ASSERT_EQ(Launch(), "");
    tarnwell::URLParameters& package =
        PageAt({u"Home"}, u"Weather.page").FindComponentReference(BString(u"page"))->GetPath().GetParametersForSWIG();
    package.AddParameter(BString(u"unit"), BString(u"c"));
    package.AddParameter(BString(u"city"), BString(u"oslo"));
    ASSERT_TRUE(Navigate(u"Parvel://Home?city=rome"));
    EXPECT_EQ(Utf8(navigation().GetCurrentRequest()->GetURL().ToString()), "Parvel://Home?city=rome&unit=c");
    // The navigation's own address keeps what was asked for.
    EXPECT_EQ(Utf8(navigation().GetCurrentAddress().ToString()), "Parvel://Home?city=rome");
}

TEST_F(NavigationTest, AThousandNavigationsLeaveOneRequest) {
    ASSERT_EQ(Launch(), "");
    const char16_t* addresses[] = {u"Parvel://First.page", u"Parvel://Home", u"Parvel://Default.page"};
    for (int round = 0; round < 1000; ++round) {
        ASSERT_TRUE(Navigate(addresses[round % 3]));
        if (round % 2 == 0) Frame();
        ASSERT_LE(RequestChainLength(), 3u);
    }
    Settle();
    EXPECT_EQ(RequestChainLength(), 1u);
    EXPECT_EQ(DockChildren(), 1u);
    EXPECT_EQ(navigation().GetHistory().size(), 999u);
}

TEST_F(NavigationTest, APageExternalScriptRunsInItsComponentState) {
    const struct Case {
        const char* file;
        const char* script;  // null: no file
        double expected;     // the global "extra" afterwards, 0 when unset
    } cases[] = {
        {"runs.lua", "extra = 42", 42},
        {"fails.lua", "extra = 7 error('stopped')", 7},
        {"missing.lua", nullptr, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        externalScript = test.file;
        if (test.script != nullptr) {
            testkit::WriteUtf16File(u"\\" + platform::Utf8ToUtf16(test.file), test.script);
        }
        ASSERT_EQ(Launch(), "");
        ASSERT_TRUE(Navigate(u"Parvel://Home\\Inner\\Scripted.page"));
        Settle();
        ondrel::MovieClip* clip = navigation().GetCurrentRequest()->GetComponent()->GetComponentClip();
        ASSERT_NE(clip, nullptr);
        lua_State* state = clip->GetLUAState();
        ASSERT_NE(state, nullptr);
        lua_getglobal(state, "extra");
        EXPECT_EQ(lua_tonumber(state, -1), test.expected);
        lua_pop(state, 1);
        // The hand-over went on regardless.
        EXPECT_TRUE(Logged("0 navigation - Navigate in complete: Parvel://Home\\Inner\\Scripted.page"));
        TearDown();
    }
    ASSERT_NO_FATAL_FAILURE(SetUp());
}

// Input reaches the page that is leaving: the new page has navigated in (input is back on) while the old one
// stays attached until the hand-over completes at the next dock update. A handler of the leaving page that
// navigates overtakes the hand-over, whose leaving page must then go; it goes only once no script runs, so the
// handler finishes in its own state, and at the next update with nothing running it is cleaned up.
TEST_F(NavigationTest, AnInputHandlerOfTheLeavingPageThatNavigatesFinishesInItsOwnState) {
    const struct Case {
        const char* file;
        const char* connect;  // connects `go` (which navigates) to an input of the page
        void (*trigger)(Parvel::Application&);
    } cases[] = {
        {"press.lua", "content.onMouseDown:connect(go)",
         [](Parvel::Application& app) {
             app.GetNavigation()->GetMovie()->ProcessMouseEvent(ondrel::MouseEvent::Down, 100, 300);
         }},
        {"softkey.lua", "_application:SetLeftSoftkey(Softkey('Go', go))",
         [](Parvel::Application& app) { app.OnSoftkeyCommand(Parvel::Application::kLeftSoftkey); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        externalScript = test.file;
        testkit::WriteUtf16File(u"\\" + platform::Utf8ToUtf16(test.file),
                                std::string("function go() _application.Navigation:Navigate(URL('Parvel://First.page')) "
                                            "finished = true end ") +
                                    test.connect);
        ASSERT_EQ(Launch(), "");
        ASSERT_TRUE(Navigate(u"Parvel://Home\\Inner\\Scripted.page"));
        Settle();
        ASSERT_TRUE(Navigate(u"Parvel://Home\\Inner\\Deep.page"));
        for (int frame = 0; frame < 8 && !application->IsInputProcessingAllowed(); ++frame) Frame();
        ASSERT_TRUE(application->IsInputProcessingAllowed());
        ASSERT_EQ(RequestChainLength(), 2u) << "the leaving page is still attached";
        lua_State* leaving =
            navigation().GetCurrentRequest()->GetPreviousRequest()->GetComponent()->GetComponentClip()->GetLUAState();

        test.trigger(*application);
        EXPECT_EQ(CurrentPageName(), "Parvel://First.page");
        lua_getglobal(leaving, "finished");
        EXPECT_TRUE(lua_toboolean(leaving, -1)) << "the handler ran to its end";
        lua_pop(leaving, 1);
        EXPECT_EQ(RequestChainLength(), 2u) << "the overtaken page left the hand-over";

        Settle();
        EXPECT_EQ(CurrentPageName(), "Parvel://First.page");
        EXPECT_EQ(RequestChainLength(), 1u);
        EXPECT_EQ(DockChildren(), 1u);
        EXPECT_TRUE(Logged("0 navigation - Navigate in complete: Parvel://First.page"));
        TearDown();
    }
    ASSERT_NO_FATAL_FAILURE(SetUp());
}

}  // namespace
}  // namespace shellapp
