#pragma once
// The private marks of the runtime's userdata. Scripts cannot write into userdata memory, and the mark
// depends on the block's own address, so no other userdata carries it by chance or by copying.

#include "tarnwell/swig/Runtime.h"

#include <cstddef>
#include <cstdint>

namespace tarnwell::swig::detail {

inline std::size_t ProxyMark(const void* block) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(block)) ^ std::size_t{0x5A7C1E0D3B9F4261u};
}

inline std::size_t PackedMark(const void* block) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(block)) ^ std::size_t{0x2C61F83E97D05B4Au};
}

// The proxy at `index` (a value may follow its fields in the block), or null (SWIG_Lua_ToProxy, inline for the
// runtime's own member reads, calls and collections).
inline swig_lua_userdata* ToProxy(lua_State* L, int index) {
    void* block = lua_touserdata(L, index);
    if (block == nullptr || lua_objlen(L, index) < sizeof(swig_lua_userdata)) {
        return nullptr;
    }
    auto* proxy = static_cast<swig_lua_userdata*>(block);
    return proxy->mark == ProxyMark(proxy) ? proxy : nullptr;
}

// The packed value at `index`, or null.
inline swig_lua_rawdata* ToPacked(lua_State* L, int index) {
    void* block = lua_touserdata(L, index);
    if (block == nullptr || lua_objlen(L, index) < offsetof(swig_lua_rawdata, data)) {
        return nullptr;
    }
    auto* packed = static_cast<swig_lua_rawdata*>(block);
    return packed->mark == PackedMark(packed) ? packed : nullptr;
}

// Native code takes the proxy's object: the proxy no longer owns it. Native code keeps what it takes, so a
// value kept in the proxy's block moves to the heap first, and the proxy points at it there.
inline void DisownProxy(swig_lua_userdata* proxy) {
    if (proxy->own == SWIG_OWN_VALUE_IN_BLOCK) {
        const auto* ops = static_cast<const swig_value_ops*>(proxy->releaseArg);
        proxy->ptr = ops->relocate(proxy->ptr);
        proxy->releaseArg = nullptr;
    }
    proxy->own = 0;
}

// Reports a failed internal consistency check through the runtime's assertion handler.
void ReportAssert(const char* expression, const char* file, int line);

}  // namespace tarnwell::swig::detail

// The report names the expression exactly as written at the call site (no blanks after commas: the
// reports keep the runtime's established texts, such as "lua_istable(L,-1)").
#define SWIG_LUA_CHECK(expression) \
    ((expression) ? true : (::tarnwell::swig::detail::ReportAssert(#expression, __FILE__, __LINE__), false))
