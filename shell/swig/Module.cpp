// Opening the core module, and the preload table through which scripts require the service modules.

#include "Parvel/ShellScriptModule.h"

#include "Classes.h"
#include "Constants.h"
#include "Functions.h"
#include "NativeTypes.h"
#include "TypeTable.h"

#include "tarnwell/swig/Types.h"

#include <stdexcept>
#include <string>

namespace Parvel {
namespace {

// The open function registered for each entry of kServiceScriptModules (null: not built into this program).
std::array<lua_CFunction, 17>& ServiceOpeners() {
    // A local static is built on the first call, so a module may register from a static
    // initializer in another source file whatever the order of initialization. The empty braces
    // set every entry to null.
    static std::array<lua_CFunction, 17> openers{};
    return openers;
}

// Native types that scripts see through a class of another type: a request's address is a URL to them.
void FillBorrowedTypeHandles() {
    // This copies the slot's present value, not its address, so it must run after the core module
    // has been opened. A handle that is already set is kept.
    if (RequestURL::s_pvSwigType == nullptr) {
        RequestURL::s_pvSwigType = tarnwell::swig::TypeSlot<tarnwell::URL>;
    }
}

}  // namespace

// A name's position here is its index in ServiceOpeners, so both arrays must keep the same length.
// Names are compared exactly, including case.
const std::array<std::string_view, 17> kServiceScriptModules = {"io_svc",
                                                                "machine_status_svc",
                                                                "messaging_svc",
                                                                "weather_svc",
                                                                "contacts_database_svc",
                                                                "call_log_database_svc",
                                                                "melvane_svc",
                                                                "camera_album_svc",
                                                                "tolvane_svc",
                                                                "Quintel_manager_svc",
                                                                "favorites_svc",
                                                                "launcher_svc",
                                                                "calvex_bootstrap_svc",
                                                                "shellnotifyicon_svc",
                                                                "RSSReader_svc",
                                                                "Lunet_svc",
                                                                "brenn_custmail_svc"};

// Registering a name again replaces its opener. Lua states already set up by
// InstallShellScriptModules don't see the change.
void RegisterServiceScriptModule(std::string_view name, lua_CFunction open) {
    for (std::size_t i = 0; i < kServiceScriptModules.size(); ++i) {
        if (kServiceScriptModules[i] == name) {
            ServiceOpeners()[i] = open;
            return;
        }
    }
    // Reached only when no name matched, so a misspelt name fails at registration instead of at a
    // script's later require.
    throw std::invalid_argument("RegisterServiceScriptModule: no service module is named " + std::string(name));
}

void PreloadScriptModule(lua_State* L, const char* name, lua_CFunction open) {
    lua_getglobal(L, "package");
    // Without the package library the global is nil. That one value is popped and nothing is
    // registered.
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, "preload");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, open);
        // This pops the function and leaves package and preload on the stack. An earlier entry of
        // the same name is replaced.
        lua_setfield(L, -2, name);
    }
    // Two values are left whether or not preload was a table, so one pop restores the stack on
    // both paths.
    lua_pop(L, 2);
}

// The core module is opened at once, while service modules are only entered in package.preload and
// open when a script first requires them.
void InstallShellScriptModules(lua_State* L) {
    luaopen_shell(L);
    for (std::size_t i = 0; i < kServiceScriptModules.size(); ++i) {
        if (lua_CFunction open = ServiceOpeners()[i]) {
            // Lua needs a null-terminated name, which a string_view doesn't promise. The temporary
            // string lives until the call returns.
            PreloadScriptModule(L, std::string(kServiceScriptModules[i]).c_str(), open);
        }
    }
}

}  // namespace Parvel

int luaopen_shell(lua_State* L) {
    const swig_lua_module module{Parvel::script::TypeTable(), Parvel::script::kFunctions, Parvel::script::kClasses,
                                 Parvel::script::kConstants};
    const int results = SWIG_Lua_OpenModule(L, module);
    // Opening the module comes first because the handles filled here are copied from its type
    // slots. The result count is kept from before and returned unchanged.
    Parvel::FillBorrowedTypeHandles();
    return results;
}
