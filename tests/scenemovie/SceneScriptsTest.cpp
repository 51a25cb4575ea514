// Script states of real movies: one per scene, announced to the host, with the movie's objects as globals,
// the movie's folders on the package path, file loading through the device's file layer, and script errors
// in the trace.

#include "SceneMovieKit.h"

#include "kit/TraceCapture.h"

#include "ondrel/Movie.h"

#include <algorithm>
#include <string>
#include <vector>

namespace scenemovie {
namespace {

// Searches for a part of a line, since trace lines may hold more than the text looked for. The
// lines are kept in a local so that both iterators belong to the same vector.
bool Traced(const TraceCapture& trace, const std::string& part) {
    const std::vector<std::string> lines = trace.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Records each announced state and whether the engine had set it up before the announcement.
struct StateRecorder {
    // The checks run inside the callback because they are about the state at that moment; later it
    // would be too late to tell. The two globals sit at -2 and -1, and popping both leaves the
    // stack as it was found.
    void Created(lua_State* state) {
        states.push_back(state);
        lua_getglobal(state, "listen");
        lua_getglobal(state, "_root");
        readyWhenAnnounced.push_back(lua_isfunction(state, -2) && !lua_isnil(state, -1));
        lua_pop(state, 2);
    }
    std::vector<lua_State*> states;
    // Runs parallel to states: entry i belongs to states[i].
    std::vector<bool> readyWhenAnnounced;
};

using SceneScripts = SceneMovieTest;

TEST_F(SceneScripts, EachSceneGetsItsOwnStateAnnouncedOnceWhenReady) {
    AddScene();
    AddScene();
    StateRecorder recorder;
    // Connected before Load so that no announcement is missed.
    movie().OnLuaStateCreated.Connect(&recorder, &StateRecorder::Created);
    Load();
    // Further passes would expose a state announced a second time; the count must stay at two.
    Update(3);
    // The recorder is a local while the movie lives until TearDown, so the connection has to end
    // here.
    movie().OnLuaStateCreated.Disconnect(&recorder, &StateRecorder::Created);

    ASSERT_EQ(movie().GetScenes()->GetCount(), 2);
    ASSERT_EQ(recorder.states.size(), 2u);
    // States are announced in the order of the scenes.
    EXPECT_EQ(recorder.states[0], (*movie().GetScenes())[0]->GetLuaState());
    EXPECT_EQ(recorder.states[1], (*movie().GetScenes())[1]->GetLuaState());
    EXPECT_NE(recorder.states[0], recorder.states[1]);
    EXPECT_EQ(recorder.readyWhenAnnounced, (std::vector<bool>{true, true}));
}

TEST_F(SceneScripts, GlobalsAreTheMoviesOwnObjects) {
    AddScene();
    Load();
    lua_State* state = scene()->GetLuaState();
    const struct {
        const char* global;
        const char* type;
        void* object;
    } cases[] = {
        {"_root", "Scene", scene()},
        {"Mouse", "Mouse", movie().GetMouse()},
        {"Keyboard", "Keyboard", movie().GetKeyboard()},
        {"Selection", "Selection", movie().GetSelection()},
        {"Locale", "Locale", movie().GetLocale()},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(ScriptModule::TypeOfGlobal(state, c.global), c.type) << c.global;
        lua_getglobal(state, c.global);
        const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(state, -1);
        ASSERT_NE(proxy, nullptr) << c.global;
        EXPECT_EQ(proxy->ptr, c.object) << c.global;
        // With own at 0, collecting the Lua proxy does not delete the object behind it.
        EXPECT_EQ(proxy->own, 0) << c.global << " belongs to the movie";
        lua_pop(state, 1);
    }
}

TEST_F(SceneScripts, ModulesAndFilesComeFromTheMoviesFoldersThroughTheFileLayer) {
    // Both files must exist before Greeter's script runs, so they are written before the movie is
    // loaded.
    MakeHostFile("Movies/Home/Scripts/greeting.lua", Utf16File(u"return { text = 'hello from Scripts' }"));
    MakeHostFile("Movies/Home/extra.lua", Utf16File(u"table.insert(log, 'extra ran') return 'extra'"));
    AddObject(SceneChildren(), u"Group", u"Greeter",
              u"log = log or {}\n"
              u"table.insert(log, require('greeting').text)\n"
              u"table.insert(log, dofile('\\\\Movies\\\\Home\\\\extra.lua'))\n"
              u"table.insert(log, type(loadfile('\\\\Movies\\\\Home\\\\extra.lua')))\n"
              u"table.insert(log, tostring(loadfile('\\\\Movies\\\\Home\\\\absent.lua')))\n");
    Load();
    // The two patterns take 28 and 20 characters, 48 together; the rest of the path is left
    // unchecked. The Scripts folder is searched before the movie's own.
    EXPECT_EQ(Eval("return package.path:sub(1, 48)"), "\\Movies\\Home\\Scripts\\?.luac;\\Movies\\Home\\?.luac;");
    Update();
    // dofile runs the file, which logs "extra ran" before its result "extra" is inserted. loadfile
    // only compiles, so it adds "function" and no second "extra ran"; for the absent file it gives
    // nil.
    EXPECT_EQ(TakeLog(), "hello from Scripts,extra ran,extra,function,nil");

    // Text that starts with the mark of a precompiled chunk is turned down, whether it comes as a
    // string or from a reader function. select(2, ...) picks the message that follows the nil or
    // false. The last row shows that plain source still loads.
    const struct {
        const char* script;
        const char* expected;
    } refused[] = {
        {"return select(2, loadstring('\\27Lua\\81\\0\\1\\4\\8\\4\\8\\0'))", "precompiled"},
        {"local sent = false return select(2, load(function() if sent then return nil end sent = true "
         "return '\\27Lua\\81' end))",
         "precompiled"},
        {"return select(2, pcall(dofile, '\\\\Movies\\\\Home\\\\absent.lua'))", "cannot load"},
        {"return loadstring('return 1 + 2')()", "3"},
    };
    for (const auto& c : refused) {
        // The second Eval runs only when the check fails, to show the result.
        EXPECT_NE(Eval(c.script).find(c.expected), std::string::npos) << c.script << " gave " << Eval(c.script);
    }
}

TEST_F(SceneScripts, ScriptErrorsReachTheTraceWithAStackDump) {
    testkit::DocumentNode& children = SceneChildren();
    AddObject(children, u"Group", u"Ticker",
              u"local function tick() error('tick failed') end\nlisten(this, 'onUpdate', tick)");
    // This text does not parse, so it accounts for the compile error, while Ticker compiles and
    // fails when its listener is called.
    AddObject(children, u"Group", u"Broken", u"this is no script");
    // Capturing starts before Load so that it covers loading as well as the update pass.
    TraceCapture trace;
    Load();
    Update();
    EXPECT_TRUE(Traced(trace, "tick failed"));
    EXPECT_TRUE(Traced(trace, "Lua stack dump:"));
    EXPECT_TRUE(Traced(trace, "Lua Compile Error: "));
    EXPECT_EQ(Eval("return type(Ticker) .. type(Broken)"), "userdatauserdata") << "both stay in the scene";
}

}  // namespace
}  // namespace scenemovie
