// "calvex_bootstrap_svc" in a page script: the constants, the identity, a provisioning request against the
// local server with both events, and the wrappers' errors; the module's surface against the kept listing and a
// sweep of every member with awkward arguments.

#include "shellscript/ShellScriptFixture.h"

#include "CalvexBootstrapScriptModule.h"

#include "Parvel/ShellScriptModule.h"
#include "kit/DebugOutputCapture.h"
#include "kit/FreshProcess.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "kit/ScriptedHttpServer.h"
#include "ondrel/ScriptModule.h"
#include "platform/RadioLibrary.h"
#include "platform/Registry.h"
#include "platform/Telephony.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace calvexbootstrapscript {
namespace {

using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// The modules' type records live for the process, and a module opened before in it (by the shell's tests here)
// has given the types they share its classes: the listing is made in a process of its own.
TEST(CalvexBootstrapSurface, MatchesTheKeptListing) {
    testkit::InFreshProcess([] {
        tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
        lua_State* L = state.get();
        luaL_openlibs(L);
        luaopen_ondrel(L);
        // The global names are taken after the engine has been opened and before the module is, so
        // the listing can tell the names the module adds from those that were there already.
        // Opening the module first would hide its own names among the engine's.
        const std::set<std::string> engineGlobals = testkit::GlobalNames(L);
        luaopen_calvex_bootstrap_svc(L);
        testkit::ExpectModuleListing(L, "CCalvexBootstrap", engineGlobals,
                                     std::string(PARVEL_TEST_DATA) + "/surface.txt");
    });
}

// Each test starts with the module already required by the page state. Run and Eval work on that
// state's globals, so service, result and statuses set by one Run are still there for later calls.
class CalvexBootstrapScriptTest : public shellscript::ShellScriptFixture {
protected:
    void SetUp() override {
        // The name has to be registered before the require at the end of SetUp can find it.
        // TearDown takes it away again with a null function.
        Parvel::RegisterServiceScriptModule("calvex_bootstrap_svc", &luaopen_calvex_bootstrap_svc);
        platform::radio_library::Install();
        platform::telephony_simulation::SetLines({{u"Cellular Line", u"+15551234567"}});
        ShellScriptFixture::SetUp();
        platform::HKEY key = nullptr;
        platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, u"Software\\Orvo\\PhoneInfo", &key, nullptr);
        const std::u16string meid = u"A0000012345678";
        // The size is in bytes and includes the terminator: 14 characters give (14 + 1) * 2 = 30.
        platform::RegSetValueEx(key, u"MEID", platform::REG_SZ, reinterpret_cast<const platform::BYTE*>(meid.c_str()),
                                static_cast<platform::DWORD>((meid.size() + 1) * 2));
        platform::RegCloseKey(key);
        ASSERT_EQ(Run("require 'calvex_bootstrap_svc'"), "");
    }
    void TearDown() override {
        // Lua finalises an unreachable userdata in one collection and frees its memory in a later
        // one, hence two. Anything this posts to the dispatcher is processed before the base
        // fixture goes down.
        Run("service = nil collectgarbage() collectgarbage()");
        application->GetMainDispatcher().ProcessAll();
        ShellScriptFixture::TearDown();
        Parvel::RegisterServiceScriptModule("calvex_bootstrap_svc", nullptr);
        platform::telephony_simulation::Reset();
    }
    // The script must have set result to '' beforehand. Running into the 20 second limit is not
    // reported here; the caller notices it when its check of result fails.
    void AwaitResult() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Eval("result") == "" && std::chrono::steady_clock::now() < end) {
            // The events reach the script through the main dispatcher, so waiting without draining
            // it would never see a result.
            application->GetMainDispatcher().ProcessAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(CalvexBootstrapScriptTest, APageProvisionsAgainstTheLocalServer) {
    EXPECT_EQ(Eval("CalvexBootstrapStatus_Idle"), "0");
    EXPECT_EQ(Eval("CalvexBootstrapStatus_Completed"), "9");
    EXPECT_EQ(Eval("CalvexBootstrapStatus_Disconnected"), "10");
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, "ok"));
    // Both handlers are connected before Start, so the first status, 0, is not missed.
    ASSERT_EQ(Run("service = CCalvexBootstrap(nil) result = '' statuses = {} "
                  "service.OnStatus:connect(function(s) statuses[#statuses + 1] = s end) "
                  "service.OnCompletion:connect(function(text) result = text end) "
                  "service:Start('" + server.Url("/provision") + "')"),
              "");
    AwaitResult();
    // The completion event carries this text, not the server's body "ok".
    EXPECT_EQ(Eval("result"), "Closed");
    // Completed, 9, is not among the values sent to OnStatus by the time the result arrives;
    // GetStatus on the next line does give it.
    EXPECT_EQ(Eval("table.concat(statuses, ',')"), "0,1,2,3,5");
    EXPECT_EQ(Eval("service:GetStatus()"), "9");
    EXPECT_EQ(Eval("service:GetMEID()"), "A0000012345678");
    EXPECT_EQ(Eval("service:GetMSISDN()"), "+15551234567");
    EXPECT_EQ(Eval("service:GetNAI()"), "");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The plus sign must travel as %2B, since a bare plus in a form body stands for a space. The
    // empty NAI still has its field.
    EXPECT_EQ(requests[0].body, "MEID=A0000012345678&MSISDN=%2B15551234567&NAI=");
}

TEST_F(CalvexBootstrapScriptTest, WrongArgumentsAndReadOnlyEvents) {
    ASSERT_EQ(Run("service = CCalvexBootstrap(nil)"), "");
    // The dot call passes the object explicitly, so argument 1 is the service itself, here nil and
    // on the next line a value of another class.
    EXPECT_TRUE(FailsWith("service.Start(nil, 'https://127.0.0.1/')", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("service.GetStatus(Vector3())", "Invalid argument 1"));
    // This module's own text for read-only members, not the runtime's default.
    EXPECT_TRUE(FailsWith("service.OnStatus = 1", "This variable is immutable"));
    EXPECT_TRUE(FailsWith("service.OnCompletion = print", "This variable is immutable"));
    // Four backslashes here are two in the Lua source and one in the string the method gets.
    EXPECT_EQ(Eval("tostring(service:IsUpdated('\\\\missing.txt'))"), "true");
    EXPECT_EQ(Eval("service:GetRedirectURL()"), "");
}

// The chunk returns a table for the sweep. Its other function gives a Vector3 whatever class it is
// asked about, a value of the kind GetStatus refuses above.
const char* const kSettings = R"lua(
return {
    other = function(class) return Vector3() end,
    functions = {"CCalvexBootstrap"},
}
)lua";

TEST_F(CalvexBootstrapScriptTest, EveryMemberTakesAwkwardArguments) {
    const testkit::DebugOutputCapture quiet;
    EXPECT_EQ(testkit::SweepWithSettings(state, kSettings,
                                         [](const std::string& name) { return name == "CCalvexBootstrap"; }),
              "");
    // Objects the sweep left unreachable are finalised here, while the test is still running.
    ASSERT_EQ(Run("collectgarbage() collectgarbage()"), "");
}

}  // namespace
}  // namespace calvexbootstrapscript
