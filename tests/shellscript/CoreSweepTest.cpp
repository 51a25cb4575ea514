// Every method, attribute getter and setter of the core module's classes, and every function and constructor
// it adds to the globals, called with each of a set of awkward values in every position up to eight arguments,
// in the root movie's state of a launched application: each call returns or raises a text error (the
// sanitizers watch memory). The classes and functions come from the module's own records, so members that
// join them later are swept without changes here; the engine module's classes have a sweep of their own.

#include "ShellScriptFixture.h"

#include "Parvel/ShellScriptModule.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <set>
#include <string>
#include <vector>

namespace shellscript {
namespace {

// The objects of the sweep that no constructor without arguments gives, reached from the application as pages
// reach them. A maker whose way is not built yet gives nothing, and the class's members are still called.
const char* const kSettings = R"lua(
local function navigation() return Application_Instance():GetNavigation() end
return {
    makers = {
        Application = Application_Instance,
        Glidex = function() return Application_Instance():GetGlidex() end,
        Navigator = function() return Application_Instance():GetNavigator() end,
        Navigation = navigation,
        DialogManager = function() return Application_Instance():GetDialogManager() end,
        Store = function() return Application_Instance():GetStore() end,
        IScopedLog = function() return Application_Instance():GetScopedLog("Application") end,
        Request = function() return navigation():GetCurrentRequest() end,
        Page = function() return navigation():GetCurrentRequest():GetPage() end,
        PageGroup = function() return navigation():GetTopLevelPageGroup() end,
        ILUAMapIteratorIntPage = function() return navigation():GetTopLevelPageGroup():GetOrderedPages() end,
        XmlNode = function() return XmlDocument_Create(URL("\\parvel.xml")) end,
    },
    other = function(class) return ElapsedTimer() end,
}
)lua";

// What the core module brings: the classes it declares, and the functions (constructors among them) that it
// adds to a state that has the engine's module.
struct CoreSurface {
    std::set<std::string> classes;
    std::vector<std::string> functions;
};

CoreSurface CoreModuleSurface() {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    const std::set<std::string> engineGlobals = testkit::GlobalNames(L);
    luaopen_shell(L);
    CoreSurface surface;
    if (const swig_module_info* module = testkit::ModuleDeclaringClass(L, "Application")) {
        surface.classes = testkit::DeclaredClassNames(*module);
    }
    for (const std::string& name : testkit::GlobalNames(L)) {
        lua_getglobal(L, name.c_str());
        if (engineGlobals.count(name) == 0 && lua_isfunction(L, -1)) {
            surface.functions.push_back(name);
        }
        lua_pop(L, 1);
    }
    return surface;
}

using CoreSweep = ShellScriptFixture;

TEST_F(CoreSweep, EveryMemberAndFunctionTakesAwkwardArguments) {
    const CoreSurface core = CoreModuleSurface();
    ASSERT_EQ(core.classes.count("Time"), 1U);
    ASSERT_EQ(core.classes.count("ElapsedTimer"), 0U);
    ASSERT_FALSE(core.functions.empty());
    EXPECT_EQ(testkit::SweepWithSettings(
                  state, kSettings, [&](const std::string& name) { return core.classes.count(name) != 0; },
                  core.functions),
              "");
}

}  // namespace
}  // namespace shellscript
