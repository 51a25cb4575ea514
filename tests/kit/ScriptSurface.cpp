/*
 * Turns the script interface that a SWIG module gives a Lua state into text, and compares that
 * text with a file kept on disk. The module is found by walking the ring of module records for one
 * that declares a given class. Its type table then yields the class sections, and a pass over the
 * state's globals, less the names known from before, yields functions and constants. Those earlier
 * names must be collected before the module is opened, since a name in that set is left out of the
 * listing.
 */
#include "kit/ScriptSurface.h"

#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace testkit {
namespace {

// Default stream formatting keeps six significant digits, so 3 lists as "3" and 1234567 as
// "1.23457e+06".
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The class that the module itself declares for its i-th type (null for a type without class of its own). The
// module's own record of the type keeps it, unless the record is the one the modules share and another module
// gave the type its class since.
const swig_lua_class* DeclaredClass(const swig_module_info& module, std::size_t i) {
    const swig_lua_class* clss = module.initial[i].type->clientdata;
    // Compares slot addresses, not names: two modules can describe the same type, but a class
    // record points at one slot.
    return clss != nullptr && clss->type == module.initial[i].slot ? clss : nullptr;
}

void ListClass(std::ostringstream& out, const swig_lua_class& clss, const swig_type_info& type) {
    out << clss.name << " (" << type.str << ")" << (clss.constructor != nullptr ? " new" : "");
    const char* separator = " : ";
    // The name array ends with a null entry and `bases` runs parallel to it. Where a base has no
    // class record there, its raw name is written instead.
    for (int i = 0; clss.base_names != nullptr && clss.base_names[i] != nullptr; ++i) {
        out << separator << (clss.bases[i] != nullptr ? clss.bases[i]->name : clss.base_names[i]);
        separator = ", ";
    }
    out << "\n";
    // Collecting into a map sorts the lines, so reordering the module's table leaves the listing
    // unchanged. If a name occurs twice, the later entry decides its access.
    std::map<std::string, std::string> attributes;
    for (const swig_lua_attribute* field = clss.attributes; field != nullptr && field->name != nullptr; ++field) {
        const bool readOnly = field->setmethod == nullptr || field->setmethod == SWIG_Lua_set_immutable;
        attributes[field->name] = readOnly ? "read-only" : "get/set";
    }
    for (const auto& [name, access] : attributes) {
        out << "  attribute " << name << " " << access << "\n";
    }
    // Sorted like the attributes; a method name registered twice gives one line.
    std::set<std::string> methods;
    for (const swig_lua_method* method = clss.methods; method != nullptr && method->name != nullptr; ++method) {
        methods.insert(method->name);
    }
    for (const std::string& name : methods) {
        out << "  method " << name << "\n";
    }
}

}  // namespace

const swig_module_info* ModuleDeclaringClass(lua_State* L, const std::string& className) {
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    swig_module_info* module = ring;
    while (module != nullptr) {
        for (std::size_t i = 0; i < module->size; ++i) {
            if (const swig_lua_class* clss = DeclaredClass(*module, i); clss != nullptr && clss->name == className) {
                return module;
            }
        }
        // Coming back to the start becomes null and ends the loop after one lap; otherwise a
        // search for an undeclared class would circle forever.
        module = module->next != ring ? module->next : nullptr;
    }
    return nullptr;
}

std::set<std::string> DeclaredClassNames(const swig_module_info& module) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < module.size; ++i) {
        if (const swig_lua_class* clss = DeclaredClass(module, i)) {
            names.insert(clss->name);
        }
    }
    return names;
}

std::set<std::string> GlobalNames(lua_State* L) {
    std::set<std::string> names;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        // Drops the value at once and leaves the key for the next lua_next. The type is checked
        // before lua_tostring because that call converts a number key in place, which would
        // confuse the traversal. The final lua_next pops the last key, so the stack ends at its
        // starting height.
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING) {
            names.insert(lua_tostring(L, -1));
        }
    }
    return names;
}

std::set<std::string> BareGlobalNames() {
    tarnwell::LuaStatePtr bare(tarnwell::NewLuaState());
    luaL_openlibs(bare.get());
    return GlobalNames(bare.get());
}

std::string ScriptSurfaceListing(lua_State* L, const swig_module_info& module, const std::set<std::string>& baseGlobals,
                                 bool withTypes) {
    std::ostringstream out;
    std::set<std::string> constructors;
    for (std::size_t i = 0; i < module.size; ++i) {
        if (const swig_lua_class* clss = DeclaredClass(module, i)) {
            ListClass(out, *clss, *module.initial[i].type);
            // Remembered so that the pass over the globals can skip constructors, which the class
            // line already marks with "new".
            if (clss->constructor != nullptr) {
                constructors.insert(clss->name);
            }
        }
    }
    for (std::size_t i = 0; withTypes && i < module.size; ++i) {
        if (DeclaredClass(module, i) != nullptr) {
            continue;
        }
        // The record that the modules share carries the class that another module gave the type.
        const swig_type_info& own = *module.initial[i].type;
        // Giving the same module as start and end makes the lookup go once round the whole ring.
        // The casts are needed because the runtime function takes non-const pointers.
        const swig_type_info* shared = SWIG_MangledTypeQueryModule(const_cast<swig_module_info*>(&module),
                                                                   const_cast<swig_module_info*>(&module), own.name);
        out << "type " << own.name << " (" << own.str << ") ";
        if (shared == nullptr || shared->clientdata == nullptr) {
            out << "opaque\n";
        } else {
            out << "class " << shared->clientdata->name << "\n";
        }
    }

    std::map<std::string, std::string> functions;
    std::map<std::string, std::string> constants;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const std::string name = lua_tostring(L, -2);
            if (baseGlobals.count(name) == 0 && constructors.count(name) == 0) {
                // Tests the actual type, not convertibility: a global holding the string "10" is
                // listed as a global of kind string, not as a constant. The other map takes
                // whatever is not a number, tables included.
                if (lua_type(L, -1) == LUA_TNUMBER) {
                    constants[name] = Number(lua_tonumber(L, -1));
                } else {
                    functions[name] = luaL_typename(L, -1);
                }
            }
        }
        lua_pop(L, 1);
    }
    // Lua leaves the order of table traversal unspecified, so the sorted maps are what makes two
    // runs print the same text.
    for (const auto& [name, kind] : functions) {
        out << "global " << name << " " << kind << "\n";
    }
    for (const auto& [name, value] : constants) {
        out << "constant " << name << " = " << value << "\n";
    }
    return out.str();
}

void ExpectKeptListing(const std::string& listing, const std::string& keptPath) {
    if (std::getenv("PARVEL_UPDATE_LISTINGS") != nullptr) {
        std::ofstream(keptPath, std::ios::binary) << listing;
        return;
    }
    std::ifstream file(keptPath, std::ios::binary);
    std::ostringstream kept;
    kept << file.rdbuf();
    if (listing == kept.str()) {
        return;
    }
    std::istringstream built(listing);
    std::istringstream expected(kept.str());
    std::string builtLine;
    std::string expectedLine;
    int line = 1;
    // The counter rises once per pair of equal lines and so ends at the 1-based number of the
    // first difference: two equal pairs followed by an unequal one give 3.
    while (std::getline(built, builtLine) && std::getline(expected, expectedLine) && builtLine == expectedLine) {
        ++line;
    }
    // For a path without a slash, npos + 1 wraps to 0 and the whole path serves as the file name.
    const std::string written = ::testing::TempDir() + keptPath.substr(keptPath.find_last_of('/') + 1);
    std::ofstream(written, std::ios::binary) << listing;
    ADD_FAILURE() << "line " << line << ": built \"" << builtLine << "\", kept \"" << expectedLine
                  << "\"; the whole listing as built is in " << written;
}

void ExpectModuleListing(lua_State* L, const std::string& className, const std::set<std::string>& baseGlobals,
                         const std::string& keptPath, bool withTypes) {
    const swig_module_info* module = ModuleDeclaringClass(L, className);
    if (module == nullptr) {
        // ADD_FAILURE records the failure and carries on, so the return is needed to keep the null
        // module from being dereferenced below.
        ADD_FAILURE() << "no module declares the class " << className;
        return;
    }
    ExpectKeptListing(ScriptSurfaceListing(L, *module, baseGlobals, withTypes), keptPath);
}

}  // namespace testkit
