// The widget manager: visibility messages, opening widgets by list index, the shared list and its widgets,
// the service's status value, and the "hidden" of a manager that goes.

#include "OpenMessage.h"
#include "WidgetDataBuilder.h"

#include "LunetManager.h"

#include "kit/FakeClock.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include "platform/LunetServiceSimulator.h"
#include "platform/Messages.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lunettest {
namespace {

using namespace platform;
using namespace Parvel::Services::Lunet;
namespace sim = platform::lunet_simulation;

constexpr UINT kShown = WM_USER + 107;
constexpr UINT kHidden = WM_USER + 108;

// Keeps only what went to the command window, so that messages to the list window do not disturb
// the expected sequences.
std::vector<UINT> CommandsSent(const sim::WidgetService& service) {
    std::vector<UINT> sent;
    for (const sim::Message& m : service.messages()) {
        if (m.windowClass == sim::kCommandWindowClass) sent.push_back(m.message);
    }
    return sent;
}

// Returns message, wParam and lParam of one kind of message to the list window; the requests that
// fetch the list are left out.
std::vector<std::array<std::intptr_t, 3>> ListSent(const sim::WidgetService& service, UINT only) {
    std::vector<std::array<std::intptr_t, 3>> sent;
    for (const sim::Message& m : service.messages()) {
        if (m.windowClass == sim::kListWindowClass && m.message == only) {
            sent.push_back({static_cast<std::intptr_t>(m.message), static_cast<std::intptr_t>(m.wParam), m.lParam});
        }
    }
    return sent;
}

// The count comes first, then the records. The ids 40 to 42 differ from the indexes 0 to 2, so a
// mix-up of the two shows.
std::vector<std::uint8_t> ThreeWidgets() {
    return WidgetDataBuilder().word(3).record(40, u"a").record(41, u"b").record(42, u"c").bytes();
}

class LunetManagerTest : public ::testing::Test {
protected:
    ShellVisibility visibility() {
        // The callback reads visible_ at the moment it is called, so a test sets the flag first
        // and then invokes changed_; setting the flag alone sends nothing. It captures the
        // fixture, which therefore has to outlive the managers.
        return {changed_, [this] { return visible_; }};
    }

    // Every send to the simulated service waits on the manual clock, so a busy machine that holds the service's
    // thread back for seconds cannot make one time out.
    testkit::FakeClock clock_;
    testkit::TempRegistry registry_;
    uithread::UiThread ui_;
    tarnwell::event<> changed_;
    bool visible_ = true;
};

TEST_F(LunetManagerTest, FollowsTheShellsVisibility) {
    sim::WidgetService service({});
    {
        visible_ = false;
        // The state is sent on construction, without waiting for the first change.
        LunetManager hidden(visibility());
        EXPECT_EQ(CommandsSent(service), (std::vector<UINT>{kHidden}));
    }
    // Drops the "hidden" that the manager above sent when its scope ended.
    service.clearMessages();
    visible_ = true;
    LunetManager manager(visibility());
    visible_ = false;
    changed_.Invoke();
    visible_ = true;
    changed_.Invoke();
    EXPECT_EQ(CommandsSent(service), (std::vector<UINT>{kShown, kHidden, kShown}));
}

// Every manager says "hidden" when it goes, except while another one shows the widgets.
TEST_F(LunetManagerTest, AManagerThatGoesSaysHiddenUnlessAnotherShowsTheWidgets) {
    sim::WidgetService service({});
    auto first = std::make_unique<LunetManager>(visibility());
    auto second = std::make_unique<LunetManager>(visibility());
    LunetManager third(visibility());
    // Removes the messages the three managers sent on construction, so only what follows is
    // counted.
    service.clearMessages();
    first.reset();
    EXPECT_TRUE(CommandsSent(service).empty()) << "the shell is visible: the others still show the widgets";
    changed_.Invoke();
    // One message from each of the two managers left.
    EXPECT_EQ(CommandsSent(service), (std::vector<UINT>{kShown, kShown})) << "the first one no longer listens";

    service.clearMessages();
    visible_ = false;
    // The third manager is still alive, yet "hidden" is sent: what counts is whether another
    // manager shows the widgets, not whether one exists.
    second.reset();
    EXPECT_EQ(CommandsSent(service), (std::vector<UINT>{kHidden})) << "the shell is hidden: nothing is shown";
}

TEST_F(LunetManagerTest, TheLastManagerSaysHiddenWhereverTheShellIs) {
    sim::WidgetService service({});
    // With no other manager left, the visible shell makes no difference, unlike in the test
    // before.
    for (const bool visible : {true, false}) {
        visible_ = visible;
        auto manager = std::make_unique<LunetManager>(visibility());
        service.clearMessages();
        manager.reset();
        EXPECT_EQ(CommandsSent(service), (std::vector<UINT>{kHidden})) << (visible ? "visible" : "hidden");
    }
}

TEST_F(LunetManagerTest, OpensWidgetsByListIndex) {
    sim::WidgetService service({ThreeWidgets(), {}});
    LunetManager manager(visibility());
    // Fills the list that the indexes below refer to.
    manager.GetAllWidgets();
    EXPECT_TRUE(manager.OpenWidget(WIDGE_MODE_GALLERY, 0));
    EXPECT_TRUE(manager.OpenWidget(WIDGE_MODE_OPEN, 2));
    try {
        // Index 3 equals the size of the list, the first one out of range. The exception has to
        // come before anything is sent, as the comparison at the end shows.
        manager.OpenWidget(WIDGE_MODE_OPEN, 3);
        ADD_FAILURE() << "past the end";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "vector");
    }
    using Sent = std::array<std::intptr_t, 3>;
    EXPECT_EQ(ListSent(service, kOpen), (std::vector<Sent>{{kOpen, 0, 0}, {kOpen, 3, 42}}))
        << "the third widget's id, not the index; nothing for the refused index";
}

TEST_F(LunetManagerTest, CollectionsViewTheOneListAndHandlesKeepTheirWidgets) {
    sim::WidgetService service({ThreeWidgets(), {}});
    LunetManager manager(visibility());
    const auto before = manager.GetAllWidgets();
    ASSERT_EQ(before->GetCount(), 3u);
    // Shares ownership of the widget, so it and its icon stay valid after the list is filled anew;
    // the collection itself keeps no copy.
    const std::shared_ptr<Widget> held = before->GetItemHandle(0);

    // Changes only what the service will answer; the shared list takes it over with the next
    // GetAllWidgets.
    service.Describe({WidgetDataBuilder().word(1).record(99, u"new").bytes(), {}});
    const auto after = manager.GetAllWidgets();
    EXPECT_EQ(before->GetCount(), 1u) << "an old collection shows the new list";
    EXPECT_EQ(before->GetItem(0)->widgetId, 99u);
    EXPECT_EQ(held->widgetId, 40u) << "a held widget survives the refill";
    ASSERT_NE(held->icon, nullptr);
    EXPECT_EQ(held->icon->GetWidth(), 64);
    EXPECT_THROW(after->GetItem(1), std::out_of_range);
}

TEST_F(LunetManagerTest, ShutdownStatusReadsKnownNumbersOnly) {
    // The unknown 7 comes after 2 on purpose for what it can show: a reader that kept its last
    // good value would still give STATUS_EXCEPTION, while the expected result is STATUS_OK.
    const struct {
        DWORD stored;
        WIDGETMANAGER_STATUS status;
    } cases[] = {{0, STATUS_OK}, {1, STATUS_SHUTDOWN}, {2, STATUS_EXCEPTION}, {7, STATUS_OK}};
    // The key is there without the value: a key missing at the first read would not be looked for again.
    registry_.createKey(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel\\Lunet");
    LunetManager manager(visibility());
    EXPECT_EQ(manager.Shutdown().GetValue(), STATUS_OK) << "absent";
    EXPECT_EQ(manager.LunetPageUrl().GetValue(), Bstrlib::BString(u""));
    for (const auto& c : cases) {
        RegistrySetDWORD(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel\\Lunet", u"Shutdown", c.stored);
        // The same manager has to see each new value, so the number is read again and not kept
        // from the first call.
        EXPECT_EQ(manager.Shutdown().GetValue(), c.status) << c.stored;
    }
}

}  // namespace
}  // namespace lunettest
