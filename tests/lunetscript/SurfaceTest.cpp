// The module's script surface against the listing kept in data/surface.txt, and a sweep of every member of its
// classes and its functions with awkward arguments (each call returns or raises a text error; the sanitizers
// watch memory).

#include "LunetScriptState.h"

#include "lunet/WidgetDataBuilder.h"

#include "kit/DebugOutputCapture.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"

#include "platform/LunetServiceSimulator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

namespace sim = platform::lunet_simulation;

class LunetSurfaceTest : public lunetscript::LunetScriptState {
protected:
    // Loading machine_status_svc here puts its globals into the set taken before Lunet_svc is
    // required, so the listing test does not count them as this module's.
    LunetSurfaceTest() { EXPECT_EQ(Run("require 'machine_status_svc' package.loaded.expect = nil"), ""); }
};

TEST_F(LunetSurfaceTest, MatchesTheKeptListing) {
    // This set must be taken before the require below; names already in it cannot be told apart as
    // new afterwards.
    const std::set<std::string> before = testkit::GlobalNames(L());
    ASSERT_EQ(Run("require 'Lunet_svc'"), "");
    testkit::ExpectModuleListing(L(), "LunetManager", before, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

// The chunk returns a table for the sweep. Its makers supply a live object for each class, and
// their closures keep manager and widgets alive after the chunk ends. The other function supplies
// an object of a different class: the collection for LunetManager, the manager for the rest.
const char* const kSweepSettings = R"lua(
local manager = LunetManager()
local widgets = manager:GetAllWidgets()
return {
    makers = {
        Widget = function() return widgets:GetItem(0) end,
        ICollectionWidget = function() return widgets end,
        WidgetCollection = function() return manager:GetAllWidgets() end,
        ItemGeneratorBaseWidget = function() return LibraryGeneratorWidget(widgets, nil, "", 0) end,
        LibraryGeneratorWidget = function() return LibraryGeneratorWidget(widgets, nil, "", 0) end,
        registryvalue_unsignedint = function() return manager._NotifyWidgets end,
        registryvalue_unsignedint_widgetmanagerstatus = function() return manager._Shutdown end,
    },
    other = function(class) return class == "LunetManager" and widgets or manager end,
    functions = {"LunetHelper_GetStringWidth", "LunetHelper_GetStringHeight"},
}
)lua";

TEST_F(LunetSurfaceTest, EveryMemberTakesAwkwardArguments) {
    // The service needs at least one widget, since the Widget maker takes item 0.
    sim::WidgetService service(
        {lunettest::WidgetDataBuilder().word(2).record(7, u"one").record(8, u"two").bytes(), {}});
    ASSERT_EQ(Run("require 'Lunet_svc'"), "");
    const testkit::DebugOutputCapture quiet;
    EXPECT_EQ(testkit::SweepModule(L(), "LunetManager", kSweepSettings), "");
    // Finalisers of what the sweep made run here, while the service still exists and the debug
    // output is still captured.
    Collect();
}

}  // namespace
