// The OpenGL ES platform: its registrations, creation by exact type name, the stage factory and the
// script-module hook.

#include "ondrel/Asset.h"
#include "ondrel/ComponentClip.h"
#include "ondrel/GLESPlatform.h"
#include "ondrel/GLESStage.h"
#include "ondrel/Library.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each character is cut down to one byte, which is enough for the ASCII names used in the traces.
// The text must end in a zero, since its length is found by scanning.
std::string Narrow(const char16_t* text) {
    return std::string(text, text + std::char_traits<char16_t>::length(text));
}

// Gives each test a platform of its own that is already initialised, because the plug-in lists are
// filled by Initialize and not by the constructor.
class GLESPlatformTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform_.Initialize()); }

    ondrel::GLESPlatform platform_;
};

// Uses no fixture, since the fixture would have initialised the platform before the test could
// look at it.
TEST(GLESPlatformConstruction, ListsAreEmptyUntilInitialize) {
    ondrel::GLESPlatform platform;
    EXPECT_TRUE(platform.GetAssetPlugins().empty());
    EXPECT_TRUE(platform.GetCharacterPlugins().empty());
    ondrel::Asset* asset = nullptr;
    EXPECT_FALSE(platform.CreateAsset(u"Group", &asset));
    EXPECT_EQ(asset, nullptr);
}

// Every asset plug-in registered, in lookup order, with the type-name tests its object answers.
TEST_F(GLESPlatformTest, AssetPluginsMakeTheirObjectsByExactName) {
    struct Case {
        const char16_t* name;
        std::vector<const char16_t*> typeNames;
        // The object's own type name when it is not the plug-in's name.
        const char16_t* typeName = nullptr;
    };
    const std::vector<Case> cases = {
        {u"Group", {u"Group", u"Node", u"SceneGraphObject", u"Asset"}},
        {u"Component", {u"Component", u"Node"}},
        {u"Behavior", {u"Behavior", u"Asset"}},
        {u"Sound", {u"Sound", u"Node"}},
        {u"ListView", {u"ListViewBase", u"Node"}, u"ListViewBase"},
        {u"SequentialListView", {u"ListViewBase", u"Node"}, u"ListViewBase"},
        {u"GLESSprite2D", {u"GLESSprite2D", u"Node"}},
        {u"GLESTexture", {u"GLESTexture"}},
        {u"GLESText", {u"GLESText", u"Node"}},
        {u"2D Camera", {u"2D Camera", u"GLESBaseCamera", u"Node"}},
        {u"3D Camera", {u"GLESPerspectiveCamera", u"GLESBaseCamera", u"Node"}},
        {u"GLESMask", {u"GLESMask"}},
    };
    // Comparing the counts makes the table complete: a plug-in registered without a row here fails
    // the test, as does a row without a plug-in.
    ASSERT_EQ(platform_.GetAssetPlugins().size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        ondrel::Asset* created = nullptr;
        ASSERT_TRUE(platform_.CreateAsset(c.name, &created));
        // The caller owns what CreateAsset hands out. Taking it over at once frees the object even
        // when a later assertion leaves the test early.
        const std::unique_ptr<ondrel::Asset> owned(created);
        ASSERT_NE(created, nullptr);
        // Both sides are wrapped in strings so that the characters are compared and not the
        // addresses of the literals.
        EXPECT_EQ(Bstrlib::BString(created->GetTypeName()), Bstrlib::BString(c.typeName ? c.typeName : c.name));
        for (const char16_t* typeName : c.typeNames) {
            EXPECT_TRUE(created->TypeOf(typeName)) << Narrow(typeName);
        }
    }
}

// The perspective camera's type name is not in its type-name list.
TEST_F(GLESPlatformTest, PerspectiveCameraIsNotTypeOfItsTypeName) {
    ondrel::Asset* created = nullptr;
    ASSERT_TRUE(platform_.CreateAsset(u"3D Camera", &created));
    const std::unique_ptr<ondrel::Asset> owned(created);
    // GetTypeName answers "3D Camera" for this object, as the table above checks, but TypeOf knows
    // it only as GLESPerspectiveCamera and its bases. Code that tests for this camera has to use
    // the class name.
    EXPECT_FALSE(created->TypeOf(u"3D Camera"));
    EXPECT_FALSE(created->TypeOf(u"2D Camera"));
}

// Names are compared exactly and whole: near misses make nothing and leave the out argument alone.
TEST_F(GLESPlatformTest, NearMissesMakeNothing) {
    // A marker address that is only compared and never dereferenced. Because it is not null, a
    // failed creation that cleared the out argument would be noticed as well.
    ondrel::Asset* const untouched = reinterpret_cast<ondrel::Asset*>(&platform_);
    // The near misses cover other letter case, spaces at either end, a shortened and a lengthened
    // name, and the empty name. The last one is a registered character plug-in, which shows that
    // asset creation does not search the character list.
    for (const char16_t* name : {u"group", u"GROUP", u"Group ", u" Group", u"Grou", u"Groups", u"", u"Scene",
                                 u"2d Camera", u"3DCamera", u"ComponentClipCharacter"}) {
        SCOPED_TRACE(Narrow(name));
        ondrel::Asset* out = untouched;
        EXPECT_FALSE(platform_.CreateAsset(name, &out));
        EXPECT_EQ(out, untouched);
    }
}

// Every character plug-in registered, in lookup order, with its extension list.
TEST_F(GLESPlatformTest, CharacterPluginsMakeCharactersByExactName) {
    struct Case {
        const char16_t* name;
        const char16_t* extensions;
    };
    const std::vector<Case> cases = {
        {u"ComponentClipCharacter", u"nothing"},
        {u"GLESTextureCharacter", u"bmp,jpg,png,gif"},
    };
    ASSERT_EQ(platform_.GetCharacterPlugins().size(), cases.size());
    // Goes by index because each row is checked against the plug-in at the same position, so
    // changing the registration order fails here.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(Narrow(cases[i].name));
        EXPECT_EQ(platform_.GetCharacterPlugins()[i]->GetExtensions(), Bstrlib::BString(cases[i].extensions));
        ondrel::CharacterPtr character;
        ASSERT_TRUE(platform_.CreateCharacter(cases[i].name, character));
        ASSERT_NE(character, nullptr);
        EXPECT_TRUE(character->TypeOf(cases[i].name));
    }
}

// A creation replaces the held character; a miss keeps it.
TEST_F(GLESPlatformTest, CharacterCreationReplacesOnlyOnAMatch) {
    ondrel::CharacterPtr character;
    ASSERT_TRUE(platform_.CreateCharacter(u"ComponentClipCharacter", character));
    // Keeps the first character at hand, so that the comparison below can show that the second
    // creation put a different object into the same variable.
    const ondrel::CharacterPtr first = character;
    ASSERT_TRUE(platform_.CreateCharacter(u"GLESTextureCharacter", character));
    EXPECT_NE(character, first);
    const ondrel::CharacterPtr second = character;
    // An extension such as png, the clip plug-in's extension text and an asset plug-in's name all
    // fail: only a character plug-in's own name selects it.
    for (const char16_t* name : {u"componentclipcharacter", u"Group", u"nothing", u"png", u""}) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_FALSE(platform_.CreateCharacter(name, character));
        EXPECT_EQ(character, second);
    }
}

TEST_F(GLESPlatformTest, CreateStageMakesAnUninitialisedGlesStage) {
    // A null out argument is refused with false instead of being written through.
    EXPECT_FALSE(platform_.CreateStage(nullptr));
    ondrel::Stage* stage = nullptr;
    ASSERT_TRUE(platform_.CreateStage(&stage));
    const std::unique_ptr<ondrel::Stage> owned(stage);
    // The cast looks at the object's real class, which the base pointer alone would not show.
    EXPECT_NE(dynamic_cast<ondrel::GLESStage*>(stage), nullptr);
}

// A stand-in for the engine's script module: leaves a table on the stack as module openers do.
int OpenFakeModule(lua_State* state) {
    lua_newtable(state);
    // Setting the global pops one value, so the table is pushed twice: one copy becomes the global
    // and the other stays as the single result announced by the return value.
    lua_pushvalue(state, -1);
    lua_setglobal(state, "fakemodule");
    return 1;
}

TEST_F(GLESPlatformTest, OpenScriptModuleRunsTheHookAndKeepsTheStack) {
    lua_State* state = luaL_newstate();
    ASSERT_NE(state, nullptr);
    // A marker at the bottom of the stack; finding it alone and unchanged at the end shows that
    // the platform removed what the opener left.
    lua_pushinteger(state, 7);

    // With no opener set the call still succeeds and simply defines nothing.
    EXPECT_TRUE(platform_.OpenScriptModule(state));
    lua_getglobal(state, "fakemodule");
    EXPECT_TRUE(lua_isnil(state, -1));
    lua_pop(state, 1);

    ondrel::Platform::SetScriptModuleOpener(&OpenFakeModule);
    EXPECT_TRUE(platform_.OpenScriptModule(state));
    // The opener is static and shared by all platforms, so it is taken back at once and can't
    // reach into other tests.
    ondrel::Platform::SetScriptModuleOpener(nullptr);
    EXPECT_EQ(lua_gettop(state), 1);
    EXPECT_EQ(lua_tointeger(state, 1), 7);
    lua_getglobal(state, "fakemodule");
    EXPECT_TRUE(lua_istable(state, -1));
    lua_close(state);
}

}  // namespace
