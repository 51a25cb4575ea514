// The runtime's functions that scripts reach: "swig_type", "swig_equals", "swig_disown", the
// collection of proxies and the setter of read-only fields.

#include "ProxyMark.h"

#include "tarnwell/lua/ScriptError.h"
#include "tarnwell/swig/ScriptVisible.h"

namespace {

void DisposeObject(swig_lua_userdata* proxy) {
    if (proxy->release != nullptr) {
        proxy->release(proxy->releaseArg);
        return;
    }
    const swig_type_info* type = proxy->type;
    if (type == nullptr) {
        return;
    }
    if (type->clientdata != nullptr) {
        if (type->clientdata->destructor != nullptr) {
            type->clientdata->destructor(proxy->ptr);
        }
    } else if (type->destroy != nullptr) {
        type->destroy(proxy->ptr);
    }
}

}  // namespace

int SWIG_Lua_class_destruct(lua_State* L) {
    swig_lua_userdata* proxy = tarnwell::swig::detail::ToProxy(L, 1);
    if (proxy == nullptr) {
        return 0;
    }
    // Every field is cleared as it is given back, so a second call (a script may call "__gc" itself)
    // finds nothing left to release.
    if (proxy->parentRef != LUA_NOREF) {
        const int reference = proxy->parentRef;
        proxy->parentRef = LUA_NOREF;
        luaL_unref(L, LUA_REGISTRYINDEX, reference);
    }
    const bool objectLives = proxy->life == nullptr || proxy->life->IsAlive();
    if (proxy->own == SWIG_OWN_VALUE_IN_BLOCK) {
        // Nothing but the proxy can end a value in its block, whatever its life token says.
        proxy->own = 0;
        static_cast<const swig_value_ops*>(proxy->releaseArg)->destroy(proxy->ptr);
    } else if (proxy->own != 0 && objectLives) {
        proxy->own = 0;
        DisposeObject(proxy);
    }
    proxy->own = 0;
    proxy->ptr = nullptr;
    proxy->release = nullptr;
    proxy->releaseArg = nullptr;
    if (proxy->life != nullptr) {
        tarnwell::ScriptLifeToken* life = proxy->life;
        proxy->life = nullptr;
        life->Release();
    }
    return 0;
}

int SWIG_Lua_equal(lua_State* L) {
    if (!lua_isuserdata(L, 1) || !lua_isuserdata(L, 2)) {
        return 0;
    }
    const swig_lua_userdata* first = SWIG_Lua_ToProxy(L, 1);
    const swig_lua_userdata* second = SWIG_Lua_ToProxy(L, 2);
    const bool equal = first != nullptr && second != nullptr ? first->ptr == second->ptr : lua_rawequal(L, 1, 2) != 0;
    lua_pushboolean(L, equal ? 1 : 0);
    return 1;
}

int SWIG_Lua_set_immutable(lua_State* L) {
    tarnwell::lua::RaiseError(L, "This variable is immutable");
}

int SWIG_Lua_type(lua_State* L) {
    if (lua_type(L, 1) != LUA_TUSERDATA) {
        lua_pushstring(L, luaL_typename(L, 1));
        return 1;
    }
    const swig_type_info* type = nullptr;
    if (const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, 1)) {
        type = proxy->type;
    } else if (const swig_lua_rawdata* packed = tarnwell::swig::detail::ToPacked(L, 1)) {
        type = packed->type;
    }
    lua_pushstring(L, type != nullptr && type->str != nullptr ? type->str : "userdata (unknown type)");
    return 1;
}

int SWIG_Lua_class_disown(lua_State* L) {
    if (swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, 1)) {
        tarnwell::swig::detail::DisownProxy(proxy);
    }
    return 0;
}
