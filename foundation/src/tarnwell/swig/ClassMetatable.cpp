// Class metatables of a script state and member access on proxies. A class's member tables (".get",
// ".set", ".fn") are built on the first member access of one of its proxies, bases first; its "__..."
// methods become metamethods as soon as the metatable exists. Member reads go through a closure that keeps
// the built tables at hand (ClassMemberGet).

#include "ProxyMark.h"

#include "tarnwell/lua/LuaStateContext.h"
#include "tarnwell/lua/ScriptError.h"

#include <initializer_list>

namespace {

const char* const kClassTableKey = "SWIG";

void SetFunction(lua_State* L, int table, const char* name, lua_CFunction function) {
    lua_pushstring(L, name);
    lua_pushcfunction(L, function);
    lua_rawset(L, table);
}

// Pushes table[name] (raw).
void RawGetField(lua_State* L, int table, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, table);
}

void AddClassDetails(lua_State* L, int metatable, const swig_lua_class* clss) {
    for (int i = 0; clss->bases != nullptr && clss->bases[i] != nullptr; ++i) {
        AddClassDetails(L, metatable, clss->bases[i]);
    }
    RawGetField(L, metatable, ".get");
    RawGetField(L, metatable, ".set");
    RawGetField(L, metatable, ".fn");
    const int getters = lua_gettop(L) - 2;
    const int setters = getters + 1;
    const int methods = getters + 2;
    for (const swig_lua_attribute* field = clss->attributes; field != nullptr && field->name != nullptr; ++field) {
        SetFunction(L, getters, field->name, field->getmethod);
        SetFunction(L, setters, field->name,
                    field->setmethod != nullptr ? field->setmethod : SWIG_Lua_set_immutable);
    }
    for (const swig_lua_method* method = clss->methods; method != nullptr && method->name != nullptr; ++method) {
        SetFunction(L, methods, method->name, method->method);
    }
    lua_pop(L, 3);
}

// Puts the methods named "__..." of the class and its bases into the metatable, which makes them
// metamethods from the first proxy on (operators must work before any member has been touched).
void AddMetamethods(lua_State* L, int metatable, const swig_lua_class* clss) {
    for (int i = 0; clss->bases != nullptr && clss->bases[i] != nullptr; ++i) {
        AddMetamethods(L, metatable, clss->bases[i]);
    }
    for (const swig_lua_method* method = clss->methods; method != nullptr && method->name != nullptr; ++method) {
        if (method->name[0] == '_' && method->name[1] == '_') {
            SetFunction(L, metatable, method->name, method->method);
        }
    }
}

// Makes sure the metatable at `metatable` has its member tables, building them from the proxy's class.
void EnsureMemberTables(lua_State* L, int metatable, const swig_lua_userdata* proxy) {
    RawGetField(L, metatable, ".fn");
    const bool built = lua_istable(L, -1);
    lua_pop(L, 1);
    if (built) {
        return;
    }
    for (const char* name : {".get", ".set", ".fn"}) {
        lua_pushstring(L, name);
        lua_newtable(L);
        lua_rawset(L, metatable);
    }
    if (proxy->type != nullptr && proxy->type->clientdata != nullptr) {
        AddClassDetails(L, metatable, proxy->type->clientdata);
    }
}

// The proxy at index 1 of a metamethod call, or null (reported when it is no userdata at all).
swig_lua_userdata* MemberAccessProxy(lua_State* L) {
    swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, 1);
    if (proxy == nullptr) {
        SWIG_LUA_CHECK(lua_isuserdata(L,1));
    }
    return proxy;
}

// Pushes the metatable of the value at index 1; false (nothing pushed) when it has none.
bool PushMetatable(lua_State* L) {
    if (lua_getmetatable(L, 1) == 0) {
        lua_pushnil(L);
    }
    if (SWIG_LUA_CHECK(lua_istable(L,-1))) {
        return true;
    }
    lua_pop(L, 1);
    return false;
}

// The __index of a class metatable: a C closure whose upvalues are the metatable's ".get" and ".fn" tables (one
// empty placeholder table in both until a member access has built them) and the metatable itself. Member reads
// on the class's own proxies, by far the most frequent script access, then find their entry without looking up
// the tables by name; anything else takes the general path. Every step is one Lua API call, and the short way
// takes as few as the checks allow: the proxy, the identity of its metatable, the getter, the method. Indexes
// past the key are relative, so the short way needs no stack adjustment first; whether the tables are built is
// asked only when a name is found in neither.
int ClassMemberGet(lua_State* L) {
    swig_lua_userdata* proxy = tarnwell::swig::detail::ToProxy(L, 1);
    if (proxy != nullptr && lua_getmetatable(L, 1) != 0 && lua_rawequal(L, -1, lua_upvalueindex(3)) != 0) {
        lua_pushvalue(L, 2);
        lua_rawget(L, lua_upvalueindex(1));
        if (const lua_CFunction getter = lua_tocfunction(L, -1)) {
            if (lua_getupvalue(L, -1, 1) != nullptr) {
                // A closure needs a frame of its own to reach its upvalues.
                lua_pop(L, 1);
                lua_pushvalue(L, 1);
                lua_call(L, 1, 1);
                return 1;
            }
            // The getter runs in this frame as it would in a call of its own: the proxy its only argument,
            // a full minimum stack, and its first result (nil for none) the answer.
            lua_settop(L, 1);
            lua_checkstack(L, LUA_MINSTACK);
            const int results = getter(L);
            if (results == 0) {
                lua_pushnil(L);
            } else if (results > 1) {
                lua_pushvalue(L, -results);
            }
            return 1;
        }
        // The answer is the value on top: the method, if the class has one of that name.
        lua_pushvalue(L, 2);
        lua_rawget(L, lua_upvalueindex(2));
        if (lua_iscfunction(L, -1)) {
            return 1;
        }
        if (lua_rawequal(L, lua_upvalueindex(1), lua_upvalueindex(2)) != 0) {
            // Still the placeholder: the tables are built (the general path below looks the name up in them)
            // and kept at hand for the next reads.
            lua_pop(L, 2);
            const int metatable = lua_gettop(L);
            EnsureMemberTables(L, metatable, proxy);
            RawGetField(L, metatable, ".get");
            lua_replace(L, lua_upvalueindex(1));
            RawGetField(L, metatable, ".fn");
            lua_replace(L, lua_upvalueindex(2));
        }
    }
    lua_settop(L, 2);
    return SWIG_Lua_class_get(L);
}

// Pushes the metatable of the class's name, creating it (with its metamethods) on first use.
void PushClassMetatableByName(lua_State* L, const swig_lua_class* clss) {
    lua_getfield(L, LUA_REGISTRYINDEX, kClassTableKey);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kClassTableKey);
    }
    lua_getfield(L, -1, clss->name);
    if (lua_istable(L, -1)) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    lua_createtable(L, 0, 8);
    const int metatable = lua_gettop(L);
    lua_pushstring(L, ".type");
    lua_pushstring(L, clss->name);
    lua_rawset(L, metatable);
    lua_pushstring(L, "__index");
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_pushvalue(L, metatable);
    lua_pushcclosure(L, ClassMemberGet, 3);
    lua_rawset(L, metatable);
    SetFunction(L, metatable, "__newindex", SWIG_Lua_class_set);
    SetFunction(L, metatable, "__gc", SWIG_Lua_class_destruct);
    SetFunction(L, metatable, "__eq", SWIG_Lua_equal);
    AddMetamethods(L, metatable, clss);
    lua_pushvalue(L, metatable);
    lua_setfield(L, -3, clss->name);
    lua_remove(L, -2);
}

// Pushes the metatable of the class record's address, recording it there on first use. Records of one name
// (two modules may each declare a class) share the metatable of that name, as the lookup by name gives it.
void PushClassMetatableByAddress(lua_State* L, const swig_lua_class* clss) {
    lua_pushlightuserdata(L, const_cast<swig_lua_class*>(clss));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        return;
    }
    lua_pop(L, 1);
    PushClassMetatableByName(L, clss);
    lua_pushlightuserdata(L, const_cast<swig_lua_class*>(clss));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void SWIG_Lua_get_class_metatable(lua_State* L, const swig_lua_class* clss) {
    // Every proxy made asks for its class's metatable: a state of NewLuaState finds it by a registry reference
    // kept in its cache, without hashing the class record's address or names.
    tarnwell::LuaStateContext* context = lua_getawesomedata(L);
    if (context == nullptr) {
        PushClassMetatableByAddress(L, clss);
        return;
    }
    tarnwell::lua::ReferenceCache& cache = context->References();
    if (const int reference = cache.Find(clss); reference != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
        return;
    }
    PushClassMetatableByAddress(L, clss);
    lua_pushvalue(L, -1);
    const int evicted = cache.Store(clss, luaL_ref(L, LUA_REGISTRYINDEX));
    luaL_unref(L, LUA_REGISTRYINDEX, evicted);
}

int SWIG_Lua_class_get(lua_State* L) {
    lua_settop(L, 2);
    swig_lua_userdata* proxy = MemberAccessProxy(L);
    if (proxy == nullptr || !PushMetatable(L)) {
        return 0;
    }
    const int metatable = 3;
    EnsureMemberTables(L, metatable, proxy);

    RawGetField(L, metatable, ".get");
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_iscfunction(L, -1)) {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }
    lua_settop(L, metatable);

    RawGetField(L, metatable, ".fn");
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_iscfunction(L, -1)) {
        return 1;
    }
    lua_settop(L, metatable);

    RawGetField(L, metatable, "__getitem");
    if (lua_iscfunction(L, -1)) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 2);
        lua_call(L, 2, 1);
        return 1;
    }
    return 0;
}

int SWIG_Lua_class_set(lua_State* L) {
    lua_settop(L, 3);
    swig_lua_userdata* proxy = MemberAccessProxy(L);
    if (proxy == nullptr || !PushMetatable(L)) {
        // Nothing is declared on a value that is not a proxy: as for an undeclared member.
        lua_pushnil(L);
        return lua_error(L);
    }
    const int metatable = 4;
    EnsureMemberTables(L, metatable, proxy);

    RawGetField(L, metatable, ".set");
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_iscfunction(L, -1)) {
        if (lua_tocfunction(L, -1) == SWIG_Lua_set_immutable) {
            // The key is formatted from a copy: lua_tostring would change a number key in place.
            lua_pushvalue(L, 2);
            const char* key = lua_tostring(L, -1);
            tarnwell::lua::RaiseError(L, "Attempt to set immutable variable: %s",
                                      key != nullptr ? key : luaL_typename(L, 2));
        }
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_call(L, 2, 0);
        return 0;
    }
    lua_settop(L, metatable);

    RawGetField(L, metatable, "__setitem");
    if (lua_iscfunction(L, -1)) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 3);
        lua_call(L, 3, 0);
        return 0;
    }
    // An undeclared member: the error value is nil.
    lua_pushnil(L);
    return lua_error(L);
}
