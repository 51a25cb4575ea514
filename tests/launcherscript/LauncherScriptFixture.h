#pragma once
// A fresh script state with the standard libraries, the engine's module and "launcher_svc" required, on the
// test's thread as the UI thread, over a fresh device root and registry, with a fake clock and a shell that
// has an icon for every path but "\none..." ones.

#include "LauncherScriptModule.h"

#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"
#include "kit/LuaEval.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"
#include "ondrel/ScriptModule.h"
#include "platform/Gdi.h"
#include "platform/ShellFiles.h"
#include "tarnwell/ProcessWide.h"
#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace launcherscript {

class LauncherScriptFixture : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        clock_.emplace();
        registry_.emplace();
        ui_.emplace();
        platform::shell_simulation::SetIconProvider([](std::u16string_view path) -> platform::HICON {
            if (path.substr(0, 5) == u"\\none") return nullptr;
            return platform::icon_simulation::CreateIcon(1, 1, {0x00FF00}, {false});
        });
        state_ = testkit::NewModuleState(luaopen_ondrel, {{"launcher_svc", luaopen_launcher_svc}});
        ASSERT_EQ(Run("require 'launcher_svc'"), "");
    }
    void TearDown() override {
        Collect();
        state_.reset();
        ui_->Pump();
        // The process's icon loader and its thread end here, before the clock, the icon provider, the registry and
        // the device root of this test that they use.
        tarnwell::process_wide::EndAll();
        platform::shell_simulation::SetIconProvider({});
        ui_.reset();
        registry_.reset();
        clock_.reset();
        TempDeviceRoot::TearDown();
    }

    lua_State* L() const { return state_.get(); }
    // Runs a chunk; "" on success, else the error value as text.
    std::string Run(const std::string& script) { return testkit::RunError(L(), script); }
    // The value of an expression as text (tostring), or "error: <message>".
    std::string Eval(const std::string& expression) { return testkit::Eval(L(), "return tostring(" + expression + ")"); }
    void Collect() {
        lua_gc(L(), LUA_GCCOLLECT, 0);
        lua_gc(L(), LUA_GCCOLLECT, 0);
    }
    // Pumps the UI thread until the expression is true; false after 20 s of real time.
    bool PumpUntil(const std::string& expression) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Eval(expression) != "true") {
            if (std::chrono::steady_clock::now() > deadline) return false;
            ui_->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::optional<testkit::FakeClock> clock_;
    testkit::DebugOutputCapture output_;
    std::optional<testkit::TempRegistry> registry_;
    std::optional<uithread::UiThread> ui_;
    tarnwell::LuaStatePtr state_;
};

}  // namespace launcherscript
