// The platform's lookups over its plug-in lists, the stage factory and the script-module hook.

#include "ondrel/Platform.h"

#include "ondrel/GLESStage.h"
#include "ondrel/ScriptModule.h"

#include <lua.hpp>

#include <atomic>
#include <new>

namespace ondrel {

namespace {

// One pointer for the whole process, not one per Platform. It is atomic so that storing an opener
// on one thread cannot race with the load in OpenScriptModule; null means there is no extra opener
// to run.
std::atomic<Platform::ScriptModuleOpener> g_scriptModuleOpener{nullptr};

}  // namespace

Platform::Platform() = default;

Platform::~Platform() = default;

bool Platform::Initialize() { return true; }

bool Platform::CreateStage(Stage** out) {
    if (out == nullptr) {
        return false;
    }
    *out = new (std::nothrow) GLESStage();
    return *out != nullptr;
}

// Plug-ins are asked in registration order and the first to return true ends the search, so an
// earlier plug-in hides a later one that handles the same type name.
bool Platform::CreateAsset(const Bstrlib::BString& typeName, Asset** out) {
    for (const std::unique_ptr<AssetPlugin>& plugin : assetPlugins_) {
        if (plugin->Create(typeName, out)) {
            return true;
        }
    }
    return false;
}

bool Platform::CreateCharacter(const Bstrlib::BString& typeName, boost::intrusive_ptr<BaseCharacter>& out) {
    for (const std::unique_ptr<CharacterPlugin>& plugin : characterPlugins_) {
        if (plugin->Create(typeName, out)) {
            return true;
        }
    }
    return false;
}

bool Platform::OpenScriptModule(lua_State* state) {
    if (state == nullptr) {
        return true;
    }
    // The openers may leave values on the Lua stack; restoring this height afterwards hands the
    // caller back the stack as it was.
    const int top = lua_gettop(state);
    luaopen_ondrel(state);
    // Loaded once into a local, so the null test and the call use the same pointer even if the
    // opener is replaced in between.
    if (const ScriptModuleOpener opener = g_scriptModuleOpener.load()) {
        opener(state);
    }
    lua_settop(state, top);
    return true;
}

void Platform::SetScriptModuleOpener(ScriptModuleOpener opener) { g_scriptModuleOpener.store(opener); }

void Platform::Register(std::unique_ptr<AssetPlugin> plugin) {
    if (plugin != nullptr) {
        assetPlugins_.push_back(std::move(plugin));
    }
}

void Platform::Register(std::unique_ptr<CharacterPlugin> plugin) {
    if (plugin != nullptr) {
        characterPlugins_.push_back(std::move(plugin));
    }
}

}  // namespace ondrel
