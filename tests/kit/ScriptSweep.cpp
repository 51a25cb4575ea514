/*
 * Calls the C functions behind script classes with awkward arguments and reports calls that raise
 * something other than text. A settings chunk is run first to give a table of object makers, then
 * the members are gathered from the module ring into a Lua table, and an embedded Lua script
 * receives both and makes the calls. Results come back as a string, where empty means success, so
 * errors in loading, in the settings and in the sweep share one path. The entry points narrow from
 * a module, to a settings chunk, to a settings table already on the stack.
 */
#include "kit/ScriptSweep.h"

#include "kit/ScriptSurface.h"

#include <set>

namespace testkit {
namespace {

// Each member goes through 13 value rounds of 15 calls: one with the bare value, then for 1 to 7
// arguments one call on an object and one on the value itself, 195 in all. `make` runs anew for
// each object call, so a member that alters its object does not affect the next call. `unpack`
// gets an explicit count because nil arguments would otherwise shorten the list. `dead` runs the
// finalizer by hand and still passes the handle on. The closing assert keeps an empty member list
// from counting as success.
const char* const kSweep = R"lua(
local members, settings = ...
local makers = settings.makers or {}
local function make(class)
    local maker = makers[class] or rawget(_G, class)
    if type(maker) ~= "function" then return nil end
    local ok, object = pcall(maker)
    return ok and object or nil
end
local function dead(class)
    local handle = settings.dead and settings.dead(class) or make(class) or settings.other(class)
    getmetatable(handle).__gc(handle)
    return handle
end

local failures = {}
local function try(label, f, ...)
    local ok, err = pcall(f, ...)
    if not ok and type(err) ~= "string" then
        failures[#failures + 1] = label .. ": error value of type " .. type(err)
    end
end

if settings.only then
    local kept = {}
    for _, entry in ipairs(members) do
        if makers[entry[1]] then kept[#kept + 1] = entry end
    end
    members = kept
end
for _, name in ipairs(settings.functions or {}) do
    members[#members + 1] = {"(module)", name, _G[name]}
end

local swept = 0
for _, entry in ipairs(members) do
    local class, name, f = entry[1], entry[2], entry[3]
    local values = {{}, {nil}, {0}, {-1}, {1e9}, {0 / 0}, {math.huge}, {""}, {"x"}, {{}}, {function() end},
                    {settings.other(class)}, {dead(class)}}
    for _, value in ipairs(values) do
        local label = class .. "." .. name
        try(label, f, unpack(value, 1, #value))
        for count = 1, 7 do
            local arguments = {}
            for i = 1, count do arguments[i] = value[1] end
            try(label, f, make(class), unpack(arguments, 1, count))
            try(label, f, value[1], unpack(arguments, 1, count))
        end
        swept = swept + 1
    end
    collectgarbage()
end
assert(swept > 0, "nothing to sweep")
if #failures > 0 then error(table.concat(failures, "\n")) end
)lua";

}  // namespace

void PushMembers(lua_State* L, const std::function<bool(const std::string& className)>& wanted) {
    lua_newtable(L);
    int count = 0;
    // Expects the members table on top of the stack and leaves it there: the triple is built above
    // it, and the last lua_rawseti stores and pops the triple.
    const auto add = [&](const char* clss, const std::string& member, lua_CFunction function) {
        lua_createtable(L, 3, 0);
        lua_pushstring(L, clss);
        lua_rawseti(L, -2, 1);
        lua_pushstring(L, member.c_str());
        lua_rawseti(L, -2, 2);
        lua_pushcfunction(L, function);
        lua_rawseti(L, -2, 3);
        lua_rawseti(L, -2, ++count);
    };
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    // The empty table stays pushed, so the caller finds its one result on the stack here too.
    if (ring == nullptr) {
        return;
    }
    swig_module_info* module = ring;
    do {
        for (std::size_t i = 0; i < module->size; ++i) {
            const swig_lua_class* clss = module->types[i]->clientdata;
            // A class counts when its own slot leads back to this very type record. Both null
            // checks must precede the dereference, and `wanted` is asked last, so it sees just the
            // names of usable records.
            if (clss == nullptr || clss->type == nullptr || *clss->type != module->types[i] || !wanted(clss->name)) {
                continue;
            }
            for (const swig_lua_method* m = clss->methods; m != nullptr && m->name != nullptr; ++m) {
                add(clss->name, m->name, m->method);
            }
            for (const swig_lua_attribute* a = clss->attributes; a != nullptr && a->name != nullptr; ++a) {
                // The prefix tells getter from setter in a failure label, as in "Class.get name"
                // and "Class.set name".
                add(clss->name, std::string("get ") + a->name, a->getmethod);
                if (a->setmethod != nullptr && a->setmethod != SWIG_Lua_set_immutable) {
                    add(clss->name, std::string("set ") + a->name, a->setmethod);
                }
            }
        }
        module = module->next;
    } while (module != nullptr && module != ring);
}

std::string SweepMembers(lua_State* L, int settings, const std::function<bool(const std::string& className)>& wanted) {
    // Relative indexes shift once the chunk and the members are pushed, so they are made absolute
    // first: with five values on the stack, -1 becomes 5. Pseudo-indexes, from LUA_REGISTRYINDEX
    // down, do not shift and are left as they are.
    if (settings < 0 && settings > LUA_REGISTRYINDEX) {
        settings = lua_gettop(L) + settings + 1;
    }
    if (luaL_loadbuffer(L, kSweep, std::char_traits<char>::length(kSweep), "sweep") != 0) {
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }
    PushMembers(L, wanted);
    lua_pushvalue(L, settings);
    // Consumes the chunk and its two arguments and leaves no result, or just the error value,
    // which is popped after copying.
    if (lua_pcall(L, 2, 0, 0) != 0) {
        std::string error = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "non-text error";
        lua_pop(L, 1);
        return error;
    }
    return "";
}

std::string SweepWithSettings(lua_State* L, const char* settingsChunk,
                              const std::function<bool(const std::string& className)>& wanted,
                              const std::vector<std::string>& functions) {
    const int top = lua_gettop(L);
    std::string result;
    // A failed load and a failed run both leave their error on top, so one branch reads either.
    // The null test covers error values that have no text form.
    if (luaL_loadbuffer(L, settingsChunk, std::char_traits<char>::length(settingsChunk), "settings") != 0 ||
        lua_pcall(L, 0, 1, 0) != 0) {
        result = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "non-text error in the settings";
    } else if (!lua_istable(L, -1)) {
        result = "the settings chunk returned no table";
    } else {
        if (!functions.empty()) {
            lua_createtable(L, static_cast<int>(functions.size()), 0);
            for (std::size_t i = 0; i < functions.size(); ++i) {
                lua_pushstring(L, functions[i].c_str());
                // Lua sequences start at 1, and the sweep reads this list with ipairs, which would
                // not see an entry at 0.
                lua_rawseti(L, -2, static_cast<int>(i + 1));
            }
            lua_setfield(L, -2, "functions");
        }
        result = SweepMembers(L, -1, wanted);
    }
    // Returning to the saved height clears the settings table or the error, whichever branch ran.
    lua_settop(L, top);
    return result;
}

std::string SweepModule(lua_State* L, const std::string& className, const char* settingsChunk,
                        const std::vector<std::string>& functions) {
    const swig_module_info* module = ModuleDeclaringClass(L, className);
    if (module == nullptr) {
        return "no module declares the class " + className;
    }
    const std::set<std::string> classes = DeclaredClassNames(*module);
    // The lambda holds `classes` by reference, which works because the sweep finishes before this
    // function returns. The match is by name while the whole ring is walked.
    return SweepWithSettings(
        L, settingsChunk, [&](const std::string& name) { return classes.count(name) != 0; }, functions);
}

}  // namespace testkit
