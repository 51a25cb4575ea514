#pragma once
// Native handles on script values. Every handle to one value of one script state shares a single
// record that lives inside the state, so comparing the records of two handles compares their values,
// and many handles to one value cost one registry reference. The last handle releases the value.
// UI thread only, like every script state.

#include <lua.hpp>

namespace tarnwell {

class LuaObjectRef;

namespace detail {

// The shared record of one referenced value in one state: a full userdata kept in the registry table
// "__tarn_LuaObjectTable" (value -> record) until its last handle goes. Its memory belongs to the
// script state; it holds no native resources, so the state may free it without running a destructor.
class LuaObjectRecord {
public:
    // The record of the value at `index`, made on first use of that value; null for nil or an empty
    // index. The record refers to the main state even when `state` is a coroutine of it. A value that
    // is not equal to itself (NaN) cannot be a table key: it gets a record of its own, never shared.
    // The stack is left as it was.
    static LuaObjectRecord* Get(lua_State* state, int index);

    // The "__gc" of record userdata: cuts every handle still linked loose (they become empty). Before
    // release a record is reachable from the table, so this finds handles only while the state closes.
    static int OnGC(lua_State* state);

    // Drops the value: forgets it in the table, frees its registry reference and marks the record
    // released. Releasing twice does nothing.
    void Release();

    // The main state of the value; null once released.
    lua_State* GetState() const { return state_; }
    // The registry reference of the value; -1 once released.
    int GetReference() const { return reference_; }
    // The script type code of the value (LUA_TTABLE, LUA_TFUNCTION, ...); -1 once released.
    int GetType() const { return type_; }
    bool IsReleased() const { return state_ == nullptr; }

private:
    friend class tarnwell::LuaObjectRef;

    LuaObjectRecord(lua_State* state, int reference, int type)
        : state_(state), reference_(reference), type_(type) {}

    lua_State* state_;
    int reference_;
    int type_;
    // The first linked handle (the list's anchor); handles follow in the order they were linked.
    LuaObjectRef* firstHandle_ = nullptr;
};

}  // namespace detail

// A copyable handle that keeps one script value alive while any handle of it exists. Empty when made
// from nil, and again once its state has been closed; an empty handle pushes nothing.
class LuaObjectRef {
public:
    LuaObjectRef() noexcept = default;
    // Links a new handle to the record; a null record gives an empty handle.
    explicit LuaObjectRef(detail::LuaObjectRecord* record);
    // The handle of the value at `index` of `state` (Get followed by the record constructor).
    LuaObjectRef(lua_State* state, int index);
    LuaObjectRef(const LuaObjectRef& other);
    LuaObjectRef& operator=(const LuaObjectRef& other);
    // Unlinks; the last handle of a record releases it.
    ~LuaObjectRef();

    // Pushes the value onto its main state; nothing for an empty or released handle. True when pushed.
    bool Push() const;
    // Pushes the value onto `state`, which must be the value's main state or one of its coroutines;
    // nothing for an empty or released handle or a state of another script state. True when pushed.
    bool Push(lua_State* state) const;

    detail::LuaObjectRecord* GetRecord() const { return record_; }
    // Whether the handle refers to a live (not released) value.
    bool IsSet() const { return record_ != nullptr && !record_->IsReleased(); }
    // The script type code of the value, -1 when not set.
    int GetType() const { return IsSet() ? record_->GetType() : -1; }

    // Handles are equal when they share a record: the same value of the same state.
    friend bool operator==(const LuaObjectRef& a, const LuaObjectRef& b) { return a.record_ == b.record_; }
    friend bool operator!=(const LuaObjectRef& a, const LuaObjectRef& b) { return a.record_ != b.record_; }

private:
    friend class detail::LuaObjectRecord;

    void Link(detail::LuaObjectRecord* record);
    // Unlinks and releases the record when this was its last handle; the handle becomes empty.
    void Unlink();

    LuaObjectRef* previous_ = nullptr;
    LuaObjectRef* next_ = nullptr;
    detail::LuaObjectRecord* record_ = nullptr;
};

}  // namespace tarnwell
