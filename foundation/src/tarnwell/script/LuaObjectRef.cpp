#include "tarnwell/LuaObjectRef.h"

#include "tarnwell/lua/LuaStateContext.h"

#include <new>

namespace tarnwell {
namespace detail {

namespace {

constexpr char kObjectTableName[] = "__tarn_LuaObjectTable";

int AbsoluteIndex(lua_State* state, int index) {
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(state) + index + 1 : index;
}

// The state that owns every thread of `state`. A coroutine may be collected while a reference made
// inside it lives on, so records always name the main state. Null for a coroutine of a state that has
// no per-state record (its main state cannot be found).
lua_State* MainStateOf(lua_State* state) {
    if (const LuaStateContext* context = lua_getawesomedata(state)) {
        return context->GetState();
    }
    const bool isMain = lua_pushthread(state) != 0;
    lua_pop(state, 1);
    return isMain ? state : nullptr;
}

// Pushes the table value -> record, creating it in the registry on first use.
void PushObjectTable(lua_State* state) {
    lua_pushstring(state, kObjectTableName);
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_istable(state, -1)) {
        return;
    }
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushstring(state, kObjectTableName);
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

// Pushes the table key of the value on top of the stack, which it replaces: the value itself, or for
// a value that is not raw-equal to itself (NaN, which no table accepts as a key) the record's address.
void ReplaceWithKey(lua_State* state, const LuaObjectRecord* record) {
    if (lua_rawequal(state, -1, -1) == 0) {
        lua_pop(state, 1);
        lua_pushlightuserdata(state, const_cast<LuaObjectRecord*>(record));
    }
}

}  // namespace

LuaObjectRecord* LuaObjectRecord::Get(lua_State* state, int index) {
    const int type = lua_type(state, index);
    if (type == LUA_TNONE || type == LUA_TNIL) {
        return nullptr;
    }
    lua_State* const mainState = MainStateOf(state);
    if (mainState == nullptr || lua_checkstack(state, 4) == 0) {
        return nullptr;
    }
    index = AbsoluteIndex(state, index);

    PushObjectTable(state);
    // A value that is not equal to itself (NaN) is never found: it gets a record of its own.
    if (lua_rawequal(state, index, index) != 0) {
        lua_pushvalue(state, index);
        lua_rawget(state, -2);
        if (lua_type(state, -1) == LUA_TUSERDATA) {
            auto* const found = static_cast<LuaObjectRecord*>(lua_touserdata(state, -1));
            lua_pop(state, 2);
            return found;
        }
        lua_pop(state, 1);
    }

    lua_pushvalue(state, index);
    const int reference = luaL_ref(state, LUA_REGISTRYINDEX);
    auto* const record = new (lua_newuserdata(state, sizeof(LuaObjectRecord)))
        LuaObjectRecord(mainState, reference, type);
    lua_newtable(state);
    lua_pushcfunction(state, &LuaObjectRecord::OnGC);
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);

    lua_pushvalue(state, index);
    ReplaceWithKey(state, record);
    lua_pushvalue(state, -2);
    lua_rawset(state, -4);
    lua_pop(state, 2);
    return record;
}

int LuaObjectRecord::OnGC(lua_State* state) {
    auto* const record = static_cast<LuaObjectRecord*>(lua_touserdata(state, 1));
    if (record == nullptr) {
        return 0;
    }
    LuaObjectRef* handle = record->firstHandle_;
    record->firstHandle_ = nullptr;
    while (handle != nullptr) {
        LuaObjectRef* const next = handle->next_;
        handle->previous_ = nullptr;
        handle->next_ = nullptr;
        handle->record_ = nullptr;
        handle = next;
    }
    return 0;
}

void LuaObjectRecord::Release() {
    if (IsReleased()) {
        return;
    }
    lua_State* const state = state_;
    const int reference = reference_;
    state_ = nullptr;
    reference_ = -1;
    type_ = -1;

    if (lua_checkstack(state, 3) == 0) {
        return;  // the value stays referenced: better a leak than a write past the stack
    }
    PushObjectTable(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, reference);
    ReplaceWithKey(state, this);
    lua_pushnil(state);
    lua_rawset(state, -3);
    lua_pop(state, 1);
    luaL_unref(state, LUA_REGISTRYINDEX, reference);
}

}  // namespace detail

LuaObjectRef::LuaObjectRef(detail::LuaObjectRecord* record) { Link(record); }

LuaObjectRef::LuaObjectRef(lua_State* state, int index) : LuaObjectRef(detail::LuaObjectRecord::Get(state, index)) {}

LuaObjectRef::LuaObjectRef(const LuaObjectRef& other) { Link(other.record_); }

LuaObjectRef& LuaObjectRef::operator=(const LuaObjectRef& other) {
    if (record_ != other.record_) {
        detail::LuaObjectRecord* const record = other.record_;
        Unlink();
        Link(record);
    }
    return *this;
}

LuaObjectRef::~LuaObjectRef() { Unlink(); }

void LuaObjectRef::Link(detail::LuaObjectRecord* record) {
    record_ = record;
    if (record == nullptr) {
        return;
    }
    if (record->firstHandle_ == nullptr) {
        record->firstHandle_ = this;
        return;
    }
    LuaObjectRef* last = record->firstHandle_;
    while (last->next_ != nullptr) {
        last = last->next_;
    }
    last->next_ = this;
    previous_ = last;
}

void LuaObjectRef::Unlink() {
    detail::LuaObjectRecord* const record = record_;
    if (record == nullptr) {
        return;
    }
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    } else {
        record->firstHandle_ = next_;
    }
    if (next_ != nullptr) {
        next_->previous_ = previous_;
    }
    previous_ = nullptr;
    next_ = nullptr;
    record_ = nullptr;
    if (record->firstHandle_ == nullptr) {
        record->Release();
    }
}

bool LuaObjectRef::Push() const { return IsSet() && Push(record_->GetState()); }

bool LuaObjectRef::Push(lua_State* state) const {
    if (!IsSet() || state == nullptr) {
        return false;
    }
    lua_State* const mainState = record_->GetState();
    // All threads of one script state share its registry; a thread of another state does not.
    if (state != mainState && lua_topointer(state, LUA_REGISTRYINDEX) != lua_topointer(mainState, LUA_REGISTRYINDEX)) {
        return false;
    }
    if (lua_checkstack(state, 1) == 0) {
        return false;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, record_->GetReference());
    return true;
}

}  // namespace tarnwell
