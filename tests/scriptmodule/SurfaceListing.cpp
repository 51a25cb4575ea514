/*
 * Walks a Lua state's SWIG type ring and then its globals, and turns both into text. The class
 * pass runs first because it gathers the names of constructible classes; the globals pass uses
 * that set, together with the globals of a fresh state, to drop names that are already listed or
 * standard. Sets and maps put members, functions and constants in name order, so Lua's unspecified
 * table order cannot change the text, while classes keep the order of the ring.
 */
#include "SurfaceListing.h"

#include "tarnwell/lua/LuaState.h"
#include "tarnwell/swig/Runtime.h"

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace scriptmodule {
namespace {

std::string Number(double value) {
    // Default stream formatting keeps six significant digits, so 3 prints as 3 and 0.5 as 0.5.
    std::ostringstream text;
    text << value;
    return text.str();
}

// The globals of a state with only the standard libraries.
std::set<std::string> BareGlobals() {
    tarnwell::LuaStatePtr bare(tarnwell::NewLuaState());
    luaL_openlibs(bare.get());
    std::set<std::string> names;
    lua_pushnil(bare.get());
    while (lua_next(bare.get(), LUA_GLOBALSINDEX) != 0) {
        // The value goes first, which leaves the key on top, where both the type check and the
        // next lua_next expect it.
        lua_pop(bare.get(), 1);
        if (lua_type(bare.get(), -1) == LUA_TSTRING) {
            names.insert(lua_tostring(bare.get(), -1));
        }
    }
    return names;
}

void ListClass(std::ostringstream& out, const swig_lua_class& clss, const swig_type_info& type) {
    out << clss.name << " (" << type.str << ")" << (clss.constructor != nullptr ? " new" : "");
    const char* separator = " : ";
    for (int i = 0; clss.base_names != nullptr && clss.base_names[i] != nullptr; ++i) {
        // A base without a resolved record is still listed, under the name the class declares for
        // it.
        out << separator << (clss.bases[i] != nullptr ? clss.bases[i]->name : clss.base_names[i]);
        separator = ", ";
    }
    out << "\n";
    std::map<std::string, std::string> attributes;
    for (const swig_lua_attribute* field = clss.attributes; field != nullptr && field->name != nullptr; ++field) {
        const bool readOnly = field->setmethod == nullptr || field->setmethod == SWIG_Lua_set_immutable;
        attributes[field->name] = readOnly ? "read-only" : "get/set";
    }
    for (const auto& [name, access] : attributes) {
        out << "  attribute " << name << " " << access << "\n";
    }
    std::set<std::string> methods;
    for (const swig_lua_method* method = clss.methods; method != nullptr && method->name != nullptr; ++method) {
        methods.insert(method->name);
    }
    for (const std::string& name : methods) {
        out << "  method " << name << "\n";
    }
}

}  // namespace

std::string SurfaceListing(lua_State* L) {
    std::ostringstream out;
    std::set<std::string> constructors;
    // Modules of one state share records: each class is listed once, however many modules declare it.
    std::set<const swig_type_info*> listed;
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    swig_module_info* module = ring;
    do {
        for (std::size_t i = 0; i < module->size; ++i) {
            const swig_type_info* type = module->types[i];
            // The record must name this very type as its own; an entry that merely points at
            // another type's record is skipped.
            if (type->clientdata != nullptr && type->clientdata->type != nullptr &&
                *type->clientdata->type == type && listed.insert(type).second) {
                ListClass(out, *type->clientdata, *type);
                if (type->clientdata->constructor != nullptr) {
                    constructors.insert(type->clientdata->name);
                }
            }
        }
        // The walk ends back at the starting module, or at null if the chain is not closed.
        module = module->next;
    } while (module != nullptr && module != ring);

    const std::set<std::string> bare = BareGlobals();
    std::map<std::string, std::string> functions;
    std::map<std::string, std::string> constants;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        // lua_tostring would turn a numeric key into a string in place and confuse lua_next, so
        // other key types are passed over.
        if (lua_type(L, -2) == LUA_TSTRING) {
            const std::string name = lua_tostring(L, -2);
            if (bare.count(name) == 0 && constructors.count(name) == 0) {
                if (lua_type(L, -1) == LUA_TNUMBER) {
                    constants[name] = Number(lua_tonumber(L, -1));
                } else {
                    functions[name] = luaL_typename(L, -1);
                }
            }
        }
        lua_pop(L, 1);
    }
    for (const auto& [name, kind] : functions) {
        out << "global " << name << " " << kind << "\n";
    }
    for (const auto& [name, value] : constants) {
        out << "constant " << name << " = " << value << "\n";
    }
    return out.str();
}

}  // namespace scriptmodule
