// Pages: addresses under "Parvel://", visibility from the stored "<address>.hidden", attaching and detaching
// component references into the dock, and the dock itself.

#include "ShellMovies.h"

#include "Parvel/ConfigurationDeserializer.h"
#include "Parvel/PageGroup.h"
#include "ondrel/Component.h"
#include "ondrel/Group.h"
#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/Node.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

namespace shellapp {
namespace {

using Bstrlib::BString;

// Converts to UTF-8 so that the expectations below can compare with plain narrow literals.
std::string Utf8(const BString& text) { return platform::Utf16ToUtf8(Bstrlib::View(text)); }

// The pages an OnVisibilityChanged reported, in order.
struct VisibilityLog {
    // Connected as a slot to a page's OnVisibilityChanged; one entry is added per call, so the
    // size of the list is the number of reports.
    void Record(Parvel::Page* page) { pages.push_back(page); }
    std::vector<Parvel::Page*> pages;
};

// The fixture prepares the application and its window but doesn't launch. Each test launches for
// itself, which leaves room to write registry values or other movies first.
class PageTest : public LaunchFixture {};

TEST_F(PageTest, AddressesAndLevelsFollowTheTree) {
    ASSERT_EQ(LaunchDefault(), "");
    const Parvel::PageGroup& top = *application->GetNavigation()->GetTopLevelPageGroup();
    const Parvel::PageGroup& home = *top.GetGroups().at(BString(u"Home"));
    const Parvel::PageGroup& inner = *home.GetGroups().at(BString(u"Inner"));
    EXPECT_EQ(Utf8(top.GetPath().ToString()), "Parvel://");
    EXPECT_EQ(Utf8(home.GetPath().ToString()), "Parvel://Home");
    EXPECT_EQ(Utf8(inner.GetPath().ToString()), "Parvel://Home\\Inner");
    EXPECT_EQ(std::vector<int>({top.GetLevel(), home.GetLevel(), inner.GetLevel()}), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(Utf8(PageAt({}, u"Top.page").GetPath().ToString()), "Parvel://Top.page");
    EXPECT_EQ(Utf8(PageAt({u"Home"}, u"Weather.page").GetPath().ToString()), "Parvel://Home\\Weather.page");
    EXPECT_EQ(Utf8(PageAt({u"Home", u"Inner"}, u"Deep.page").GetPath().ToString()), "Parvel://Home\\Inner\\Deep.page");
    // The title comes from the Title attribute in the configuration, not from the page's name.
    EXPECT_EQ(Utf8(PageAt({u"Home"}, u"Weather.page").GetTitle()), "Weather");

    // First has to succeed before Next. The Next after it stands on Weather.page, whose Order of 1
    // is the key, and one more Next ends the walk: Deep.page belongs to Inner and isn't listed for
    // Home.
    const boost::intrusive_ptr<Parvel::PageGroup::OrderedPages> ordered = home.GetOrderedPages();
    ASSERT_TRUE(ordered->First());
    ASSERT_TRUE(ordered->Next());
    EXPECT_EQ(ordered->GetKey(), 1);
    EXPECT_EQ(ordered->GetValue(), &PageAt({u"Home"}, u"Weather.page"));
    EXPECT_FALSE(ordered->Next());
}

TEST_F(PageTest, TheStoredValueDecidesVisibility) {
    // Written before the launch, so the page already finds the value when it is created and starts
    // out hidden.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel",
                                              u"Parvel://Home\\Weather.page.hidden", platform::DWORD{1}),
              platform::ERROR_SUCCESS);
    ASSERT_EQ(LaunchDefault(), "");
    Parvel::Page& weather = PageAt({u"Home"}, u"Weather.page");
    EXPECT_FALSE(weather.GetVisibility());
    // Nothing is stored for Top.page, and a page without a value is visible.
    EXPECT_TRUE(PageAt({}, u"Top.page").GetVisibility());

    VisibilityLog changes;
    // Connected after the launch, so the initial hidden state isn't counted and the first step
    // starts from an empty log.
    weather.OnVisibilityChanged.Connect(&changes, &VisibilityLog::Record);
    const BString key(u"Parvel://Home\\Weather.page.hidden");
    // The steps build on each other, and `changes` is a running total. Starting hidden, 0 shows
    // the page (1 report), 2 leaves it visible (still 1), and 1 hides it (2). Reordering the rows
    // would change the expected counts.
    const struct Step {
        const char* what;
        std::int32_t stored;
        bool visible;
        std::size_t changes;
    } steps[] = {
        {"writing 0 shows the page", 0, true, 1},
        {"writing 2 changes nothing", 2, true, 1},
        {"writing 1 hides it again", 1, false, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        application->GetStore()->SetIntValue(Parvel::Services::Lifetime_Permanent, key, step.stored);
        // The change travels through a registry notification and then the main dispatcher. Both
        // are drained in this order before the page is read, otherwise the old state could still
        // be seen.
        platform::WaitForRegistryNotifications();
        application->GetMainDispatcher().ProcessAll();
        EXPECT_EQ(weather.GetVisibility(), step.visible);
        // An assertion rather than an expectation, because back() on the next line needs a list
        // that isn't empty.
        ASSERT_EQ(changes.pages.size(), step.changes);
        EXPECT_EQ(changes.pages.back(), &weather);
    }
}

TEST_F(PageTest, ScriptAttachAndDetachByName) {
    ASSERT_EQ(LaunchDefault(), "");
    Parvel::Page& weather = PageAt({u"Home"}, u"Weather.page");
    ondrel::Node& dock = application->GetNavigation()->GetGizmoDock();

    // An unknown name is answered with null or false, not with an exception.
    EXPECT_EQ(weather.Attach(BString(u"missing"), dock), nullptr);
    EXPECT_FALSE(weather.Detach(BString(u"missing"), dock));
    // This reference exists, but nothing has been attached through it yet, so there is nothing to
    // detach.
    EXPECT_FALSE(weather.Detach(BString(u"page"), dock));

    ondrel::Component* component = weather.Attach(BString(u"page"), dock);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(dock.GetChildren()->size(), 1u);
    ASSERT_NE(component->GetCharacter(), nullptr);
    EXPECT_TRUE(component->GetIndependentNamespace());
    EXPECT_FALSE(component->GetSmartComponent());
    // Attaching again while the component is still in place returns the same one and adds no
    // second child to the dock.
    EXPECT_EQ(weather.Attach(BString(u"page"), dock), component);
    EXPECT_EQ(dock.GetChildren()->size(), 1u);

    EXPECT_TRUE(weather.Detach(BString(u"page"), dock));
    EXPECT_TRUE(dock.GetChildren()->empty());
    // Detaching empties the reference but leaves it on the page, so a repeated Detach finds the
    // name and still returns false.
    EXPECT_EQ(weather.FindComponentReference(BString(u"page"))->GetComponent(), nullptr);
    EXPECT_FALSE(weather.Detach(BString(u"page"), dock));
}

// A component a script attached belongs to its reference: never detached, it goes with the page tree; deleted
// first by the tree it stands in, the reference lets it go and attaches a new one when asked again.
TEST_F(PageTest, AScriptAttachedComponentIsOwnedByItsReference) {
    ASSERT_EQ(LaunchDefault(), "");
    Parvel::Page& weather = PageAt({u"Home"}, u"Weather.page");
    Parvel::ComponentReference& reference = *weather.FindComponentReference(BString(u"page"));
    ondrel::Node& dock = application->GetNavigation()->GetGizmoDock();

    // The holder gives the component a parent that the test can delete while the dock lives on.
    auto* holder = new ondrel::Group();
    ASSERT_TRUE(dock.Attach(holder));
    ondrel::Component* inTree = weather.Attach(BString(u"page"), *holder);
    ASSERT_NE(inTree, nullptr);
    // Watches the component without keeping it alive; once the holder is deleted, `inTree` dangles
    // and only this may be asked.
    const tarnwell::ScriptLifeRef inTreeLife(*inTree);
    // The holder has to leave the dock before it is deleted by hand, so that the dock keeps no
    // pointer to it.
    ASSERT_TRUE(dock.Detach(holder));
    delete holder;
    EXPECT_FALSE(inTreeLife.IsAlive()) << "the tree deleted its child";
    EXPECT_EQ(reference.GetComponent(), nullptr);
    EXPECT_FALSE(weather.Detach(BString(u"page"), dock));

    // The new component isn't compared with `inTree`, since the allocator may hand out the same
    // address again.
    ondrel::Component* kept = weather.Attach(BString(u"page"), dock);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(reference.GetComponent(), kept);
    const tarnwell::ScriptLifeRef keptLife(*kept);
    // The log is reached through the application, so the sink must be removed before the reset
    // below.
    application->GetLog(BString(u"test"))->RemoveSink(&log);
    application.reset();
    EXPECT_FALSE(keptLife.IsAlive()) << "never detached: destroyed with its reference";
}

TEST_F(PageTest, APackageIsLoadedOnceAndItsLibraryReused) {
    ASSERT_EQ(LaunchDefault(), "");
    ondrel::Movie& root = *application->GetRootMovie();
    Parvel::Page& weather = PageAt({u"Home"}, u"Weather.page");
    Parvel::Page& deep = PageAt({u"Home", u"Inner"}, u"Deep.page");
    // Attaching a reference to a movie yields the package's library, not a component. Both pages'
    // references name Movies\weather.odv, so the second call must find the library the first one
    // loaded.
    ondrel::Library* first = weather.FindComponentReference(BString(u"page"))->Attach(root);
    ondrel::Library* second = deep.FindComponentReference(BString(u"page"))->Attach(root);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, root.GetLibraryManager()->GetLibrary(BString(u"weather"), false));
}

TEST_F(PageTest, InternalAttachPlacesTheComponentAtEitherEnd) {
    ASSERT_EQ(LaunchDefault(), "");
    Parvel::Page& weather = PageAt({u"Home"}, u"Weather.page");
    Parvel::ComponentReference& reference = *weather.FindComponentReference(BString(u"page"));
    ondrel::Node& dock = application->GetNavigation()->GetGizmoDock();
    ondrel::Component first;
    ondrel::Component second;
    ondrel::Component third;
    // The flag picks the end: false puts the component in front of the children, true behind them.
    // The list grows from {first} to {first, second} to {third, first, second}.
    weather.Attach(reference, first, dock, false, nullptr);
    weather.Attach(reference, second, dock, true, nullptr);
    weather.Attach(reference, third, dock, false, nullptr);
    const std::vector<ondrel::Node*> expected = {&third, &first, &second};
    EXPECT_EQ(*dock.GetChildren(), expected);
    // The components are locals of this test while the dock outlives them, so each must be
    // detached before the scope ends.
    for (ondrel::Component* component : {&first, &second, &third}) {
        EXPECT_TRUE(reference.Detach(*component, dock, nullptr));
    }
    EXPECT_TRUE(dock.GetChildren()->empty());
}

TEST_F(PageTest, AComponentThatIsNotInThePackageIsReported) {
    WriteRootMovie(u"\\Movies\\root.odv");
    WritePagePackage(u"\\Movies\\weather.odv");
    testkit::WriteConfiguration(Configuration());
    ASSERT_EQ(LaunchFailure(), "");
    // The package file is valid and only the component name is wrong, so the failure comes from
    // looking up the clip and not from loading the package.
    testkit::WriteConfiguration(
        "<Application OndrelPath=\"Movies\\root.odv\"><Navigation><PageGroup><Page Name=\"Odd.page\" Order=\"1\" "
        "PackageName=\"odd\"><ComponentReference Name=\"page\" OndrelPath=\"Movies\\weather.odv\" "
        "Component=\"NoSuchClip\"/></Page></PageGroup></Navigation></Application>");
    Parvel::ConfigurationDeserializer deserializer(tarnwell::XmlDocument::Load(tarnwell::URL(u"\\parvel.xml")));
    application->Deserialize(deserializer);
    // The movie loaded by the launch is handed over again after the new configuration is read,
    // because the dock requested below is found in it.
    application->GetNavigation()->SetMovie(application->GetRootMovie());
    Parvel::Page& odd = PageAt({}, u"Odd.page");
    ondrel::Node& dock = application->GetNavigation()->GetGizmoDock();
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared as well.
    try {
        odd.Attach(BString(u"page"), dock);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "Page::Attach could not set the GizmoRoot character on the root component");
    }
    // The failed attach must leave no half-built component behind in the dock.
    EXPECT_TRUE(dock.GetChildren()->empty());
}

TEST_F(PageTest, TextsInDoubleBracketsAreLookedUpInTheRootMoviesLocale) {
    // Before the launch there is no root movie to look in, and the text comes back unchanged,
    // brackets included.
    EXPECT_EQ(Utf8(application->GetLocalizedString(BString(u"[[weather]]"))), "[[weather]]");
    ASSERT_EQ(LaunchDefault(), "");
    // The key is stored with its brackets, exactly as the text is passed in.
    application->GetRootMovie()->GetLocale()->AddString(BString(u"[[weather]]"), BString(u"Wetter"));
    EXPECT_EQ(Utf8(application->GetLocalizedString(BString(u"[[weather]]"))), "Wetter");
    // A text that lacks one of the bracket pairs is returned as it is.
    EXPECT_EQ(Utf8(application->GetLocalizedString(BString(u"[weather]]"))), "[weather]]");
    EXPECT_EQ(Utf8(application->GetLocalizedString(BString(u"[["))), "[[");
}

TEST_F(PageTest, ARootMovieWithoutGizmoDock) {
    // The first false leaves out GizmoDock, the second selects the XML form; ModalDock is still
    // written and the scene still plays.
    WriteRootMovie(u"\\Movies\\root.odv", RootMovie{false, false});
    WritePagePackage(u"\\Movies\\weather.odv");
    testkit::WriteConfiguration(Configuration());
    // The launch succeeds without the dock; the error is raised only when the dock is asked for.
    ASSERT_EQ(LaunchFailure(), "");
    try {
        application->GetNavigation()->GetGizmoDock();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "Navigation::Navigate could not find the ondrel group GizmoDock");
    }
}

}  // namespace
}  // namespace shellapp
