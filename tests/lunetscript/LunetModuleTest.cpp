// "Lunet_svc" as a widget page uses it, against the simulated widget service: the manager's visibility messages,
// the widget list and its widgets, opening widgets, the service's registry values and the caption helpers.

#include "LunetScriptState.h"

#include "lunet/WidgetDataBuilder.h"

#include "platform/LunetServiceSimulator.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/ShellLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace platform;
namespace sim = platform::lunet_simulation;
using lunettest::WidgetDataBuilder;

constexpr UINT kOpen = WM_USER + 102;
constexpr UINT kShown = WM_USER + 107;
constexpr UINT kHidden = WM_USER + 108;
constexpr const char16_t* kKey = u"Software\\Orvo\\Parvel\\Lunet";

using Sent = std::array<std::intptr_t, 3>;

// The messages one of the service's windows took, as (message, wParam, lParam); `only` picks one message.
std::vector<Sent> Taken(const sim::WidgetService& service, const char16_t* windowClass, UINT only = 0) {
    std::vector<Sent> taken;
    for (const sim::Message& m : service.messages()) {
        // An only of 0 lets through whatever message the window took, so message 0 cannot be asked
        // for by itself.
        if (m.windowClass == windowClass && (only == 0 || m.message == only)) {
            taken.push_back({static_cast<std::intptr_t>(m.message), static_cast<std::intptr_t>(m.wParam), m.lParam});
        }
    }
    return taken;
}

// The ids are kept apart from the indices, so a test can tell which of the two was sent: index 2
// is id 42. Icon bytes are given for id 40 alone, all zero but the third.
sim::Description ThreeWidgets() {
    std::vector<std::uint8_t> red(sim::kIconDataBytes, 0);
    red[2] = 0xFF;
    return {WidgetDataBuilder().word(3).record(40, u"a").record(41, u"b").record(42, u"c").bytes(), {{40, red}}};
}

class LunetModuleTest : public lunetscript::LunetScriptState {
protected:
    // Requiring machine_status_svc first keeps the shell's load order. The chunk leaves expect as
    // a global for the later chunks. The check is an EXPECT because gtest's fatal ASSERT macros
    // return from the function, which a constructor does not allow.
    LunetModuleTest() {
        EXPECT_EQ(Run("require 'machine_status_svc' require 'Lunet_svc' expect = require 'expect'"), "");
    }
};

// Each new manager reports the foreground answer it finds: 0 gives kHidden, 1 gives kShown.
// Letting go of a manager is reported only when no other one still shows the widgets, so the
// answer has to be set before each LunetManager call.
TEST_F(LunetModuleTest, ManagersTellTheServiceWhetherTheShellShowsThem) {
    sim::WidgetService service({});
    shell_library_simulation::SetForegroundAnswer(0);
    ASSERT_EQ(Run("hidden = LunetManager()"), "");
    shell_library_simulation::SetForegroundAnswer(1);
    ASSERT_EQ(Run("shown = LunetManager()"), "");
    EXPECT_EQ(Taken(service, sim::kCommandWindowClass), (std::vector<Sent>{{kHidden, 0, 0}, {kShown, 0, 0}}));

    // The messages from making the managers are dropped here, so what follows counts only what
    // letting go of them sends.
    service.clearMessages();
    ASSERT_EQ(Run("hidden = nil"), "");
    // Setting the global to nil only makes the manager unreachable; its finaliser, and any message
    // it sends, waits for a collection.
    Collect();
    EXPECT_TRUE(Taken(service, sim::kCommandWindowClass).empty()) << "the other manager still shows the widgets";
    ASSERT_EQ(Run("shown = nil"), "");
    Collect();
    EXPECT_EQ(Taken(service, sim::kCommandWindowClass), (std::vector<Sent>{{kHidden, 0, 0}})) << "the last one goes";
}

// Gallery mode needs no index and sends zeros. Open mode looks the index up in the list, so index
// 2 becomes lParam 42, while 3 and -1 raise an error before anything is sent. Mode 5 answers true
// and sends nothing, even with index 7. Arguments that fit no overload fail in the binding.
TEST_F(LunetModuleTest, OpensWidgetsByTheirIdsAndRefusesIndicesPastTheEnd) {
    sim::WidgetService service(ThreeWidgets());
    EXPECT_EQ(Run(R"lua(
        local manager = LunetManager()
        local widgets = manager:GetAllWidgets()
        expect.eq(widgets:GetCount(), 3)
        expect.eq(manager:OpenWidget(TWidget_WIDGE_MODE_GALLERY), true)
        expect.eq(manager:OpenWidget(TWidget_WIDGE_MODE_OPEN, 2), true)
        expect.raises("vector", manager.OpenWidget, manager, TWidget_WIDGE_MODE_OPEN, 3)
        expect.raises("vector", manager.OpenWidget, manager, TWidget_WIDGE_MODE_OPEN, -1)
        expect.eq(manager:OpenWidget(5, 7), true)
        expect.raises("No matching function for overloaded 'LunetManager_OpenWidget'", manager.OpenWidget, manager, "x")
        expect.raises("No matching function for overloaded 'LunetManager_OpenWidget'", manager.OpenWidget, manager)
        expect.raises("vector", widgets.GetItem, widgets, 3)
    )lua"),
              "");
    // Picking kOpen keeps other messages to the list window out of the comparison.
    EXPECT_EQ(Taken(service, sim::kListWindowClass, kOpen), (std::vector<Sent>{{kOpen, 0, 0}, {kOpen, 3, 42}}))
        << "the third widget's id, not its index; nothing for refused indices or an unknown mode";
}

// The names in the first chunk are globals on purpose: locals would end with the chunk, and the
// second one could not test handles that lived through the refill.
TEST_F(LunetModuleTest, AnOldCollectionShowsTheNewListWhileAHeldWidgetKeepsItsIcon) {
    sim::WidgetService service(ThreeWidgets());
    ASSERT_EQ(Run(R"lua(
        manager = LunetManager()
        before = manager:GetAllWidgets()
        held = before:GetItem(0)
        icon = held:GetIcon()
        expect.eq(icon:GetWidth(), 64)
    )lua"),
              "");
    // Describe changes what the service holds; the script calls GetAllWidgets again before it
    // looks at the old collection, whose count must then be 1 instead of 3.
    service.Describe({WidgetDataBuilder().word(1).record(99, u"new").bytes(), {}});
    EXPECT_EQ(Run(R"lua(
        local after = manager:GetAllWidgets()
        collectgarbage() collectgarbage()
        expect.eq(before:GetCount(), 1, "the old collection views the one list")
        expect.eq(held:GetIcon():GetWidth(), 64, "the held widget and its icon survive the refill")
        expect.eq(icon:GetHeight(), 64)
        expect.eq(swig_type(after:GetItem(0)), "Parvel::Services::Lunet::Widget *")
    )lua"),
              "");
}

TEST_F(LunetModuleTest, RegistryValuesReadTheServicesState) {
    // The service's key exists before the page watches it.
    ASSERT_EQ(RegistrySetDWORD(HKEY_LOCAL_MACHINE, kKey, u"Changed", 0), S_OK);
    // With no stored value the status reads as TWidget_STATUS_OK and the text as empty, so Exists
    // is what tells absent from a real 0. The handler records Changed at each signal, for the
    // count further down.
    ASSERT_EQ(Run(R"lua(
        manager = LunetManager()
        expect.eq(manager._Shutdown:GetValue(), TWidget_STATUS_OK, "absent")
        expect.eq(manager._Shutdown.Exists, false)
        expect.eq(manager._LunetPageUrl.Value, "")
        expect.eq(swig_type(manager._NotifyWidgets), "Parvel::Services::RegistryValue< unsigned int,unsigned int > *")
        changes = {}
        manager._WidgetsChanged.OnValueChanged:connect(function()
            changes[#changes + 1] = manager._WidgetsChanged.Value
        end)
    )lua"),
              "");
    const struct {
        DWORD stored;
        const char* status;
    } cases[] = {{0, "TWidget_STATUS_OK"}, {1, "TWidget_STATUS_SHUTDOWN"}, {2, "TWidget_STATUS_EXCEPTION"},
                 {7, "TWidget_STATUS_OK"}};
    // No Settle stands between the write and the read, so Value has to show the stored number
    // without waiting for a change notification. The unknown status 7 falls back to
    // TWidget_STATUS_OK.
    for (const auto& c : cases) {
        ASSERT_EQ(RegistrySetDWORD(HKEY_LOCAL_MACHINE, kKey, u"Shutdown", c.stored), S_OK);
        EXPECT_EQ(Run(std::string("expect.eq(manager._Shutdown.Value, ") + c.status + ")"), "") << c.stored;
    }
    RegistrySetDWORD(HKEY_LOCAL_MACHINE, kKey, u"NotifyWidgets", 5);
    RegistrySetDWORD(HKEY_LOCAL_MACHINE, kKey, u"AlartCount", 3);
    RegistrySetString(HKEY_LOCAL_MACHINE, kKey, u"LunetInfoUrl", u"https://widgets.example/info");
    // Changed goes from the 0 stored at the start to 1, and Settle lets the notification reach the
    // handler, so changes holds exactly one entry, "1".
    RegistrySetDWORD(HKEY_LOCAL_MACHINE, kKey, u"Changed", 1);
    ui_.Settle();
    EXPECT_EQ(Run(R"lua(
        expect.eq(manager._NotifyWidgets.Value, 5)
        expect.eq(manager._AlartCount:GetValue(), 3)
        expect.eq(manager._LunetInfoUrl.Value, "https://widgets.example/info")
        expect.eq(table.concat(changes, ","), "1")
        manager._Shutdown.Value = TWidget_STATUS_SHUTDOWN
        expect.raises("Invalid argument 2", manager._Shutdown.SetValue, manager._Shutdown, 3)
    )lua"),
              "");
    // 7 is what the last case of the loop stored; the script's assignment of
    // TWidget_STATUS_SHUTDOWN raised no error and left it in place.
    EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kKey, u"Shutdown"), 7u) << "the status has no way back: nothing is written";
    // Only the local value refers to the manager once the global is nil, so a handle that did not
    // keep its owner alive would read through a destroyed object after the collection.
    ASSERT_EQ(Run("local value = manager._AlartCount manager = nil collectgarbage() expect.eq(value.Value, 3)"), "")
        << "a value handle keeps its manager";
}

// nil passes as an absent text object and measures 0, while an object of another class is refused
// by the argument check.
TEST_F(LunetModuleTest, CaptionHelpersMeasureNothingWithoutAText) {
    EXPECT_EQ(Run(R"lua(
        expect.eq(LunetHelper_GetStringWidth(nil, "caption"), 0)
        expect.eq(LunetHelper_GetStringHeight(nil, "caption"), 0)
        expect.raises("Invalid argument 1", LunetHelper_GetStringWidth, LunetManager(), "caption")
    )lua"),
              "");
}

}  // namespace
