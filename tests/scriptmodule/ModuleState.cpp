/*
 * Opens a script state with the engine's module and adds native helpers that its scripts use to
 * move the clock, build object lists, hold a flag slot and update properties. The helpers are
 * plain C functions, so they share one record through CurrentHelpers, which the constructor fills
 * before any script runs and the destructor deletes after the state is closed. This permits one
 * ModuleState at a time. CaseNames opens a state of its own, so it must be called while no other
 * is alive.
 */
#include "ModuleState.h"

#include "FiringHelpers.h"
#include "SwigTypeLookup.h"

#include "kit/FakeClock.h"

#include "ondrel/PropertyKinds.h"
#include "ondrel/ScriptModule.h"
#include "ondrel/UpdateContext.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/event.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scriptmodule {
namespace {

// What the helpers keep for one state (closed with it).
struct Helpers {
    testkit::FakeClock clock;
    bool flag = false;
    std::optional<tarnwell::FiringLifetime> firing{std::in_place};
    // Declared last and so destroyed first, while the flag and the firing that the slots were
    // built from still exist.
    std::vector<std::unique_ptr<tarnwell::out_param<bool>>> slots;
};

Helpers*& CurrentHelpers() {
    static Helpers* helpers = nullptr;
    return helpers;
}

int AdvanceClock(lua_State* L) {
    // The clock takes 65536 units to the second: advance_clock(0.5) adds 32768, and a remainder
    // below one unit is cut off.
    CurrentHelpers()->clock.Advance(static_cast<std::int64_t>(luaL_checknumber(L, 1) * 65536.0));
    return 0;
}

int NewObjectList(lua_State* L) {
    auto* entries = new std::vector<tarnwell::SwigScriptObject>();
    for (int i = 1; i <= lua_gettop(L); ++i) {
        const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, i);
        // An argument that is no handle, such as nil, becomes an empty entry, so the later ones
        // keep their positions. The entries borrow their objects; the final 1 in the push below
        // gives the vector itself to the script.
        entries->push_back(proxy != nullptr ? tarnwell::SwigScriptObject{proxy->type, proxy->ptr, false}
                                            : tarnwell::SwigScriptObject{});
    }
    SwigPushNewObject_ondrel(L, entries, TypeNamed(L, "_p_std__vectorTtarnwell__SwigScriptObject_t"), 1);
    return 1;
}

int NewBoolSlot(lua_State* L) {
    Helpers& helpers = *CurrentHelpers();
    helpers.flag = lua_toboolean(L, 1) != 0;
    // The slot stays in the vector because its handle is pushed without ownership. This must run
    // before finish_slots(), which empties the optional dereferenced here. All slots share the one
    // flag, so a new slot also resets the value that slot_value() reads.
    helpers.slots.push_back(std::make_unique<tarnwell::out_param<bool>>(helpers.flag, *helpers.firing));
    SwigPushNewObject_ondrel(L, helpers.slots.back().get(), TypeNamed(L, "_p_out_paramTbool_t"), 0);
    return 1;
}

// One update step of a property the script made (as its clip would run it, had it one).
int UpdateProperty(lua_State* L) {
    const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, 1);
    luaL_argcheck(L, proxy != nullptr && proxy->ptr != nullptr, 1, "a property handle");
    // The void* holds the address of the concrete class, so it is cast to that class first and
    // only then converted to IProperty, which may lie at another offset. A handle of another type
    // leaves `property` null and raises an argument error.
    const std::string type = proxy->type->str;
    ondrel::IProperty* property = nullptr;
    if (type == "ondrel::FixedProperty *") {
        property = static_cast<ondrel::FixedProperty*>(proxy->ptr);
    } else if (type == "ondrel::RectFProperty *") {
        property = static_cast<ondrel::RectFProperty*>(proxy->ptr);
    } else if (type == "ondrel::Vector2Property *") {
        property = static_cast<ondrel::Vector2Property*>(proxy->ptr);
    } else if (type == "ondrel::Vector3Property *") {
        property = static_cast<ondrel::Vector3Property*>(proxy->ptr);
    }
    luaL_argcheck(L, property != nullptr, 1, "an animatable property");
    ondrel::UpdateContext context;
    property->Update(context, 0);
    return 0;
}

int FinishSlots(lua_State*) {
    CurrentHelpers()->firing.reset();
    return 0;
}

int SlotValue(lua_State* L) {
    lua_pushboolean(L, CurrentHelpers()->flag ? 1 : 0);
    return 1;
}

}  // namespace

ModuleState::ModuleState() : state_(tarnwell::NewLuaState()) {
    EXPECT_EQ(CurrentHelpers(), nullptr) << "one module state at a time";
    CurrentHelpers() = new Helpers();
    luaL_openlibs(L());
    luaopen_ondrel(L());
    lua_register(L(), "advance_clock", AdvanceClock);
    lua_register(L(), "new_object_list", NewObjectList);
    lua_register(L(), "new_bool_slot", NewBoolSlot);
    lua_register(L(), "finish_slots", FinishSlots);
    lua_register(L(), "update_property", UpdateProperty);
    lua_register(L(), "slot_value", SlotValue);
    RegisterFiringHelpers(L());
    for (const char* helper : {"expect", "listkit"}) {
        const std::string load =
            std::string("package.loaded.") + helper + " = dofile([[" + CasePath(std::string(helper) + ".lua") + "]])";
        EXPECT_EQ(Run(load, helper), "");
    }
}

ModuleState::~ModuleState() {
    // Closing the state runs the remaining finalisers, so the objects that the helpers hold must
    // still exist at this point. After Close() the reset does nothing.
    state_.reset();
    ReleaseFiringHelpers();
    delete CurrentHelpers();
    CurrentHelpers() = nullptr;
}

std::string ModuleState::Run(const std::string& script, const std::string& name) {
    if (!state_) {
        return "closed";
    }
    const int top = lua_gettop(L());
    std::string result;
    if (luaL_loadbuffer(L(), script.data(), script.size(), name.c_str()) != 0 || lua_pcall(L(), 0, 0, 0) != 0) {
        const char* message = lua_tostring(L(), -1);
        result = message != nullptr ? message : "<" + std::string(luaL_typename(L(), -1)) + ">";
    }
    lua_settop(L(), top);
    return result;
}

std::string CasePath(const std::string& file) { return std::string(PARVEL_TEST_DATA) + "/../cases/" + file; }

std::vector<std::string> CaseNames(const std::string& file) {
    ModuleState state;
    std::vector<std::string> names;
    lua_State* L = state.L();
    if (luaL_dofile(L, CasePath(file).c_str()) != 0 || !lua_istable(L, -1)) {
        ADD_FAILURE() << file << ": " << (lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "no case table");
        return names;
    }
    // Reads entries 1, 2, 3 and so on up to the first that is not a table, so a gap ends the list.
    // A case without a name is listed as "?" instead of being skipped, which keeps names[i] in
    // step with case i + 1.
    for (int i = 1;; ++i) {
        lua_rawgeti(L, -1, i);
        if (!lua_istable(L, -1)) {
            break;
        }
        lua_rawgeti(L, -1, 1);
        names.emplace_back(lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "?");
        // Drops the name and the case entry, leaving the case list on top for the next
        // lua_rawgeti.
        lua_pop(L, 2);
    }
    return names;
}

}  // namespace scriptmodule
