// Opening a module into a script state: functions, class constructors, base classes, type holders and
// constants become globals of the state.

#include "tarnwell/swig/Runtime.h"

#include "tarnwell/lua/Convert.h"

namespace {

// Expects the receiving table on top of the stack and leaves it there: the name and the function
// put it at -3 for the raw set.
void RawSetFunction(lua_State* L, const char* name, lua_CFunction function) {
    lua_pushstring(L, name);
    lua_pushcfunction(L, function);
    lua_rawset(L, -3);
}

// Fills the null entries of `bases` from the names at the same positions. A name that no module of
// the ring knows leaves its entry null, and the next open of the module tries it again.
void ResolveBases(swig_lua_class* clss, swig_module_info* ring) {
    for (int i = 0; clss->base_names != nullptr && clss->base_names[i] != nullptr; ++i) {
        if (clss->bases[i] != nullptr) {
            continue;
        }
        if (swig_type_info* base = SWIG_TypeQueryModule(ring, ring, clss->base_names[i])) {
            clss->bases[i] = base->clientdata;
        }
    }
}

// Gives each of the module's own type records the class declared for its type, before the types are
// resolved against the ring (which hands the class on to a shared record).
void BindClasses(const swig_lua_module& definition) {
    const swig_module_info* module = definition.module;
    for (swig_lua_class* const* clss = definition.classes; clss != nullptr && *clss != nullptr; ++clss) {
        for (std::size_t i = 0; i < module->size; ++i) {
            // Compares the addresses of the slots, not the records in them: a slot may still be
            // null here, as ResolveTypes fills it later.
            if (module->initial[i].slot == (*clss)->type) {
                module->initial[i].type->clientdata = *clss;
            }
        }
    }
}

}  // namespace

// Sets the constants raw in the table on top of the stack, up to the entry whose type is 0. Each
// case leaves the name and the value pushed for the shared lua_rawset below.
void SWIG_Lua_InstallConstants(lua_State* L, const swig_lua_const_info* constants) {
    for (const swig_lua_const_info* constant = constants; constant != nullptr && constant->type != 0; ++constant) {
        switch (constant->type) {
        case SWIG_LUA_INT:
            lua_pushstring(L, constant->name);
            tarnwell::lua::PushInteger(L, constant->lvalue);
            break;
        case SWIG_LUA_FLOAT:
            lua_pushstring(L, constant->name);
            lua_pushnumber(L, constant->dvalue);
            break;
        case SWIG_LUA_STRING:
            lua_pushstring(L, constant->name);
            lua_pushstring(L, static_cast<const char*>(constant->pvalue));
            break;
        case SWIG_LUA_POINTER:
            lua_pushstring(L, constant->name);
            SWIG_Lua_NewPointerObj(L, const_cast<void*>(constant->pvalue), *constant->ptype, 0);
            break;
        case SWIG_LUA_BINARY:
            // For packed data `lvalue` holds the size in bytes of what `pvalue` points to.
            lua_pushstring(L, constant->name);
            SWIG_Lua_NewPackedObj(L, constant->pvalue, static_cast<std::size_t>(constant->lvalue), *constant->ptype);
            break;
        case SWIG_LUA_CHAR: {
            lua_pushstring(L, constant->name);
            // The character goes to the script as a text of one UTF-16 unit.
            const char16_t unit = static_cast<char16_t>(constant->lvalue);
            tarnwell::lua::PushText(L, std::u16string_view(&unit, 1));
            break;
        }
        default:
            // Continues the loop, not the switch: nothing was pushed, so the raw set must be
            // skipped.
            continue;
        }
        lua_rawset(L, -3);
    }
}

int SWIG_Lua_OpenModule(lua_State* L, const swig_lua_module& definition) {
    swig_module_info* module = definition.module;
    lua_pushvalue(L, LUA_GLOBALSINDEX);

    // Read before SWIG_InitializeModule, which sets the flag. Binding and spreading classes
    // changes records shared by the whole process, so it is done once, while the globals below are
    // set for each state.
    const bool firstOpen = !module->initialized;
    if (firstOpen) {
        BindClasses(definition);
    }
    SWIG_InitializeModule(L, module);
    if (firstOpen) {
        for (std::size_t i = 0; i < module->size; ++i) {
            if (module->types[i]->clientdata != nullptr) {
                // Passes the class on to types reachable by a cast without converter that have
                // none; this needs the cast lists that SWIG_InitializeModule has just merged.
                SWIG_TypeClientData(module->types[i], module->types[i]->clientdata);
            }
        }
    }

    RawSetFunction(L, "swig_type", SWIG_Lua_type);
    RawSetFunction(L, "swig_equals", SWIG_Lua_equal);
    RawSetFunction(L, "swig_disown", SWIG_Lua_class_disown);
    for (const swig_lua_method* function = definition.functions; function != nullptr && function->name != nullptr;
         ++function) {
        RawSetFunction(L, function->name, function->method);
    }

    // Not null here, since SWIG_InitializeModule has registered a ring for this state.
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    for (swig_lua_class* const* clss = definition.classes; clss != nullptr && *clss != nullptr; ++clss) {
        if ((*clss)->constructor != nullptr) {
            RawSetFunction(L, (*clss)->name, (*clss)->constructor);
        }
        ResolveBases(*clss, ring);
        // Done after the types are resolved, so the holder receives the record the slot ended up
        // with; a holder already filled keeps its record.
        if ((*clss)->type_holder != nullptr && *(*clss)->type_holder == nullptr) {
            *(*clss)->type_holder = *(*clss)->type;
        }
    }

    SWIG_Lua_InstallConstants(L, definition.constants);
    lua_pop(L, 1);
    return 1;
}
