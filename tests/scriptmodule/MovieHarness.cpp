/*
 * Writes a small movie with its sound and string files, loads it, and runs test chunks in the
 * script state of its active scene. The constructor hooks the trace, loads the movie, installs the
 * global table `test` and runs one update pass, so cases start from a movie that has been updated
 * once. The native functions in `test` find their harness through an upvalue; they drive updates
 * and input and report failed assertions and sound calls. Once the movie is gone, or if it did not
 * load, L() is null and Run returns "closed".
 */
#include "MovieHarness.h"

#include "ModuleState.h"

#include "kit/DocumentBuilder.h"
#include "kit/MovieHost.h"

#include "ondrel/Debug.h"
#include "ondrel/Input.h"
#include "ondrel/LuaBind.h"
#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "platform/Sound.h"
#include "platform/Text.h"
#include "tarnwell/lua/ExceptionGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace scriptmodule {
namespace {

using tarnwell::fixed;

constexpr char16_t kMoviePath[] = u"\\Movies\\Home\\home.ondrel";

// Returns the new object's node, so that callers can add properties or nest children under it.
testkit::DocumentNode& AddObject(testkit::DocumentNode& children, std::u16string_view type, std::u16string_view name) {
    testkit::DocumentNode& object = children.Child(u"Object").String(u"Type", type);
    object.Property(u"Instance Name").String(u"Value", name);
    return object;
}

// A string table as the localisation tools store it: FF FE, then UTF-16LE XLIFF with one unit.
bool WriteStrings(std::u16string_view devicePath, std::u16string_view id, std::u16string_view text) {
    // The id and the text go into the XML as they are, so they must not contain markup characters
    // such as & or <.
    const std::u16string xml =
        u"<?xml version=\"1.0\" encoding=\"utf-16\"?><xliff version=\"1.2\"><file><body>"
        u"<trans-unit id=\"" +
        std::u16string(id) + u"\"><source>" + std::u16string(text) + u"</source></trans-unit></body></file></xliff>";
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const std::vector<std::uint8_t> encoded = testkit::Utf16Bytes(xml, false);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    return testkit::WriteDeviceFile(devicePath, bytes);
}

bool WriteFixture() {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Property(u"Dimensions").Size(u"Value", fixed::FromInt(240), fixed::FromInt(320));
    movie.Child(u"Locale").Child(u"Directory").String(u"Value", u"locales\\");

    testkit::DocumentNode& character =
        movie.Child(u"LibraryManager").Child(u"Library").Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(u"LibraryID").Int(u"Value", 1);
    character.Property(u"Name").String(u"Value", u"Tile");
    AddObject(character.Child(u"Object").String(u"Type", u"ComponentClip").Child(u"Children"), u"Group", u"Face");

    testkit::DocumentNode& scene = movie.Child(u"Scene");
    scene.Property(u"Instance Name").String(u"Value", u"Home");
    testkit::DocumentNode& camera = AddObject(scene.Child(u"Children"), u"2D Camera", u"Camera");
    testkit::DocumentNode& children = camera.Child(u"Children");
    // This is the Children node of Panel, not the object itself, so the picture and the label can
    // be added to it directly.
    testkit::DocumentNode& panel = AddObject(children, u"Group", u"Panel").Child(u"Children");
    testkit::DocumentNode& picture = AddObject(panel, u"GLESSprite2D", u"Picture");
    picture.Property(u"Size").Size(u"Value", fixed::FromInt(100), fixed::FromInt(100));
    picture.Property(u"Focusable").Bool(u"Value", true);
    // The name in brackets is the id of the unit written below into the en-us string file.
    AddObject(panel, u"GLESText", u"Label").Property(u"String").String(u"Value", u"[[greeting]]");
    testkit::DocumentNode& widget = AddObject(children, u"Component", u"Widget");
    widget.Property(u"Smart Component").Bool(u"Value", true);
    // Refers to the library character with LibraryID 1 declared above; the two numbers must stay
    // equal.
    widget.Child(u"CharacterReference").String(u"LibraryName", u"home").Int(u"Value", 1);
    AddObject(children, u"Sound", u"Chime").Property(u"Sound File").String(u"Value", u"\\Movies\\Home\\chime.wav");

    // Stops at the first file that cannot be written. extra.xml lies outside the locales
    // directory; the churn script creates a language from it and links that itself.
    return builder.WriteBinary(kMoviePath) &&
           testkit::WriteDeviceFile(u"\\Movies\\Home\\chime.wav", {'R', 'I', 'F', 'F'}) &&
           WriteStrings(u"\\Movies\\Home\\locales\\en-us\\home.en-us.xml", u"greeting", u"Hello") &&
           WriteStrings(u"\\Movies\\Home\\extra.xml", u"farewell", u"Goodbye");
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The parts of the test table that scripts can do themselves.
constexpr char kScriptedPart[] = R"lua(
local test = ...
function test.gc()
    collectgarbage() collectgarbage()
end
function test.live(class)
    local name, count = "ondrel::" .. class .. " *", 0
    local function visit(object)
        if object == nil then return end
        if swig_type(object) == name then count = count + 1 end
        if object.TypeOf ~= nil and object:TypeOf("Component") then visit(object:GetComponentClip()) end
        local nodes = object.Nodes
        if nodes ~= nil then
            for i = 0, nodes:size() - 1 do visit(nodes[i]) end
        end
    end
    visit(_root)
    return count
end
)lua";

}  // namespace

MovieHarness::MovieHarness() {
    std::filesystem::create_directories(root_.path() / "Movies" / "Home" / "locales" / "en-us");
    // Connected before the load, so assertions that fail while the movie loads are recorded too.
    ondrel::Debug::OnTrace.Connect(this, &MovieHarness::OnTrace);
    // The call record belongs to the simulation, not to this harness, so calls left by an earlier
    // test are cleared here.
    platform::sound_simulation::ClearCalls();
    host_ = std::make_unique<testkit::MovieHost>();
    // The && chain loads only what was written completely, and it also requires an active scene
    // with a script state, since everything below works in that state.
    const bool loaded = WriteFixture() && movie()->Load(kMoviePath, u"en-us", false) && L() != nullptr;
    EXPECT_TRUE(loaded) << "the fixture movie did not load";
    if (!loaded) {
        // Dropping the host makes later Run calls return "closed", so no chunk runs in a
        // half-loaded movie.
        host_.reset();
        return;
    }
    InstallTestTable();
    movie()->ForceUpdateEnable(true);
    host_->Step();
    movie()->ForceUpdateEnable(false);
}

MovieHarness::~MovieHarness() {
    // The movie goes first, while the trace hook is still connected and the harness that the
    // `test` functions point to still exists. The hook is removed last because it holds `this`.
    DestroyMovie();
    ondrel::Debug::OnTrace.Disconnect(this, &MovieHarness::OnTrace);
}

ondrel::Movie* MovieHarness::movie() const { return host_ != nullptr ? &host_->movie() : nullptr; }

// Looked up on each call and never stored, so no caller gets a state whose scene or movie has
// gone.
lua_State* MovieHarness::L() const {
    const ondrel::Scene* scene = movie() != nullptr ? movie()->GetActiveScene() : nullptr;
    return scene != nullptr ? scene->GetLuaState() : nullptr;
}

void MovieHarness::DestroyMovie() { host_.reset(); }

std::string MovieHarness::Run(const std::string& chunk, const std::string& name) {
    lua_State* state = L();
    if (state == nullptr) {
        return "closed";
    }
    const int top = lua_gettop(state);
    std::string result;
    // Loading leaves either the chunk or an error message on the stack, and the call, which keeps
    // no results, leaves nothing or the error value. In both failing cases the error is on top,
    // and lua_settop below restores the old height.
    if (ondrel::LuaLoadBuffer(state, chunk, name.c_str()) != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        const char* message = lua_tostring(state, -1);
        result = message != nullptr ? message : "<" + std::string(luaL_typename(state, -1)) + ">";
    }
    lua_settop(state, top);
    return result;
}

void MovieHarness::OnTrace(const char16_t* text) {
    // Other trace output is ignored, so expect_assert searches failed assertions only.
    if (std::u16string_view(text).find(u"ASSERT FAIL!") != std::u16string_view::npos) {
        assertions_.emplace_back(text);
    }
}

void MovieHarness::InstallTestTable() {
    lua_State* state = L();
    const std::string expect = ReadFile(CasePath("expect.lua"));
    ASSERT_EQ(ondrel::LuaLoadBuffer(state, expect, "expect"), 0);
    lua_call(state, 0, 1);
    lua_getglobal(state, "package");
    lua_getfield(state, -1, "loaded");
    // The stack holds expect, package and loaded, so -3 is the module's table. lua_setfield takes
    // the copy, and the pop removes the three originals.
    lua_pushvalue(state, -3);
    lua_setfield(state, -2, "expect");
    lua_pop(state, 3);

    using tarnwell::lua::Guarded;
    const luaL_Reg functions[] = {{"step", Guarded<&Step>},
                                  {"expect_assert", Guarded<&ExpectAssert>},
                                  {"mouse_down", Guarded<&Pointer<ondrel::MouseEvent::Down>>},
                                  {"mouse_move", Guarded<&Pointer<ondrel::MouseEvent::Move>>},
                                  {"mouse_up", Guarded<&Pointer<ondrel::MouseEvent::Up>>},
                                  {"key_down", Guarded<&KeyInput<ondrel::KeyboardEvent::Down>>},
                                  {"key_up", Guarded<&KeyInput<ondrel::KeyboardEvent::Up>>},
                                  {"sound_calls", Guarded<&SoundCalls>}};
    lua_newtable(state);
    for (const luaL_Reg& function : functions) {
        // A light userdata is a bare pointer, so the harness must outlive the state; the
        // destructor ensures this by destroying the movie first.
        lua_pushlightuserdata(state, this);
        lua_pushcclosure(state, function.func, 1);
        lua_setfield(state, -2, function.name);
    }
    ASSERT_EQ(ondrel::LuaLoadBuffer(state, kScriptedPart, "test"), 0);
    // With the loaded chunk on top, the table is at -2. The chunk receives a copy as its `...` and
    // adds its functions there; the call removes chunk and copy, leaving the table for
    // lua_setglobal.
    lua_pushvalue(state, -2);
    lua_call(state, 1, 0);
    lua_setglobal(state, "test");
}

MovieHarness& MovieHarness::From(lua_State* L) {
    // Valid only inside the closures made by InstallTestTable, which carry the harness as their
    // first upvalue.
    return *static_cast<MovieHarness*>(lua_touserdata(L, lua_upvalueindex(1)));
}

int MovieHarness::Step(lua_State* L) {
    MovieHarness& harness = From(L);
    // No argument or nil means one pass; any other value that is not a number raises an error.
    const int passes = lua_isnoneornil(L, 1) ? 1 : static_cast<int>(luaL_checkinteger(L, 1));
    harness.movie()->ForceUpdateEnable(true);
    for (int i = 0; i < passes; ++i) {
        harness.host_->Step();
    }
    harness.movie()->ForceUpdateEnable(false);
    return 0;
}

int MovieHarness::ExpectAssert(lua_State* L) {
    MovieHarness& harness = From(L);
    const std::string wanted = luaL_checkstring(L, 1);
    std::vector<std::u16string>& reports = harness.assertions_;
    for (auto report = reports.begin(); report != reports.end(); ++report) {
        if (platform::Utf16ToUtf8(*report).find(wanted) != std::string::npos) {
            // Removes the match and everything before it, so expectations must follow the order of
            // the reports. With A, B and C recorded, expecting B leaves only C, and expecting A
            // after that fails. A search without a match removes nothing.
            reports.erase(reports.begin(), report + 1);
            return 0;
        }
    }
    return luaL_error(L, "no failed assertion reported containing \"%s\"", wanted.c_str());
}

// The event is a template argument because a lua_CFunction has no room for an extra parameter;
// each instantiation is a separate function for the table.
template <int Event>
int MovieHarness::Pointer(lua_State* L) {
    const bool handled = From(L).movie()->ProcessMouseEvent(static_cast<ondrel::MouseEvent::Value>(Event),
                                                            static_cast<int>(luaL_checkinteger(L, 1)),
                                                            static_cast<int>(luaL_checkinteger(L, 2)));
    lua_pushboolean(L, handled ? 1 : 0);
    return 1;
}

template <int Event>
int MovieHarness::KeyInput(lua_State* L) {
    // The second argument is optional: lua_toboolean reads a missing one as false.
    const bool handled =
        From(L).movie()->ProcessKeyEvent(static_cast<ondrel::KeyboardEvent::Value>(Event),
                                         static_cast<std::uint32_t>(luaL_checkinteger(L, 1)), lua_toboolean(L, 2) != 0);
    lua_pushboolean(L, handled ? 1 : 0);
    return 1;
}

int MovieHarness::SoundCalls(lua_State* L) {
    const std::vector<std::u16string> calls = platform::sound_simulation::Calls();
    // Reading also empties the record, so each call to sound_calls() returns only what was added
    // since the one before, or an empty table.
    platform::sound_simulation::ClearCalls();
    lua_createtable(L, static_cast<int>(calls.size()), 0);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        lua_pushstring(L, platform::Utf16ToUtf8(calls[i]).c_str());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

}  // namespace scriptmodule
