#include "tarnwell/XmlDocument.h"

#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/lua/Convert.h"

#include <cstddef>
#include <cstdint>

namespace tarnwell {

namespace {

// Stack slots one level of the conversion uses at most: the element table, the attribute table or the
// parent's entry with a new list, and a key with its value.
constexpr int kSlotsPerLevel = 6;

void RawSetString(lua_State* state, int table, const char* key, const Bstrlib::BString& value) {
    lua_pushstring(state, key);
    lua::PushBString(state, value);
    lua_rawset(state, table);
}

void RawSetInteger(lua_State* state, int table, const char* key, std::int64_t value) {
    lua_pushstring(state, key);
    lua::PushInteger(state, value);
    lua_rawset(state, table);
}

bool IsConversionKey(const Bstrlib::BString& name) {
    return name == u"_value" || name == u"_attribs" || name == u"_count";
}

// Converts `element` into a new table and stores it in the parent table on top of the stack. Raises a
// script error (inside the protected call) when the stack cannot grow or the nesting is too deep.
void ConvertElement(lua_State* state, const XmlNode& element, std::size_t depth) {
    const Bstrlib::BString name = element.GetName();
    if (IsConversionKey(name)) {
        return;
    }
    if (depth > XmlDocument::kMaxDepth || lua_checkstack(state, kSlotsPerLevel) == 0) {
        luaL_error(state, "XML document nests too deep for its conversion");
    }
    const int parent = lua_gettop(state);

    lua_newtable(state);
    const int table = parent + 1;
    RawSetString(state, table, "_value", element.GetValue());

    XmlAttribute attribute = element.FindAttribute(Bstrlib::BString());
    if (attribute.IsValid()) {
        lua_pushstring(state, "_attribs");
        lua_newtable(state);
        for (; attribute.IsValid(); attribute = attribute.GetNextAttribute()) {
            lua::PushBString(state, attribute.GetName());
            lua::PushBString(state, attribute.GetValue());
            lua_rawset(state, -3);
        }
        lua_rawset(state, table);
    }

    for (XmlNode child = element.GetChild(); child.IsValid(); child = child.GetNextSibling()) {
        if (child.IsElement()) {
            ConvertElement(state, child, depth + 1);
        }
    }

    lua::PushBString(state, name);
    lua_rawget(state, parent);
    const int existing = table + 1;
    if (lua_isnil(state, existing)) {
        lua::PushBString(state, name);
        lua_pushvalue(state, table);
        lua_rawset(state, parent);
    } else {
        // A list made earlier has a "_count" entry; anything else is one earlier element.
        bool isList = false;
        if (lua_istable(state, existing)) {
            lua_pushstring(state, "_count");
            lua_rawget(state, existing);
            isList = !lua_isnil(state, -1);
        } else {
            lua_pushnil(state);
        }
        if (isList) {
            const std::int64_t count = lua::ToInteger<std::int32_t>(state, -1);
            RawSetInteger(state, existing, "_count", count + 1);
            lua::PushInteger(state, count + 1);
            lua_pushvalue(state, table);
            lua_rawset(state, existing);
        } else {
            lua_newtable(state);
            const int list = existing + 2;
            RawSetInteger(state, list, "_count", 2);
            lua_pushvalue(state, existing);
            lua_rawseti(state, list, 1);
            lua_pushvalue(state, table);
            lua_rawseti(state, list, 2);
            lua::PushBString(state, name);
            lua_pushvalue(state, list);
            lua_rawset(state, parent);
        }
    }
    lua_settop(state, parent);
}

struct Conversion {
    const XmlNode& root;
    const LuaObjectRef& table;
};

int Convert(lua_State* state) {
    const auto* conversion = static_cast<const Conversion*>(lua_touserdata(state, 1));
    if (conversion->table.Push(state)) {
        ConvertElement(state, conversion->root, 1);
    }
    return 0;
}

}  // namespace

void XmlDocument::ToLuaTable(const XmlNode& root, const LuaObjectRef& table) {
    if (table.GetType() != LUA_TTABLE || !root.IsValid()) {
        return;
    }
    Conversion conversion{root, table};
    // Protected, so that running out of memory or stack ends the conversion instead of the process.
    lua_State* const state = table.GetRecord()->GetState();
    if (lua_cpcall(state, &Convert, &conversion) != 0) {
        lua_pop(state, 1);
    }
}

void XmlDocument::ToLuaTable(const URL& file, const LuaObjectRef& table) {
    if (table.GetType() != LUA_TTABLE) {
        return;
    }
    ToLuaTable(Create(file), table);
}

}  // namespace tarnwell
