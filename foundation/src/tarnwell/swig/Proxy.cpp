// Script proxies of native objects: creation, recognition and pointer conversion.

#include "ProxyMark.h"

#include "tarnwell/lua/ScriptError.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <cstring>

namespace {

const char* const kPlainMetatableKey = "SWIG_plain_metatable";

// The metatable of proxies whose type has no class: only "__gc", so that owned objects, parent
// references and life tokens are still released.
void PushPlainMetatable(lua_State* L) {
    // Built once and cached in the registry, so these proxies share one table. Either path leaves
    // just the metatable on the stack.
    lua_getfield(L, LUA_REGISTRYINDEX, kPlainMetatableKey);
    if (lua_istable(L, -1)) {
        return;
    }
    lua_pop(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, SWIG_Lua_class_destruct);
    lua_setfield(L, -2, "__gc");
    // lua_setfield pops the value it stores, so a second copy is pushed and the original stays on
    // top for the caller.
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kPlainMetatableKey);
}

void PushMetatableOf(lua_State* L, const swig_type_info* type) {
    if (type != nullptr && type->clientdata != nullptr) {
        SWIG_Lua_get_class_metatable(L, type->clientdata);
    } else {
        PushPlainMetatable(L);
    }
}

// The entry of `into`'s cast list that accepts `from`, moved to the front of the list; null when
// `into` does not accept `from`.
swig_cast_info* FindCast(swig_type_info* from, swig_type_info* into) {
    // A hit moves to the front, so repeated conversions from one type match at once; a lookup may
    // therefore rewrite the shared list. With entries A, B, C and C wanted, B becomes the last,
    // then C is linked before A: C, A, B.
    for (swig_cast_info* cast = into->cast; cast != nullptr; cast = cast->next) {
        if (cast->type != from) {
            continue;
        }
        if (cast != into->cast) {
            cast->prev->next = cast->next;
            if (cast->next != nullptr) {
                cast->next->prev = cast->prev;
            }
            cast->prev = nullptr;
            cast->next = into->cast;
            into->cast->prev = cast;
            into->cast = cast;
        }
        return cast;
    }
    return nullptr;
}

}  // namespace

swig_lua_userdata* SWIG_Lua_ToProxy(lua_State* L, int index) { return tarnwell::swig::detail::ToProxy(L, index); }

swig_lua_userdata* SWIG_Lua_NewPointerObj(lua_State* L, void* ptr, swig_type_info* type, int own,
                                          swig_release_func release, void* releaseArg) {
    // A null object becomes nil with no proxy behind it, so callers must check the result before
    // they touch its fields.
    if (ptr == nullptr) {
        lua_pushnil(L);
        return nullptr;
    }
    auto* proxy = static_cast<swig_lua_userdata*>(lua_newuserdata(L, sizeof(swig_lua_userdata)));
    *proxy = swig_lua_userdata{type, ptr, 0, LUA_NOREF, nullptr, nullptr, nullptr,
                               tarnwell::swig::detail::ProxyMark(proxy)};
    PushMetatableOf(L, type);
    lua_setmetatable(L, -2);
    // Ownership and the life token are taken only once "__gc" is in place to give them back.
    if (type != nullptr && type->visible != nullptr) {
        if (tarnwell::ScriptVisible* visible = type->visible(ptr)) {
            proxy->life = visible->AcquireLifeToken();
        }
    }
    // Taking the token can throw. With own still 0 at that point, collecting the proxy leaves the
    // object alone, and it stays the caller's.
    proxy->own = own;
    proxy->release = release;
    proxy->releaseArg = releaseArg;
    return proxy;
}

// Reserves size bytes behind the proxy's fields for a value that is not constructed yet. Until
// SWIG_Lua_AdoptValue runs, ptr is null and own is 0, so a collection in between destroys nothing.
swig_lua_userdata* SWIG_Lua_NewValueObj(lua_State* L, std::size_t size, swig_type_info* type) {
    auto* proxy = static_cast<swig_lua_userdata*>(lua_newuserdata(L, sizeof(swig_lua_userdata) + size));
    *proxy = swig_lua_userdata{type, nullptr, 0, LUA_NOREF, nullptr, nullptr, nullptr,
                               tarnwell::swig::detail::ProxyMark(proxy)};
    PushMetatableOf(L, type);
    lua_setmetatable(L, -2);
    return proxy;
}

// Call it only once the value has been constructed in the block: from here on, collection runs
// ops->destroy on it. In this mode releaseArg carries the operations table, which DisownProxy also
// reads to move the value to the heap.
void SWIG_Lua_AdoptValue(swig_lua_userdata* proxy, const swig_value_ops* ops) {
    proxy->ptr = SWIG_Lua_ValueRoom(proxy);
    proxy->releaseArg = const_cast<swig_value_ops*>(ops);
    proxy->own = SWIG_OWN_VALUE_IN_BLOCK;
}

swig_lua_userdata* SWIG_Lua_NewDepPointerObj(lua_State* L, void* ptr, swig_type_info* type) {
    if (lua_type(L, 1) != LUA_TUSERDATA) {
        tarnwell::lua::RaiseError(L, "SWIG_Lua_NewDepPointerObj: invalid object at index %d", 1);
    }
    swig_lua_userdata* proxy = SWIG_Lua_NewPointerObj(L, ptr, type, 0);
    if (proxy != nullptr) {
        lua_pushvalue(L, 1);
        // The registry reference keeps the parent from being collected while this proxy exists;
        // SWIG_Lua_class_destruct gives it back.
        proxy->parentRef = luaL_ref(L, LUA_REGISTRYINDEX);
        const swig_lua_userdata* parent = SWIG_Lua_ToProxy(L, 1);
        // A child without a token of its own shares the parent's, so it stops converting when the
        // parent's object dies. Each proxy releases its token once, hence the added reference.
        if (proxy->life == nullptr && parent != nullptr && parent->life != nullptr) {
            parent->life->AddReference();
            proxy->life = parent->life;
        }
    }
    return proxy;
}

// Takes over one reference from the caller and adds none itself; passing null just drops the old
// token.
void SWIG_Lua_SetLife(swig_lua_userdata* proxy, tarnwell::ScriptLifeToken* life) {
    if (proxy->life != nullptr) {
        proxy->life->Release();
    }
    proxy->life = life;
}

// The source is named `ptr` because the failed check reports its expression text, "ptr".
void SWIG_Lua_NewPackedObj(lua_State* L, const void* ptr, std::size_t size, swig_type_info* type) {
    if (!SWIG_LUA_CHECK(ptr)) {
        lua_pushnil(L);
        return;
    }
    const std::size_t blockSize = offsetof(swig_lua_rawdata, data) + size;
    auto* packed = static_cast<swig_lua_rawdata*>(lua_newuserdata(L, blockSize));
    packed->type = type;
    packed->own = 0;
    packed->mark = tarnwell::swig::detail::PackedMark(packed);
    packed->size = size;
    std::memcpy(packed->data, ptr, size);
    if (type != nullptr && type->clientdata != nullptr) {
        SWIG_Lua_get_class_metatable(L, type->clientdata);
        lua_setmetatable(L, -2);
    }
}

int SWIG_Lua_ConvertPtr(lua_State* L, int index, void** ptr, swig_type_info* type, int flags) {
    swig_lua_userdata* proxy = tarnwell::swig::detail::ToProxy(L, index);
    // nil or a missing argument converts to a null pointer and counts as success; any other value
    // that is not a proxy fails.
    if (proxy == nullptr) {
        if (lua_isnoneornil(L, index)) {
            *ptr = nullptr;
            return 0;
        }
        return -1;
    }
    if (proxy->life != nullptr && !proxy->life->IsAlive()) {
        return -1;
    }
    // A null type accepts a proxy of any type, and an exact match needs no cast.
    swig_cast_info* cast = nullptr;
    if (type != nullptr && proxy->type != type) {
        cast = proxy->type != nullptr ? FindCast(proxy->type, type) : nullptr;
        if (cast == nullptr) {
            return -1;
        }
    }
    // Done only after the checks have passed, so a failed conversion leaves ownership as it was.
    // It must also come before ptr is read: a value in the block moves to the heap here, and the
    // old address would be stale.
    if ((flags & SWIG_POINTER_DISOWN) != 0) {
        tarnwell::swig::detail::DisownProxy(proxy);
    }
    void* object = proxy->ptr;
    if (cast != nullptr && cast->converter != nullptr) {
        object = cast->converter(object);
    }
    *ptr = object;
    return 0;
}

int SWIG_Lua_ConvertSelfPtr(lua_State* L, int index, void** ptr, swig_type_info* type) {
    return SWIG_Lua_ConvertPtr(L, index, ptr, type, 0);
}

// Turns a failed conversion into a Lua error instead of a return code. nil still passes, so the
// result can be null.
void* SWIG_Lua_MustGetPtr(lua_State* L, int index, swig_type_info* type, int argument, const char* function) {
    void* object = nullptr;
    if (SWIG_Lua_ConvertPtr(L, index, &object, type, 0) != 0) {
        const char* typeName = type != nullptr && type->str != nullptr ? type->str : "void*";
        tarnwell::lua::RaiseError(L, "Error in %s, expected a %s at argument number %d\n", function, typeName,
                                  argument);
    }
    return object;
}
