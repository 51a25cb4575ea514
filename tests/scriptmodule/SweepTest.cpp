// Every method, attribute getter and setter of every class record in the state's type ring, and every module
// function, called with each of a set of awkward values in every position up to eight arguments: each call
// returns or raises a text error (never a crash, never another kind of error value; the sanitizers watch
// memory). Classes that later join the ring are swept without changes here. A second sweep takes its
// objects from a loaded movie (MovieHarness.h): the classes that the fixture has instances of, called on
// those instances.

#include "ModuleState.h"
#include "MovieHarness.h"

#include "kit/ScriptSweep.h"

#include <gtest/gtest.h>

#include <string>

namespace scriptmodule {
namespace {

// The objects of the sweep: makers of the objects that no constructor without arguments gives.
const char* const kSettings = R"lua(
return {
    makers = {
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
    },
    other = function(class) return class == "ElapsedTimer" and Vector3() or ElapsedTimer() end,
    functions = {"Language_Create", "URL_GetCurrentModuleUrl", "URL_MakeAbsolute", "URL_GetRelationship",
                 "URL_MakeRelative"},
}
)lua";

// The movie's objects by class (base classes included, whose members their records hold), and only those
// classes swept; the language is kept referenced so that its handles stay valid. The collected handle is of a
// value class: collecting a movie object's handle would leave the fixture's own global dead.
const char* const kFixtureSettings = R"lua(
local language = Language_Create("\\Movies\\Home\\extra.xml")
local makers = {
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
return {
    makers = makers,
    only = true,
    other = function(class) return ElapsedTimer() end,
    dead = function(class) return Vector3() end,
}
)lua";

// Every class of the ring.
bool AnyClass(const std::string&) { return true; }

TEST(Sweep, EveryMemberTakesAwkwardArguments) {
    ModuleState state;
    EXPECT_EQ(testkit::SweepWithSettings(state.L(), kSettings, AnyClass), "");
}

TEST(Sweep, TheMoviesObjectsTakeAwkwardArguments) {
    MovieHarness harness;
    lua_State* L = harness.L();
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(testkit::SweepWithSettings(L, kFixtureSettings, AnyClass), "");
    lua_settop(L, 0);
    harness.DestroyMovie();
}

}  // namespace
}  // namespace scriptmodule
