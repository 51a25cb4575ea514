/*
 * Gives Lua scripts out-parameter slots over native values, reads back what the slots wrote, and
 * ends the firing they belong to. All of it works on one Targets object behind Current():
 * RegisterFiringHelpers makes it, ReleaseFiringHelpers destroys it, and the slot functions use it
 * unchecked, so they may run only between the two. Slots of one kind share one target, and ending
 * a firing leaves the written values in place to be read.
 */
#include "FiringHelpers.h"
#include "SwigTypeLookup.h"

#include "ondrel/Input.h"
#include "ondrel/Node.h"
#include "ondrel/OutParamArgument.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/ReleasedAssets.h"
#include "ondrel/Vector3.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/lists/UnclaimedItems.h"
#include "tarnwell/lua/LuaStateContext.h"
#include "tarnwell/swig/Runtime.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scriptmodule {
namespace {

using tarnwell::out_param;

// The values the slots write, and the firing they were made for. At the end of a firing the item given last is
// taken as a generator takes a handled reply (claimed, when it was the script's to give), and the taken item
// is deleted with the targets.
struct Targets {
    Targets() = default;
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;

    float number = 0;
    ondrel::Vector3 vector;
    ondrel::Vector3F vectorF;
    ondrel::RectFProperty rectangle;
    ondrel::Node* node = nullptr;
    ondrel::IListItem* item = nullptr;
    std::unique_ptr<ondrel::IListItem> taken;
    // Engaged from the start, so the first slot joins a running firing. As the last member it is
    // destroyed first: a firing still open ends before the taken item and the values go.
    std::optional<tarnwell::FiringLifetime> firing{std::in_place};
};

std::unique_ptr<Targets>& Current() {
    static std::unique_ptr<Targets> targets;
    return targets;
}

// A slot over a firing that runs until end_firing (a new one starts with the next slot after that).
template <class T>
void PushSlot(lua_State* L, T& target) {
    std::optional<tarnwell::FiringLifetime>& firing = Current()->firing;
    // Empty only after EndFiring. With two slots, end_firing and a third slot, the first two share
    // a lifetime and the third gets a new one.
    if (!firing) {
        firing.emplace();
    }
    const out_param<T> holder(target, *firing);
    tarnwell::ScriptArgument<out_param<T>*>::Push(*lua_getawesomedata(L), &holder);
}

int NewSlot(lua_State* L) {
    Targets& targets = *Current();
    const std::string kind = luaL_checkstring(L, 1);
    if (kind == "float") {
        PushSlot(L, targets.number);
    } else if (kind == "Vector3") {
        PushSlot(L, targets.vector);
    } else if (kind == "Vector3F") {
        PushSlot(L, targets.vectorF);
    } else if (kind == "RectFProperty") {
        PushSlot(L, targets.rectangle);
    } else if (kind == "Nodep") {
        PushSlot(L, targets.node);
    } else if (kind == "IListItemp") {
        PushSlot(L, targets.item);
    } else {
        return luaL_argerror(L, 1, "unknown slot kind");
    }
    return 1;
}

template <class T>
void PushCopy(lua_State* L, const T& value, const char* mangled) {
    // The final 1 makes the Lua proxy own the heap copy, so the collector deletes it; the node and
    // item proxies of SlotTarget pass 0 and own nothing.
    SWIG_Lua_NewPointerObj(L, new T(value), TypeNamed(L, mangled), 1);
}

int SlotTarget(lua_State* L) {
    const Targets& targets = *Current();
    const std::string kind = luaL_checkstring(L, 1);
    if (kind == "float") {
        lua_pushnumber(L, targets.number);
    } else if (kind == "Vector3") {
        PushCopy(L, targets.vector, "_p_ondrel__Vector3");
    } else if (kind == "Vector3F") {
        PushCopy(L, targets.vectorF, "_p_ondrel__Vector3F");
    } else if (kind == "RectFProperty") {
        PushCopy(L, targets.rectangle.Get(), "_p_ondrel__RectF");
    } else if (kind == "Nodep") {
        SWIG_Lua_NewPointerObj(L, targets.node, TypeNamed(L, "_p_ondrel__Node"), 0);
    } else if (kind == "IListItemp") {
        SWIG_Lua_NewPointerObj(L, targets.item, TypeNamed(L, "_p_ondrel__IListItem"), 0);
    } else {
        return luaL_argerror(L, 1, "unknown slot kind");
    }
    return 1;
}

int EndFiring(lua_State*) {
    Targets& targets = *Current();
    targets.firing.reset();
    // An item kept from an earlier firing equals the taken one and is not claimed twice. If A was
    // taken and B is given next, a successful claim of B makes the reset delete A; a failed claim
    // leaves A held.
    if (targets.item != targets.taken.get() && ondrel::lists::Claim(targets.item)) {
        targets.taken.reset(targets.item);
    }
    return 0;
}

int KeyDown(lua_State* L) {
    void* object = nullptr;
    // Zero means the conversion worked. The null check is separate because nil can convert to a
    // null pointer without an error.
    if (SWIG_Lua_ConvertPtr(L, 1, &object, TypeNamed(L, "_p_ondrel__Node")) != 0 || object == nullptr) {
        return luaL_argerror(L, 1, "a node");
    }
    const auto code = static_cast<std::uint32_t>(luaL_checkinteger(L, 2));
    // The key's text is one UTF-16 unit from the low 16 bits: code 65 gives "A", and 0x10041 gives
    // "A" as well while the code field keeps the full value.
    ondrel::Key key{code, Bstrlib::BString(static_cast<char16_t>(code & 0xFFFFu)), false};
    lua_pushboolean(L, static_cast<ondrel::Node*>(object)->ProcessKey(ondrel::KeyboardEvent::Down, key) ? 1 : 0);
    return 1;
}

int DeleteWaitingAssets(lua_State*) {
    ondrel::DeleteWaitingAssets();
    return 0;
}

}  // namespace

void RegisterFiringHelpers(lua_State* L) {
    Current() = std::make_unique<Targets>();
    lua_register(L, "new_slot", NewSlot);
    lua_register(L, "slot_target", SlotTarget);
    lua_register(L, "end_firing", EndFiring);
    lua_register(L, "key_down", KeyDown);
    lua_register(L, "delete_waiting_assets", DeleteWaitingAssets);
}

void ReleaseFiringHelpers() { Current().reset(); }

}  // namespace scriptmodule
