// Every method, attribute getter and setter of every class record in the state's type ring, and every module
// function, called with each of a set of awkward values in every position up to eight arguments: each call
// returns or raises a text error (never a crash, never another kind of error value; the sanitizers watch
// memory). Classes that later join the ring are swept without changes here. A second sweep takes its
// objects from a loaded movie (MovieHarness.h): the classes that the fixture has instances of, called on
// those instances.

#include "ModuleState.h"
#include "MovieHarness.h"
#include "SweepMembers.h"

#include "tarnwell/swig/Runtime.h"

#include <gtest/gtest.h>

namespace scriptmodule {
namespace {

// The sweep script: arguments `members` and, for the movie sweep, `fixture`: makers of the movie's objects
// by class; only those classes are swept then.
const char* const kSweep = R"lua(
local members, fixture = ...
local makers = fixture or {
    URL = function() return URL("http://server/path?a=1") end,
    WebURL = function() return WebURL("http://server/path") end,
    ILuaEvent = function() return VectorNotifyint().ItemsAdded end,
    URLParameters = function() return URL("http://server/?a=1").Parameters end,
    ICollectionNotify = function() return VectorNotifyint() end,
    ICollectionint = function() local c = VectorNotifyint() c:push_back(1) return c end,
    ICollectionstring = function() local c = VectorNotifystring() c:push_back("a") return c end,
    ICollectionLuaObject = function() local c = VectorNotifyLuaObject() c:push_back({}) return c end,
    vector_SwigScriptObject = function() return new_object_list(Vector3()) end,
    out_param_bool = function() return new_bool_slot(false) end,
    out_paramfloat = function() return new_slot("float") end,
    out_paramVector3 = function() return new_slot("Vector3") end,
    out_paramVector3F = function() return new_slot("Vector3F") end,
    out_paramRectFProperty = function() return new_slot("RectFProperty") end,
    out_paramNodep = function() return new_slot("Nodep") end,
    out_paramIListItemp = function() return new_slot("IListItemp") end,
    SPTextureResource = function() return Image():GetTexture() end,
}
local function make(class)
    if makers[class] then return makers[class]() end
    local constructor = rawget(_G, class)
    if type(constructor) == "function" then return constructor() end
    return nil
end
-- A collected handle; in the movie of a value class, as collecting a movie object's handle would leave the
-- fixture's own global dead.
local function dead(class)
    local handle = not fixture and make(class) or Vector3()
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

if fixture then
    local kept = {}
    for _, entry in ipairs(members) do
        if fixture[entry[1]] then kept[#kept + 1] = entry end
    end
    members = kept
else
    for _, name in ipairs({"Language_Create", "URL_GetCurrentModuleUrl", "URL_MakeAbsolute", "URL_GetRelationship",
                           "URL_MakeRelative"}) do
        members[#members + 1] = {"(module)", name, _G[name]}
    end
end

local swept = 0
for _, entry in ipairs(members) do
    local class, name, f = entry[1], entry[2], entry[3]
    local other = class == "ElapsedTimer" and Vector3() or ElapsedTimer()
    local values = {{}, {nil}, {0}, {-1}, {1e9}, {0 / 0}, {math.huge}, {""}, {"x"}, {{}}, {function() end},
                    {other}, {dead(class)}}
    for _, value in ipairs(values) do
        local label = class .. "." .. name
        try(label, f, unpack(value, 1, #value))
        for count = 1, 7 do
            local arguments = {}
            for i = 1, count do arguments[i] = value[1] end
            local self = make(class)
            try(label, f, self, unpack(arguments, 1, count))
            try(label, f, value[1], unpack(arguments, 1, count))
        end
        swept = swept + 1
    end
    collectgarbage()
end
assert(swept > 0)
if #failures > 0 then error(table.concat(failures, "\n")) end
)lua";

// The movie's objects by class (base classes included, whose members their records hold); the language is
// kept referenced so that its handles stay valid.
const char* const kFixtureMakers = R"lua(
local language = Language_Create("\\Movies\\Home\\extra.xml")
return {
    Asset = function() return Chime end,
    SceneGraphObject = function() return Camera end,
    Node = function() return Panel end,
    MovieClip = function() return Widget:GetComponentClip() end,
    GLESBaseCamera = function() return Camera end,
    Movie = function() return Panel:GetMovie() end,
    INamespace = function() return Panel.Namespace end,
    Scene = function() return _root end,
    GLESOrthographicCamera = function() return Camera end,
    Group = function() return Panel end,
    GLESSprite2D = function() return Picture end,
    GLESText = function() return Label end,
    Component = function() return Widget end,
    ComponentClip = function() return Widget:GetComponentClip() end,
    Sound = function() return Chime end,
    Mouse = function() return Mouse end,
    Keyboard = function() return Keyboard end,
    Selection = function() return Selection end,
    Locale = function() return Locale end,
    shared_ptrLanguage = function() return shared_ptrLanguage(language) end,
    Language = function() return language:__deref__() end,
}
)lua";

// Runs the sweep in the state; "" when it passed, else its error.
std::string Sweep(lua_State* L, int fixtureIndex) {
    if (luaL_loadbuffer(L, kSweep, std::char_traits<char>::length(kSweep), "sweep") != 0) {
        return lua_tostring(L, -1);
    }
    PushMembers(L, [](const std::string&) { return true; });
    if (fixtureIndex != 0) {
        lua_pushvalue(L, fixtureIndex);
    }
    if (lua_pcall(L, fixtureIndex != 0 ? 2 : 1, 0, 0) != 0) {
        return lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "non-text error";
    }
    return "";
}

TEST(Sweep, EveryMemberTakesAwkwardArguments) {
    ModuleState state;
    EXPECT_EQ(Sweep(state.L(), 0), "");
}

TEST(Sweep, TheMoviesObjectsTakeAwkwardArguments) {
    MovieHarness harness;
    lua_State* L = harness.L();
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(luaL_loadbuffer(L, kFixtureMakers, std::char_traits<char>::length(kFixtureMakers), "fixture"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    EXPECT_EQ(Sweep(L, lua_gettop(L)), "");
    lua_settop(L, 0);
    harness.DestroyMovie();
}

}  // namespace
}  // namespace scriptmodule
