#include "kit/ScriptSurface.h"

#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace testkit {
namespace {

std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Calls visit(module) for every module of the state's ring.
template <class Visit>
void ForEachModule(lua_State* L, Visit visit) {
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    if (ring == nullptr) {
        return;
    }
    swig_module_info* module = ring;
    do {
        visit(*module);
        module = module->next;
    } while (module != nullptr && module != ring);
}

// The type's class when the type is that class's own (not a type that only shares it).
const swig_lua_class* OwnClass(const swig_type_info& type) {
    const swig_lua_class* clss = type.clientdata;
    return clss != nullptr && clss->type != nullptr && *clss->type == &type ? clss : nullptr;
}

void ListClass(std::ostringstream& out, const swig_lua_class& clss, const swig_type_info& type) {
    out << clss.name << " (" << type.str << ")" << (clss.constructor != nullptr ? " new" : "");
    const char* separator = " : ";
    for (int i = 0; clss.base_names != nullptr && clss.base_names[i] != nullptr; ++i) {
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

ScriptSurfaceBase ScriptSurfaceOf(lua_State* L) {
    ScriptSurfaceBase surface;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING) {
            surface.globals.insert(lua_tostring(L, -1));
        }
    }
    ForEachModule(L, [&](const swig_module_info& module) {
        surface.modules.insert(&module);
        for (std::size_t i = 0; i < module.size; ++i) {
            if (const swig_lua_class* clss = OwnClass(*module.types[i])) {
                surface.classes.insert(clss);
            }
        }
    });
    return surface;
}

ScriptSurfaceBase BareScriptSurface() {
    tarnwell::LuaStatePtr bare(tarnwell::NewLuaState());
    luaL_openlibs(bare.get());
    return ScriptSurfaceOf(bare.get());
}

std::string ScriptSurfaceListing(lua_State* L, const ScriptSurfaceBase& base, bool withTypes) {
    std::ostringstream out;
    std::set<std::string> constructors;
    // Modules of one state share records: each class is listed once, however many modules declare it.
    std::set<const swig_lua_class*> listed = base.classes;
    std::set<const swig_lua_class*> added;
    ForEachModule(L, [&](const swig_module_info& module) {
        for (std::size_t i = 0; i < module.size; ++i) {
            const swig_lua_class* clss = OwnClass(*module.types[i]);
            if (clss != nullptr && listed.insert(clss).second) {
                added.insert(clss);
                ListClass(out, *clss, *module.types[i]);
                if (clss->constructor != nullptr) {
                    constructors.insert(clss->name);
                }
            }
        }
    });
    if (withTypes) {
        ForEachModule(L, [&](const swig_module_info& module) {
            if (base.modules.count(&module) != 0) {
                return;
            }
            for (std::size_t i = 0; i < module.size; ++i) {
                const swig_type_info& type = *module.types[i];
                if (added.count(type.clientdata) != 0) {
                    continue;
                }
                out << "type " << type.name << " (" << type.str << ") ";
                if (type.clientdata == nullptr) {
                    out << "opaque\n";
                } else {
                    out << "class " << type.clientdata->name << "\n";
                }
            }
        });
    }

    std::map<std::string, std::string> functions;
    std::map<std::string, std::string> constants;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const std::string name = lua_tostring(L, -2);
            if (base.globals.count(name) == 0 && constructors.count(name) == 0) {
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
    while (std::getline(built, builtLine) && std::getline(expected, expectedLine) && builtLine == expectedLine) {
        ++line;
    }
    const std::string written = ::testing::TempDir() + keptPath.substr(keptPath.find_last_of('/') + 1);
    std::ofstream(written, std::ios::binary) << listing;
    ADD_FAILURE() << "line " << line << ": built \"" << builtLine << "\", kept \"" << expectedLine
                  << "\"; the whole listing as built is in " << written;
}

}  // namespace testkit
