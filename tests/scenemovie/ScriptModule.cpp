/*
 * Lets Lua scripts act on engine objects through a few global functions, telling classes apart by
 * script type. While a ScriptModule exists, the static type slot of each listed class points into
 * one table, and the platform holds the opener that registers the functions. A call goes from the
 * argument's proxy to its type pointer, then to the table entry that casts the raw pointer back,
 * then to the engine object. Table and slots are shared by the whole process, so two ScriptModule
 * objects must not overlap.
 */
#include "ScriptModule.h"

#include "ondrel/Asset.h"
#include "ondrel/Behavior.h"
#include "ondrel/GLESBaseCamera.h"
#include "ondrel/GLES2DCamera.h"
#include "ondrel/GLESSprite2D.h"
#include "ondrel/Group.h"
#include "ondrel/Keyboard.h"
#include "ondrel/Locale.h"
#include "ondrel/Mouse.h"
#include "ondrel/MovieClip.h"
#include "ondrel/Node.h"
#include "ondrel/Platform.h"
#include "ondrel/Scene.h"
#include "ondrel/SceneGraphObject.h"
#include "ondrel/Selection.h"
#include "platform/Text.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Runtime.h"

#include <lua.hpp>

#include <cstring>
#include <string>

namespace scenemovie {

namespace {

// No cast list is filled in, so nothing here links a derived type to its base; AssetArg does that
// step through the table.
swig_type_info MakeType(const char* name) { return {name, name, nullptr, nullptr, nullptr, 0, nullptr, nullptr}; }

// The pointer must have been stored as a T*. Casting to T first lets the compiler adjust the
// address when Asset is not at the start of T, which a direct cast from void* to Asset* would
// miss.
template <class T>
ondrel::Asset* ToAsset(void* object) {
    return static_cast<T*>(object);
}

// One script type per class whose objects scripts receive; `toAsset` is null for the non-asset objects.
struct ScriptClass {
    swig_type_info type;
    void** slot;
    ondrel::Asset* (*toAsset)(void*);
};

ScriptClass g_classes[] = {
    {MakeType("Asset"), &ondrel::Asset::s_pvSwigType, &ToAsset<ondrel::Asset>},
    {MakeType("Behavior"), &ondrel::Behavior::s_pvSwigType, &ToAsset<ondrel::Behavior>},
    {MakeType("SceneGraphObject"), &ondrel::SceneGraphObject::s_pvSwigType, &ToAsset<ondrel::SceneGraphObject>},
    {MakeType("Node"), &ondrel::Node::s_pvSwigType, &ToAsset<ondrel::Node>},
    {MakeType("Group"), &ondrel::Group::s_pvSwigType, &ToAsset<ondrel::Group>},
    {MakeType("MovieClip"), &ondrel::MovieClip::s_pvSwigType, &ToAsset<ondrel::MovieClip>},
    {MakeType("Scene"), &ondrel::Scene::s_pvSwigType, &ToAsset<ondrel::Scene>},
    {MakeType("GLESBaseCamera"), &ondrel::GLESBaseCamera::s_pvSwigType, &ToAsset<ondrel::GLESBaseCamera>},
    {MakeType("GLESOrthographicCamera"), &ondrel::GLESOrthographicCamera::s_pvSwigType,
     &ToAsset<ondrel::GLESOrthographicCamera>},
    {MakeType("GLESSprite2D"), &ondrel::GLESSprite2D::s_pvSwigType, &ToAsset<ondrel::GLESSprite2D>},
    {MakeType("Mouse"), &ondrel::Mouse::s_pvSwigType, nullptr},
    {MakeType("Keyboard"), &ondrel::Keyboard::s_pvSwigType, nullptr},
    {MakeType("Selection"), &ondrel::Selection::s_pvSwigType, nullptr},
    {MakeType("Locale"), &ondrel::Locale::s_pvSwigType, nullptr},
    {MakeType("HandledFlag"), &ondrel::OutParamScriptType<bool>::s_pvSwigType, nullptr},
    {MakeType("Key"), &ondrel::Key::s_pvSwigType, nullptr},
};

// luaL_error does not return, so callers get a proxy whose pointer is not null and need no check
// of their own.
swig_lua_userdata* Proxy(lua_State* state, int index) {
    swig_lua_userdata* proxy = SWIG_Lua_ToProxy(state, index);
    if (proxy == nullptr || proxy->ptr == nullptr) {
        luaL_error(state, "argument %d is no object", index);
    }
    return proxy;
}

// Looks for the exact type, not a base: a Node proxy matches the Node entry and is cast as a Node.
// A Mouse proxy matches its entry too, but the null toAsset lets the loop run on to the error.
ondrel::Asset* AssetArg(lua_State* state, int index) {
    const swig_lua_userdata* proxy = Proxy(state, index);
    for (const ScriptClass& entry : g_classes) {
        if (proxy->type == &entry.type && entry.toAsset != nullptr) {
            return entry.toAsset(proxy->ptr);
        }
    }
    luaL_error(state, "argument %d is no asset", index);
    return nullptr;
}

template <class T>
T* Arg(lua_State* state, int index, void* type) {
    const swig_lua_userdata* proxy = Proxy(state, index);
    if (proxy->type != type) {
        luaL_error(state, "argument %d has the wrong type", index);
    }
    return static_cast<T*>(proxy->ptr);
}

ondrel::SceneGraphObject* SceneGraphObjectArg(lua_State* state, int index) {
    // The check is on the object's real class, so a proxy typed plain Asset passes when its object
    // is a scene graph object.
    auto* object = dynamic_cast<ondrel::SceneGraphObject*>(AssetArg(state, index));
    if (object == nullptr) {
        luaL_error(state, "argument %d is no scene graph object", index);
    }
    return object;
}

// Goes from the general class to the special one: four names work on every asset, the focus pair
// needs a scene graph object, the rest a Node. Null means an unknown name or an event this
// object's class lacks, such as onPress on an asset that is no Node.
tarnwell::detail::ILuaEvent* FindEvent(ondrel::Asset& asset, const std::string& name) {
    if (name == "onLoad") return &asset.GetOnLoad_Script();
    if (name == "onUnload") return &asset.GetOnUnload_Script();
    if (name == "onUpdate") return &asset.GetOnUpdate();
    if (name == "onDetached") return &asset.GetOnDetached_Script();
    if (auto* object = dynamic_cast<ondrel::SceneGraphObject*>(&asset)) {
        if (name == "onFocusIn") return &object->GetOnFocusIn();
        if (name == "onFocusOut") return &object->GetOnFocusOut();
    }
    auto* node = dynamic_cast<ondrel::Node*>(&asset);
    if (node == nullptr) return nullptr;
    if (name == "onPress") return &node->GetOnPress();
    if (name == "onRelease") return &node->GetOnRelease();
    if (name == "onReleaseOutside") return &node->GetOnReleaseOutside();
    if (name == "onRollOver") return &node->GetOnRollOver();
    if (name == "onRollOut") return &node->GetOnRollOut();
    if (name == "onKeyDown") return &node->GetOnKeyDown();
    if (name == "onKeyUp") return &node->GetOnKeyUp();
    if (name == "onMouseDown") return &node->GetOnMouseDown();
    if (name == "onMouseMove") return &node->GetOnMouseMove();
    if (name == "onMouseUp") return &node->GetOnMouseUp();
    return nullptr;
}

int Listen(lua_State* state) {
    ondrel::Asset* asset = AssetArg(state, 1);
    const std::string name = luaL_checkstring(state, 2);
    luaL_checktype(state, 3, LUA_TFUNCTION);
    tarnwell::detail::ILuaEvent* event = FindEvent(*asset, name);
    if (event == nullptr) {
        return luaL_error(state, "no event %s", name.c_str());
    }
    event->connect(tarnwell::LuaObjectRef(state, 3));
    return 0;
}

int Handle(lua_State* state) {
    Arg<tarnwell::out_param<bool>>(state, 1, ondrel::OutParamScriptType<bool>::s_pvSwigType)->Set(state, true);
    return 0;
}

int KeyCode(lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(Arg<ondrel::Key>(state, 1, ondrel::Key::s_pvSwigType)->code));
    return 1;
}

int Name(lua_State* state) {
    const Bstrlib::BString name = AssetArg(state, 1)->GetInstanceName();
    // Engine names are UTF-16, Lua gets UTF-8. lua_pushstring copies the bytes, so the temporary
    // string may end with this statement.
    lua_pushstring(state, platform::Utf16ToUtf8(std::u16string(name.data(), name.length())).c_str());
    return 1;
}

int Focus(lua_State* state) {
    lua_pushboolean(state, SceneGraphObjectArg(state, 1)->Focus());
    return 1;
}

int HasFocus(lua_State* state) {
    lua_pushboolean(state, SceneGraphObjectArg(state, 1)->HasFocus());
    return 1;
}

int Detach(lua_State* state) {
    ondrel::Asset* parent = AssetArg(state, 1);
    // False does not prove that the child stays: for a sibling detached during the update pass,
    // the scene timeline test expects false here and sees the sibling leave after the pass.
    lua_pushboolean(state, parent->Detach(AssetArg(state, 2)));
    return 1;
}

int Open(lua_State* state) {
    const luaL_Reg functions[] = {
        {"listen", tarnwell::lua::Guarded<Listen>},   {"handle", tarnwell::lua::Guarded<Handle>},
        {"keycode", tarnwell::lua::Guarded<KeyCode>}, {"name", tarnwell::lua::Guarded<Name>},
        {"focus", tarnwell::lua::Guarded<Focus>},     {"hasfocus", tarnwell::lua::Guarded<HasFocus>},
        {"detach", tarnwell::lua::Guarded<Detach>},
    };
    for (const luaL_Reg& function : functions) {
        lua_register(state, function.name, function.func);
    }
    return 0;
}

}  // namespace

ScriptModule::ScriptModule() {
    for (ScriptClass& entry : g_classes) {
        *entry.slot = &entry.type;
    }
    // Set last, so that a state which opens the module finds the type slots filled.
    ondrel::Platform::SetScriptModuleOpener(&Open);
}

ScriptModule::~ScriptModule() {
    // Withdrawn first, in reverse of the constructor, so no state opens the module while its slots
    // are being emptied.
    ondrel::Platform::SetScriptModuleOpener(nullptr);
    for (ScriptClass& entry : g_classes) {
        *entry.slot = nullptr;
    }
}

const char* ScriptModule::TypeOfGlobal(lua_State* state, const char* global) {
    lua_getglobal(state, global);
    const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(state, -1);
    // The global still refers to the userdata after the pop, so the proxy stays valid for the next
    // line.
    lua_pop(state, 1);
    return proxy != nullptr && proxy->type != nullptr ? proxy->type->name : "";
}

}  // namespace scenemovie
