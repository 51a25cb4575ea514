// The script state every clip gets: its libraries and globals, its package path and `require` through the
// device's file layer.

#include "ClipTestKit.h"

#include "ondrel/ClipState.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

using clip_test::Eval;
using clip_test::Utf16File;

// Stand-ins for the engine's objects that become globals.
int g_root, g_locale, g_mouse, g_keyboard, g_selection;

// The address of the int is the identity that the tests compare later; its value is never read.
// The last field is the ownership flag, false because these are statics that no proxy may delete.
tarnwell::SwigScriptObject Object(int& object) { return {&clip_test::g_objectType, &object, false}; }

// GoogleTest builds a fresh fixture for each test, so the counters start at zero and state_ has
// not been set up until a test calls Open() or OpenClipState itself. The callbacks made in Open()
// capture this, so they must not be called once the fixture is gone.
class ClipState : public clip_test::ClipTest {
protected:
    // A state set up for a movie at \Movies\Home\home.ondrel run by \Program Files\App\app.exe, with a
    // module that records what it saw.
    void Open() {
        ondrel::ClipStateGlobals globals;
        globals.moviePath = u"\\Movies\\Home\\home.ondrel";
        globals.programPath = u"\\Program Files\\App\\app.exe";
        globals.openModule = [this](lua_State* opened) {
            // Counted rather than flagged, so that a module opened twice fails the test as well as
            // one never opened.
            ++moduleOpens_;
            lua_pushstring(opened, "module");
            lua_setglobal(opened, "Module");
            // Looks for trace at the moment the module opens. Checking after Open() could not tell
            // which of the two came first.
            moduleSawTrace_ = Eval(opened, "return type(trace)") == "function";
        };
        // The objects' script types come from the module, so they are made only after it opened.
        globals.objects = [this] {
            // Holds only if the module has opened exactly once by now: objects made too early
            // would see 0 and record false.
            objectsAfterModule_ = moduleOpens_ == 1;
            return ondrel::ClipStateObjects{Object(g_root), Object(g_locale), Object(g_mouse), Object(g_keyboard),
                                            Object(g_selection)};
        };
        EXPECT_TRUE(ondrel::OpenClipState(state_.get(), globals));
    }

    lua_State* L() const { return state_.get(); }

    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};
    int moduleOpens_ = 0;
    bool moduleSawTrace_ = false;
    bool objectsAfterModule_ = false;
};

TEST_F(ClipState, HasExactlyTheListedLibrariesAndGlobals) {
    Open();
    struct Case {
        const char* expression;
        const char* expected;
    };
    // The nil rows matter as much as the others, since they pin what scripts must not reach. A
    // stock Lua 5.1 has four entries in package.loaders and a package.loadlib function; here two
    // loaders remain and loadlib is nil.
    const Case cases[] = {
        {"type(print)", "function"},        {"type(pairs)", "function"},      {"type(pcall)", "function"},
        {"type(package)", "table"},         {"type(require)", "function"},    {"type(string.format)", "function"},
        {"type(math.floor)", "function"},   {"type(table.insert)", "function"}, {"type(io)", "nil"},
        {"type(os)", "nil"},                {"type(debug)", "nil"},           {"type(trace)", "function"},
        {"type(debugbreak)", "function"},   {"type(quit)", "function"},       {"_ondrel_environment", "player"},
        {"_config_os", "windowsmobile"},    {"Module", "module"},             {"type(package.loadlib)", "nil"},
        {"#package.loaders", "2"},
    };
    for (const Case& c : cases) {
        // The result is compared as text, so the loader count is written "2" in the table.
        EXPECT_EQ(Eval(L(), std::string("return ") + c.expression), c.expected) << c.expression;
    }
    EXPECT_EQ(moduleOpens_, 1);
    EXPECT_TRUE(moduleSawTrace_) << "the module opens after the diagnostics";
    EXPECT_TRUE(objectsAfterModule_) << "the globals are made after the module opened";

    const std::pair<const char*, int*> objects[] = {{"_root", &g_root},         {"Locale", &g_locale},
                                                    {"Mouse", &g_mouse},        {"Keyboard", &g_keyboard},
                                                    {"Selection", &g_selection}};
    for (const auto& [name, object] : objects) {
        EXPECT_EQ(clip_test::GlobalObject(L(), name), object) << name;
        // GlobalObject pops the proxy and gives back just the native pointer, so the global is
        // fetched again to read the proxy's own flag.
        lua_getglobal(L(), name);
        const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L(), -1);
        ASSERT_NE(proxy, nullptr) << name;
        // SWIG consults own when a proxy is collected, to decide whether the native object is
        // destroyed with it. It has to be 0 for objects whose lifetime belongs to native code.
        EXPECT_EQ(proxy->own, 0) << name << " must not be owned by its proxy";
        lua_pop(L(), 1);
    }
}

// A set-up that fails answers false with the error on top, as a failed protected call does, instead of
// ending the process; native exceptions become script errors, running out of memory the runtime's own.
TEST_F(ClipState, ASetUpThatFailsAnswersFalseWithTheError) {
    struct Case {
        const char* what;
        // Each callback fails in its own way: luaL_error leaves through Lua's error mechanism, the
        // other two through C++ exceptions. All must arrive as the same kind of result.
        std::function<void(lua_State*)> openModule;
        const char* error;
    };
    const Case cases[] = {
        {"a script error", [](lua_State* opened) { luaL_error(opened, "module refused"); }, "module refused"},
        {"running out of memory", [](lua_State*) { throw std::bad_alloc(); }, "not enough memory"},
        {"a native exception", [](lua_State*) { throw std::runtime_error("broken"); }, "broken"},
    };
    for (const Case& c : cases) {
        // A new state for each case keeps a half-finished set-up out of the next one and makes the
        // stack height of exactly 1 meaningful.
        tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
        ondrel::ClipStateGlobals globals;
        globals.openModule = c.openModule;
        EXPECT_FALSE(ondrel::OpenClipState(state.get(), globals)) << c.what;
        ASSERT_EQ(lua_gettop(state.get()), 1) << c.what;
        // lua_tostring gives null for a value that is neither string nor number, and building a
        // std::string from null is undefined, hence the fallback to "" below.
        const char* error = lua_tostring(state.get(), -1);
        // A search instead of an equality leaves room for text around the message, such as a
        // source position.
        EXPECT_NE(std::string(error != nullptr ? error : "").find(c.error), std::string::npos) << c.what;
    }
}

TEST_F(ClipState, EmptyObjectsLeaveTheirGlobalsNil) {
    // The default globals carry no paths, no callbacks and no objects, yet the set-up must succeed
    // and still define the environment name.
    EXPECT_TRUE(ondrel::OpenClipState(L(), ondrel::ClipStateGlobals()));
    EXPECT_EQ(Eval(L(), "return type(_root) .. type(Locale) .. type(Mouse)"), "nilnilnil");
    EXPECT_EQ(Eval(L(), "return _ondrel_environment"), "player");
}

TEST_F(ClipState, PackagePathPutsCompiledModulesFirst) {
    Open();
    const std::string path = Eval(L(), "return package.path");
    // All three compiled patterns precede all three source patterns, so a .luac in the last folder
    // wins over a .lua in the first. Within each group the order is the movie's Scripts folder,
    // the movie's folder, then the program's Orvo\Scripts.
    const std::string expected =
        "\\Movies\\Home\\Scripts\\?.luac;\\Movies\\Home\\?.luac;\\Program Files\\App\\Orvo\\Scripts\\?.luac;"
        "\\Movies\\Home\\Scripts\\?.lua;\\Movies\\Home\\?.lua;\\Program Files\\App\\Orvo\\Scripts\\?.lua;";
    // Must be an ASSERT: with a path shorter than the prefix, the substr below would throw
    // std::out_of_range.
    ASSERT_EQ(path.substr(0, expected.size()), expected);
    // An untouched state supplies the default path, so the test need not spell out what this build
    // of Lua uses.
    tarnwell::LuaStatePtr plain(tarnwell::NewLuaState());
    luaL_openlibs(plain.get());
    EXPECT_EQ(path.substr(expected.size()), Eval(plain.get(), "return package.path")) << "the default path ends it";
}

TEST_F(ClipState, PackagePathProblemsChangeNothing) {
    struct Case {
        const char* setup;
        const char16_t* movie;
        const char16_t* program;
        const char* assertion;  // part of the expected trace line; null: none
    };
    // The first two rows have a path without a backslash, hence no folder to derive, and are
    // skipped silently. The last two damage the package table itself and must leave a trace line.
    const Case cases[] = {
        {"", u"home.ondrel", u"\\App\\app.exe", nullptr},
        {"", u"\\Movies\\home.ondrel", u"app.exe", nullptr},
        {"package = nil", u"\\Movies\\home.ondrel", u"\\App\\app.exe", "Forgot to call luaopen_package?"},
        {"package.path = {}", u"\\Movies\\home.ondrel", u"\\App\\app.exe", "- false in MovieClip at line 356"},
    };
    for (const Case& c : cases) {
        tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
        luaL_openlibs(state.get());
        ASSERT_EQ(Eval(state.get(), c.setup), "nil");
        // For the row where package.path is a table, tostring gives its address, so the comparison
        // also shows that the very same table is still there.
        const std::string before = Eval(state.get(), "return tostring(package and package.path)");
        TraceCapture trace;
        ondrel::SetScriptPackagePath(state.get(), c.movie, c.program);
        EXPECT_EQ(Eval(state.get(), "return tostring(package and package.path)"), before) << c.setup;
        // Every early exit has to drop what it pushed; a forgotten value would show here.
        EXPECT_EQ(lua_gettop(state.get()), 0);
        if (c.assertion != nullptr) {
            EXPECT_TRUE(HasLine(trace, c.assertion)) << c.setup;
        } else {
            EXPECT_TRUE(trace.Lines().empty());
        }
    }
}

TEST_F(ClipState, RequireFindsModulesThroughTheFileLayer) {
    MakeHostFile("Movies/Home/Scripts/inscripts.lua", Utf16File(u"return 'scripts folder'"));
    MakeHostFile("Movies/Home/besidemovie.lua", Utf16File(u"return 'movie folder'"));
    MakeHostFile("Program Files/App/Orvo/Scripts/shared.lua", Utf16File(u"return 'program folder'"));
    // Lua passes the module name to the chunk as "...", so the result shows both that the dot
    // became a folder separator and that the chunk got "widgets.button" unchanged.
    MakeHostFile("Movies/Home/Scripts/widgets/button.lua", Utf16File(u"return 'nested ' .. ..."));
    // Plain source under a compiled name: it must load like any other text, and it wins over
    // both.lua because its pattern comes first.
    MakeHostFile("Movies/Home/Scripts/both.luac", Utf16File(u"return 'compiled name'"));
    MakeHostFile("Movies/Home/Scripts/both.lua", Utf16File(u"return 'source name'"));
    Open();
    struct Case {
        const char* module;
        const char* expected;
    };
    const Case cases[] = {
        {"inscripts", "scripts folder"},     {"besidemovie", "movie folder"}, {"shared", "program folder"},
        {"widgets.button", "nested widgets.button"}, {"both", "compiled name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(L(), std::string("return require('") + c.module + "')"), c.expected) << c.module;
    }
}

TEST_F(ClipState, RequireRefusesPrecompiledAndReportsMissingModules) {
    // Lua's precompiled signature, ESC and "Lua", written as four UTF-16 units without a byte
    // order mark. The explicit length 8 keeps the embedded zeros, and the literal is split so that
    // "a" is not read as a hex digit of \x00.
    std::string compiled("\x1B\x00L\x00u\x00" "a\x00", 8);
    compiled += std::string(16, '\0');
    MakeHostFile("Movies/Home/Scripts/binary.luac", compiled);
    Open();
    TraceCapture trace;
    const std::string refused = Eval(L(), "return require('binary')");
    EXPECT_NE(refused.find("error loading module 'binary' from file '\\Movies\\Home\\Scripts\\binary.luac'"),
              std::string::npos)
        << refused;
    EXPECT_TRUE(HasLine(trace, "precompiled")) << "the refusal is traced";

    const std::string missing = Eval(L(), "return require('absent')");
    // The two names checked are the first and the sixth pattern of the search path, so the search
    // ran through the whole added prefix before giving up.
    EXPECT_NE(missing.find("no file '\\Movies\\Home\\Scripts\\absent.luac'"), std::string::npos) << missing;
    EXPECT_NE(missing.find("no file '\\Program Files\\App\\Orvo\\Scripts\\absent.lua'"), std::string::npos)
        << missing;
}

}  // namespace
