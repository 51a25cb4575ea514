/*
 * Flattens the class records of a Lua state's SWIG type ring into one Lua array of callable
 * entries. Methods keep their names, while accessors get a prefix, so an attribute x gives "get x"
 * and, if it can be set, "set x". The array is left on top of the stack for the caller.
 */
#include "SweepMembers.h"

namespace scriptmodule {

void PushMembers(lua_State* L, const std::function<bool(const std::string& className)>& wanted) {
    lua_newtable(L);
    int count = 0;
    const auto add = [&](const char* clss, const std::string& member, lua_CFunction function) {
        lua_createtable(L, 3, 0);
        lua_pushstring(L, clss);
        lua_rawseti(L, -2, 1);
        lua_pushstring(L, member.c_str());
        lua_rawseti(L, -2, 2);
        lua_pushcfunction(L, function);
        lua_rawseti(L, -2, 3);
        // The finished entry is on top and the array just below it; storing pops the entry, so the
        // stack is level between calls.
        lua_rawseti(L, -2, ++count);
    };
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    swig_module_info* module = ring;
    do {
        for (std::size_t i = 0; i < module->size; ++i) {
            const swig_lua_class* clss = module->types[i]->clientdata;
            // The name filter is asked last, once the record is known to exist and to belong to
            // this type.
            if (clss == nullptr || clss->type == nullptr || *clss->type != module->types[i] || !wanted(clss->name)) {
                continue;
            }
            for (const swig_lua_method* m = clss->methods; m != nullptr && m->name != nullptr; ++m) {
                add(clss->name, m->name, m->method);
            }
            for (const swig_lua_attribute* a = clss->attributes; a != nullptr && a->name != nullptr; ++a) {
                add(clss->name, std::string("get ") + a->name, a->getmethod);
                if (a->setmethod != nullptr && a->setmethod != SWIG_Lua_set_immutable) {
                    add(clss->name, std::string("set ") + a->name, a->setmethod);
                }
            }
        }
        module = module->next;
    } while (module != nullptr && module != ring);
}

}  // namespace scriptmodule
