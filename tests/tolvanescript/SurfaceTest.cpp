// The module's script surface against the listing kept in data/surface.txt, and a sweep of every member of its
// classes and its functions with awkward arguments (each call returns or raises a text error; the sanitizers
// watch memory).

#include "TolvaneScriptState.h"

#include "kit/DebugOutputCapture.h"
#include "kit/PluginFolder.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"

#include "TolvaneDownloadsWrapper.h"

#include "ondrel/ScriptModule.h"
#include "ondrel/script/ListClassTables.h"
#include "swig/MachineStatusModule.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class TolvaneSurfaceTest : public tolvanescript::TolvaneScriptState {
protected:
    TolvaneSurfaceTest() { EXPECT_EQ(Run("require 'machine_status_svc' package.loaded.expect = nil"), ""); }
};

TEST_F(TolvaneSurfaceTest, MatchesTheKeptListing) {
    const std::set<std::string> before = testkit::GlobalNames(L());
    ASSERT_EQ(Run("require 'tolvane_svc'"), "");
    testkit::ExpectModuleListing(L(), "TolvaneStatus", before, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

const char* const kSweepSettings = R"lua(
local downloads = TolvaneDownloadsWrapper()
local categories = seeded
local status = TolvaneStatus()
return {
    makers = {
        TolvaneCategory = function() return categories:GetItem(0) end,
        ICollectionTolvaneCategory = function() return categories end,
        ItemGeneratorBaseTolvaneCategory = function() return LibraryGeneratorTolvaneCategory(categories, nil, "", 0) end,
        LibraryGeneratorTolvaneCategory = function() return LibraryGeneratorTolvaneCategory(categories, nil, "", 0) end,
        registryvalue_unsignedint_clocktypes_value = function() return status.ClockType end,
    },
    other = function(class) return class == "TolvaneStatus" and downloads or status end,
    functions = {"Tolvane_NavigateTo", "TolvanePhotos_GetStatus"},
}
)lua";

// Without the libraries: their bindings would stay for the process, and the module's tests tell the story of
// a library that appears later (the wrapper's calls into a present library are the native tests').
TEST_F(TolvaneSurfaceTest, EveryMemberTakesAwkwardArguments) {
    testkit::PluginFolder emptyFolder;
    ASSERT_EQ(Run("require 'tolvane_svc'"), "");
    // A category as the library would have listed it, which scripts cannot make themselves.
    using Categories = Parvel::Operators::Tolvane::TolvaneCategoryCollection;
    auto* seeded = new Categories();
    seeded->AddItem({Bstrlib::BString(u"News"), Bstrlib::BString(u"news.png"), 10, {}, {}, {}, false});
    ondrel::script::CountedCollection<Categories>::PushObject(L(), seeded, tarnwell::swig::TypeSlot<Categories>);
    lua_setglobal(L(), "seeded");
    const testkit::DebugOutputCapture quiet;
    EXPECT_EQ(testkit::SweepModule(L(), "TolvaneStatus", kSweepSettings), "");
    Collect();
}

}  // namespace
