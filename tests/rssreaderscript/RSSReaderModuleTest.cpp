// "RSSReader_svc" as pages use it, on the fake clock with our own ticker plugins: entries reach listeners as the
// reader's one RSSInfo, which a listener's handle keeps alive; the registry reader's Launch; the kept listing
// and a sweep of every member.

#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"
#include "kit/LuaEval.h"
#include "kit/PluginFolder.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include "RSSReaderScriptModule.h"
#include "swig/MachineStatusModule.h"

#include "ondrel/ScriptModule.h"
#include "platform/Launch.h"
#include "platform/Registry.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Settings key under HKEY_CURRENT_USER; the tests write EnableOnHomeScreen and Id here before a
// script calls Init.
constexpr char16_t kUserKey[] = u"Software\\Orvo\\VendrillMessage";

// Runs scripts in one Lua state against fakes for the clock, registry, UI thread, plugin folder
// and debug output. The state is the last member, so it is built once the fakes stand and would be
// destroyed before them.
class RSSReaderModuleTest : public ::testing::Test {
protected:
    // Registers the module openers, then loads the shared helpers. Two parent_path() calls climb
    // from the data folder, so /t/a/data leads to /t/scriptmodule/cases/expect.lua. The script
    // assigns eq and raises without local, which makes them globals that later Run calls can use.
    RSSReaderModuleTest()
        : state_(testkit::NewModuleState(luaopen_ondrel, {{"machine_status_svc", luaopen_machine_status_svc},
                                                          {"RSSReader_svc", luaopen_RSSReader_svc}})) {
        const std::filesystem::path expect = std::filesystem::path(PARVEL_TEST_DATA).parent_path().parent_path() /
                                             "scriptmodule" / "cases" / "expect.lua";
        EXPECT_EQ(Run("require 'machine_status_svc' local e = dofile([[" + expect.string() +
                      "]]) eq, raises = e.eq, e.raises"),
                  "");
    }
    ~RSSReaderModuleTest() override {
        // Closing the state finalizes the handles that scripts still hold, and this must happen
        // while the fakes are alive. The UI thread settles only after that.
        state_.reset();
        ui_.Settle();
    }

    lua_State* L() const { return state_.get(); }
    std::string Run(const std::string& script) {
        return testkit::RunError(L(), script);
    }
    // The clock moves first and the pump follows, so that work which has fallen due reaches the
    // listeners before this returns.
    void Advance(int milliseconds) {
        clock_.AdvanceMilliseconds(static_cast<platform::DWORD>(milliseconds));
        ui_.Pump();
    }
    // Builds a 2052-byte record of zeros with the title at offset 510. The length is not checked:
    // a title of up to 254 bytes keeps a zero behind it before the summary field at 765.
    void HandOutDroskEntry(const std::string& title) {
        std::array<unsigned char, 2052> entry{};
        std::memcpy(entry.data() + 510, title.data(), title.size());
        testkit::PluginExport<void (*)(const unsigned char*, std::size_t)>(u"viredazivizu.dll", "TestTicker_SetEntry")(
            entry.data(), entry.size());
    }

    testkit::FakeClock clock_;
    testkit::TempRegistry registry_;
    uithread::UiThread ui_;
    testkit::PluginFolder plugins_;
    testkit::DebugOutputCapture output_;
    tarnwell::LuaStatePtr state_;
};

// Both scripts share the globals reader and entries, so the second one goes on with the objects of
// the first. Start passes on the waiting entry at once, and the next one arrives within the 3000
// ms step.
TEST_F(RSSReaderModuleTest, ListenersGetTheReadersOneEntryWhichTheirHandleKeeps) {
    plugins_.Install(PARVEL_TEST_PLUGINS, "drosk_ticker.so", "drosk_ticker.so");
    // Written before Init, after which EnableRSS.Value reads true.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kUserKey, u"EnableOnHomeScreen", 5u),
              platform::ERROR_SUCCESS);
    HandOutDroskEntry("first");
    ASSERT_EQ(Run(R"(
        require 'RSSReader_svc'
        reader = RSSReader_API_Drosk()
        eq(reader:Init(), true)
        eq(swig_type(reader.EnableRSS), "Parvel::Services::RegistryValue< unsigned int,bool > *")
        eq(reader.EnableRSS.Value, true)
        entries = {}
        reader.onMessageInfoChange:connect(function(info) entries[#entries + 1] = info end)
        reader:Start()
        eq(#entries, 1)
        eq(entries[1].strTitle, "first")
        eq(entries[1].nScrollSpeed, 100)
        eq(entries[1].iScrollTime, 1)
        eq(entries[1].strOtherInfo, "")
    )"),
              "");
    HandOutDroskEntry("second");
    Advance(3000);
    // Both table slots hold the same RSSInfo, so entries[1] now shows "second" too, and a write
    // through one handle is seen through the other. Dropping the reader and collecting twice must
    // leave that object usable. An RSSInfo passed as self to Init is refused as argument 1.
    EXPECT_EQ(Run(R"(
        eq(#entries, 2)
        eq(swig_equals(entries[1], entries[2]), true, "the same RSSInfo each time")
        eq(entries[1].strTitle, "second")
        entries[2].strTitle = "changed by the page"
        eq(entries[1].strTitle, "changed by the page")
        reader = nil
        collectgarbage() collectgarbage()
        eq(entries[1].strTitle, "changed by the page", "the entry outlives its reader")
        local other = RSSReader_API_Drosk()
        raises("Invalid argument 1", other.Init, entries[1])
    )"),
              "");
}

// The numeric Id 42 has to arrive as the text "42" on the command line of the program named in the
// machine's registry.
TEST_F(RSSReaderModuleTest, TheRegistryReaderLaunchesTheTickerProgramWithTheId) {
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kUserKey, u"Id", 42u),
              platform::ERROR_SUCCESS);
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, u"Software\\Jeyo\\MobileRssTicker.Garsk",
                                              u"launch", std::u16string_view(u"\\Windows\\garsk.exe")),
              platform::ERROR_SUCCESS);
    // The launch record is not a member of the fixture, so it is emptied here to keep the count
    // below to this script.
    platform::launch_simulation::ClearLaunches();
    EXPECT_EQ(Run(R"(
        require 'RSSReader_svc'
        local reader = RSSReader_Registry()
        eq(reader:Init(), true)
        eq(reader.EnableRSS.Value, false)
        reader:Launch()
        eq(RSSReader_API_Morvek():Init(), false, "no library; without a program path nothing starts")
    )"),
              "");
    const auto launches = platform::launch_simulation::Launches();
    // An ASSERT, because the lines below index both elements.
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].commandLine, u"hidden");
    EXPECT_EQ(launches[1].image, u"\\Windows\\garsk.exe");
    EXPECT_EQ(launches[1].commandLine, u"42");
}

TEST_F(RSSReaderModuleTest, MatchesTheKeptListing) {
    // Taken before require, so that the listing can tell the module's new globals from those
    // already present.
    const std::set<std::string> before = testkit::GlobalNames(L());
    ASSERT_EQ(Run("require 'RSSReader_svc'"), "");
    testkit::ExpectModuleListing(L(), "RSSInfo", before, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

// Supplies the sweep with a second object for a class: a new Drosk reader for RSSReader_Registry,
// otherwise the one registry reader initialised here. The and/or form works as a choice because a
// reader object counts as true in Lua.
const char* const kSweepSettings = R"lua(
local reader = RSSReader_Registry()
reader:Init()
return {
    other = function(class) return class == "RSSReader_Registry" and RSSReader_API_Drosk() or reader end,
}
)lua";

TEST_F(RSSReaderModuleTest, EveryMemberTakesAwkwardArguments) {
    plugins_.Install(PARVEL_TEST_PLUGINS, "drosk_ticker.so", "drosk_ticker.so");
    plugins_.Install(PARVEL_TEST_PLUGINS, "morvek_ticker.so", "morvek_ticker.so");
    ASSERT_EQ(Run("require 'RSSReader_svc'"), "");
    EXPECT_EQ(testkit::SweepModule(L(), "RSSInfo", kSweepSettings), "");
    // Full collections finalize the objects the sweep dropped while the plugins and fakes still
    // exist, so a bad release shows up inside this test.
    lua_gc(L(), LUA_GCCOLLECT, 0);
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

}  // namespace
