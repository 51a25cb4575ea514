// vector_SwigScriptObject: the list of script objects that scene-graph queries give scripts.
//
// Entries are pushed as borrowed handles: an entry never makes a second owner of its object.

#include "Classes.h"
#include "NativeTypes.h"

#include "tarnwell/lua/ScriptError.h"
#include "tarnwell/swig/Wrap.h"

#include <cstdint>
#include <vector>

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using tarnwell::SwigScriptObject;
using Entries = std::vector<SwigScriptObject>;

// The most entries the platform's allocator could hold (its limit, reported as is).
constexpr std::uint32_t kMaxSize = 21845;

Entries& Self(lua_State* L) {
    void* object = nullptr;
    if (SWIG_Lua_ConvertSelfPtr(L, 1, &object, TypeSlot<Entries>) != 0 || object == nullptr) {
        RaiseArgumentError(L, 1);
    }
    return *static_cast<Entries*>(object);
}

// nil gives an empty entry; a live handle an entry of its object (never owned); anything else raises.
SwigScriptObject EntryFrom(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) {
        return {};
    }
    const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, index);
    void* object = nullptr;
    if (proxy == nullptr || SWIG_Lua_ConvertPtr(L, index, &object, nullptr) != 0 || object == nullptr) {
        RaiseArgumentError(L, index);
    }
    return {proxy->type, object, false};
}

void PushEntry(lua_State* L, const SwigScriptObject& entry) {
    SwigScriptObject{entry.type, entry.object, false}.Push(L);
}

// The index argument as an entry position; false when it is no number or out of range (negative included).
bool EntryIndex(lua_State* L, const Entries& entries, std::size_t& index) {
    const long long value = tarnwell::lua::ToInteger<long long>(L, 2);
    index = static_cast<std::size_t>(value);
    return value >= 0 && index < entries.size();
}

int Size(lua_State* L) {
    tarnwell::lua::PushInteger(L, Self(L).size());
    return 1;
}

int MaxSize(lua_State* L) {
    Self(L);
    tarnwell::lua::PushInteger(L, kMaxSize);
    return 1;
}

int Empty(lua_State* L) {
    tarnwell::lua::PushBool(L, Self(L).empty());
    return 1;
}

int Clear(lua_State* L) {
    Self(L).clear();
    return 0;
}

int PushBack(lua_State* L) {
    Entries& entries = Self(L);
    entries.push_back(EntryFrom(L, 2));
    return 0;
}

int PopBack(lua_State* L) {
    Entries& entries = Self(L);
    if (entries.empty()) {
        tarnwell::lua::RaiseError(L, "SWIG_IndexError:in vector::pop_back()");
    }
    entries.pop_back();
    return 0;
}

int Front(lua_State* L) {
    const Entries& entries = Self(L);
    if (entries.empty()) {
        tarnwell::lua::RaiseError(L, "SWIG_IndexError:in vector::front()");
    }
    PushEntry(L, entries.front());
    return 1;
}

int Back(lua_State* L) {
    const Entries& entries = Self(L);
    if (entries.empty()) {
        tarnwell::lua::RaiseError(L, "SWIG_IndexError:in vector::back()");
    }
    PushEntry(L, entries.back());
    return 1;
}

// Also reached for every name that is not a member (the runtime's fallback): only numbers index entries.
int GetItem(lua_State* L) {
    const Entries& entries = Self(L);
    if (lua_type(L, 2) != LUA_TNUMBER) {
        return 0;
    }
    std::size_t index = 0;
    if (!EntryIndex(L, entries, index)) {
        tarnwell::lua::RaiseError(L, "SWIG_IndexError:in vector::__getitem__()");
    }
    PushEntry(L, entries[index]);
    return 1;
}

int SetItem(lua_State* L) {
    Entries& entries = Self(L);
    if (lua_type(L, 2) != LUA_TNUMBER) {
        RaiseArgumentError(L, 2);
    }
    std::size_t index = 0;
    if (!EntryIndex(L, entries, index)) {
        tarnwell::lua::RaiseError(L, "SWIG_IndexError:in vector::__setitem__()");
    }
    entries[index] = EntryFrom(L, 3);
    return 0;
}

template <lua_CFunction F>
constexpr lua_CFunction kGuarded = &tarnwell::lua::Guarded<F>;

const swig_lua_method vector_SwigScriptObject_methods[] = {
    {"size", kGuarded<&Size>},           {"max_size", kGuarded<&MaxSize>},   {"empty", kGuarded<&Empty>},
    {"clear", kGuarded<&Clear>},         {"push_back", kGuarded<&PushBack>}, {"pop_back", kGuarded<&PopBack>},
    {"front", kGuarded<&Front>},         {"back", kGuarded<&Back>},          {"__getitem", kGuarded<&GetItem>},
    {"__setitem", kGuarded<&SetItem>},   {nullptr, nullptr}};
const swig_lua_attribute vector_SwigScriptObject_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* vector_SwigScriptObject_bases[] = {nullptr};
const char* vector_SwigScriptObject_base_names[] = {nullptr};

}  // namespace

swig_lua_class vector_SwigScriptObject_class = {"vector_SwigScriptObject",
                                                &TypeSlot<Entries>,
                                                nullptr,
                                                Destructor<Entries>,
                                                vector_SwigScriptObject_methods,
                                                vector_SwigScriptObject_attributes,
                                                vector_SwigScriptObject_bases,
                                                vector_SwigScriptObject_base_names,
                                                nullptr};

}  // namespace ondrel::script
