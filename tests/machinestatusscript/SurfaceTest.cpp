// The two modules' script surface against the listing kept in data/surface.txt, and a sweep of every member of
// their classes with awkward arguments (each call returns or raises a text error; the sanitizers watch memory).

#include "ScriptState.h"

#include "kit/DebugOutputCapture.h"
#include "kit/LuaEval.h"
#include "kit/MachineProfile.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "kit/ShellProxy.h"

#include "ondrel/ScriptModule.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The two modules, each found by a class it declares.
std::vector<const swig_module_info*> ServiceModules(lua_State* L) {
    // The order counts: the listing walks the modules in this sequence and puts the globals they
    // added under the first. An entry is null if its class is not found, which the callers check.
    return {testkit::ModuleDeclaringClass(L, "MachineStatus"), testkit::ModuleDeclaringClass(L, "CShellNotifyIcon")};
}

// The globals of a state with the standard libraries and the engine's module: what the modules' listing leaves out.
std::set<std::string> EngineGlobals() {
    // The temporary state lives until the end of the full expression, and the names are returned
    // as strings of their own, so nothing refers to the state once it has closed.
    return testkit::GlobalNames(testkit::NewModuleState(luaopen_ondrel, {}).get());
}

class SurfaceTest : public msscript::ScriptState {
protected:
    // Both modules are loaded here, before any listing or sweep, because the tests look their
    // classes up in this state.
    SurfaceTest() {
        testkit::SeedMachineStatusProfile();
        ui_.Settle();
        EXPECT_EQ(Run("require 'machine_status_svc' require 'shellnotifyicon_svc'"), "");
    }
};

TEST_F(SurfaceTest, MatchesTheKeptListing) {
    // The shared checks are a test helper and not part of the modules, so they are taken out
    // before the surface is listed.
    ASSERT_EQ(Run("package.loaded.expect = nil"), "");
    // The globals both modules added are listed once, with the first.
    std::set<std::string> listedGlobals = EngineGlobals();
    std::string listing;
    // The set starts with the engine's names alone. After the first module it is replaced by all
    // the globals of this state, so the second pass finds no new ones and adds only what belongs
    // to its module.
    for (const swig_module_info* module : ServiceModules(L())) {
        ASSERT_NE(module, nullptr);
        listing += testkit::ScriptSurfaceListing(L(), *module, listedGlobals);
        listedGlobals = testkit::GlobalNames(L());
    }
    testkit::ExpectKeptListing(listing, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

// Takes a list of {class, name, function} entries. Every function gets each awkward value alone,
// then one to four copies of it, once behind a valid receiver and once with the value itself as
// receiver. For 0 that means f(0), f(object, 0), f(0, 0) and so on. Raising is allowed, but an
// error that is not a string is collected and reported at the end. A receiver comes from makers,
// then from a MachineStatus attribute, then from the class's constructor, and is nil if none fits.
// A new class without a constructor needs an entry.
const char* const kSweep = R"lua(
local members = ...
local status = MachineStatus()
local settings = SettingsItemManager()
local tones = RingToneManager():GetAllRingtones()
local makers = {
    ICollectionRingTone = function() return tones end,
    RingToneCollection = function() return tones end,
    ICollectionSettingsItem = function() return settings:GetAllSettingsItems() end,
    SettingsItemCollection = function() return settings:GetAllSettingsItems() end,
    vectorSettingsRequirementsValue = function() return settings:GetAllSettingsItems():GetItem(4).Requirements end,
    ItemGeneratorBaseRingTone = function() return LibraryGeneratorRingTone(tones, nil, "", 0) end,
    ItemGeneratorBaseSettingsItem = function()
        return LibraryGeneratorSettingsItem(settings:GetAllSettingsItems(), nil, "", 0)
    end,
}
-- A value of each value class, from the machine status (registryvalue_unsignedint_int has none).
local values = {
    registryvalue_unsignedint = "SystemVolume", registryvalue_unsignedint_bool = "WifiOn",
    registryvalue_unsignedint_networktype_value = "AvailableNetwork",
    registryvalue_unsignedint_bluetoothconnectionstatus_value = "BluetoothStatus",
    registryvalue_unsignedint_busystatus_value = "AllDayAppointmentBusyStatus",
    registryvalue_unsignedint_volumelevel_value = "ScreenVolume", registryvalue_color = "FadeColor",
    registryvalue_string = "MobileOperator", registryvalue_string_ringmodetype_value = "RingMode",
    registryvalue_string_profile_value = "ActiveProfile", registryvalue_string_bool = "IsArcMsgAdded",
    registryvalue_binaryregistrydata_time = "CurrentTime", registryvalue_binaryregistrydata_bool = "AlarmOn_0",
    registryvalue_binaryregistrydata_unsignedchar = "AlarmDays_0",
}
local function make(class)
    if makers[class] then return makers[class]() end
    if values[class] then return status[values[class]] end
    local constructor = rawget(_G, class)
    if type(constructor) == "function" then return constructor() end
    return nil
end
local failures = {}
local function try(label, f, ...)
    local ok, err = pcall(f, ...)
    if not ok and type(err) ~= "string" then failures[#failures + 1] = label .. ": error value of type " .. type(err) end
end
local swept = 0
members[#members + 1] = {"(module)", "MachineStatus_GetPhoneNumber", MachineStatus_GetPhoneNumber}
for _, entry in ipairs(members) do
    local class, name, f = entry[1], entry[2], entry[3]
    -- The registry refresh runs on a worker thread that would outlive the test's registry.
    local arguments = name == "ForceRegistrySync" and {} or
                      {{}, {nil}, {0}, {-1}, {1e9}, {0 / 0}, {math.huge}, {""}, {"x"}, {{}}, {function() end},
                       {Vector3()}, {status}}
    for _, value in ipairs(arguments) do
        local label = class .. "." .. name
        try(label, f, unpack(value, 1, #value))
        for count = 1, 4 do
            local repeated = {}
            for i = 1, count do repeated[i] = value[1] end
            try(label, f, make(class), unpack(repeated, 1, count))
            try(label, f, value[1], unpack(repeated, 1, count))
        end
        swept = swept + 1
    end
    collectgarbage()
end
assert(swept > 0)
if #failures > 0 then error(table.concat(failures, "\n")) end
)lua";

TEST_F(SurfaceTest, EveryMemberTakesAwkwardArguments) {
    // Collects the class names of both modules, so that the filter below leaves the engine's own
    // classes out of the sweep.
    std::set<std::string> serviceClasses;
    for (const swig_module_info* module : ServiceModules(L())) {
        ASSERT_NE(module, nullptr);
        const std::set<std::string> declared = testkit::DeclaredClassNames(*module);
        serviceClasses.insert(declared.begin(), declared.end());
    }
    // Present for the whole sweep, so that calls on the notification icons meet the simulated
    // shell.
    testkit::ShellProxy proxy;
    const testkit::DebugOutputCapture quiet;  // the members' own debug lines, thousands of them
    // The chunk stays on the stack as a function, and PushMembers then puts its one argument above
    // it, which is the layout lua_pcall expects. Nothing may be pushed in between.
    ASSERT_EQ(luaL_loadbuffer(L(), kSweep, std::char_traits<char>::length(kSweep), "sweep"), 0);
    testkit::PushMembers(L(), [&](const std::string& name) { return serviceClasses.count(name) != 0; });
    const int result = lua_pcall(L(), 1, 0, 0);
    // The message is evaluated only on failure, when the error value is on top of the stack. The
    // null check is needed because an error value need not convert to text.
    EXPECT_EQ(result, 0) << (lua_tostring(L(), -1) != nullptr ? lua_tostring(L(), -1) : "non-text error");
    lua_settop(L(), 0);
    // Finalises the objects made by the sweep while the proxy and the output capture are still in
    // place.
    Collect();
}

}  // namespace
