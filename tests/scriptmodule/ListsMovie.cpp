/*
 * Writes a small movie document to a temporary device root, loads it, and opens a script state in
 * which its list views appear as globals. Run executes chunks in that state, and a script that
 * calls `step` comes back to Step through g_current. The globals are borrowed handles, so their
 * objects stay with the movie host and with bare_. For that reason TearDown closes the state
 * before it releases either of them.
 */
#include "ListsMovie.h"

#include "ModuleState.h"

#include "kit/ListsMovieDocument.h"

#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "ondrel/ScriptModule.h"
#include "ondrel/lists/ListView.h"
#include "tarnwell/ScriptObject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace scriptmodule {
namespace {

// lua_register attaches no upvalue, so StepFromScript finds its fixture here. SetUp sets it before
// `step` is registered and TearDown clears it, which allows one live fixture at a time.
ListsMovie* g_current = nullptr;

bool WriteMovie() {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& views = testkit::StartListsMovie(builder);
    testkit::AddListView(views, u"ListView", u"List");
    testkit::AddListView(views, u"SequentialListView", u"Sequence");
    testkit::AddListView(views, u"ListView", u"Other");
    return builder.WriteBinary(u"\\Movies\\Home\\home.ondrel");
}

}  // namespace

void ListsMovie::SetUp() {
    TempDeviceRoot::SetUp();
    std::filesystem::create_directories(root() / "Movies" / "Home");
    host_ = std::make_unique<testkit::MovieHost>();
    ASSERT_TRUE(WriteMovie());
    ondrel::Movie& movie = host_->movie();
    ASSERT_TRUE(movie.Load(u"\\Movies\\Home\\home.ondrel", u"en-us", false));
    ASSERT_NE(movie.GetActiveScene(), nullptr);

    state_.reset(tarnwell::NewLuaState());
    luaL_openlibs(L());
    luaopen_ondrel(L());
    g_current = this;
    lua_register(L(), "step", &ListsMovie::StepFromScript);
    // FindFirst yields an Asset pointer, while a handle stores a bare void* beside a type record.
    // The cast must therefore reach the class that the record names, or scripts would read the
    // object at a wrong address. A failed second cast gives null, which Global reports under the
    // global's name.
    for (const auto& [global, name] : {std::pair{"list", u"List"}, std::pair{"sequence", u"Sequence"},
                                       std::pair{"other", u"Other"}}) {
        ondrel::Asset* found = nullptr;
        ASSERT_TRUE(movie.GetActiveScene()->FindFirst(name, found));
        if (auto* view = dynamic_cast<ondrel::ListView*>(found)) {
            Global(global, ondrel::ListView::s_pvSwigType, view);
        } else {
            Global(global, ondrel::SequentialListView::s_pvSwigType, dynamic_cast<ondrel::SequentialListView*>(found));
        }
    }
    Global("movie", ondrel::Movie::s_pvSwigType, &movie);
    bare_ = std::make_unique<ondrel::ListView>();
    Global("bare", ondrel::ListView::s_pvSwigType, bare_.get());
    // Filling package.loaded lets `require` return the table without a search path, and the [[ ]]
    // quotes keep backslashes in the path literal.
    ASSERT_EQ(Run("package.loaded.expect = dofile([[" + CasePath("expect.lua") + "]])"), "");
    ASSERT_EQ(Run("package.loaded.listkit = dofile([[" + CasePath("listkit.lua") + "]])"), "");
}

void ListsMovie::Global(const char* name, void* type, void* object) {
    ASSERT_NE(object, nullptr) << name;
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(type), object, false}.SetGlobal(L(), name);
}

void ListsMovie::TearDown() {
    state_.reset();
    bare_.reset();
    host_.reset();
    g_current = nullptr;
    TempDeviceRoot::TearDown();
}

std::string ListsMovie::Run(const std::string& script, const std::string& name) {
    const int top = lua_gettop(L());
    std::string result;
    if (luaL_loadbuffer(L(), script.data(), script.size(), name.c_str()) != 0 || lua_pcall(L(), 0, 0, 0) != 0) {
        const char* message = lua_tostring(L(), -1);
        // lua_tostring gives null for an error value that is neither string nor number, so
        // error({}) is reported as "<table>".
        result = message != nullptr ? message : "<" + std::string(luaL_typename(L(), -1)) + ">";
    }
    lua_settop(L(), top);
    return result;
}

void ListsMovie::Step(int passes) {
    ondrel::Movie& movie = host_->movie();
    movie.ForceUpdateEnable(true);
    for (int i = 0; i < passes; ++i) {
        host_->StepAfterFrames(1);
    }
    movie.ForceUpdateEnable(false);
}

int ListsMovie::StepFromScript(lua_State* L) {
    // step() runs one pass and step(3) three; zero or a negative count runs none.
    g_current->Step(static_cast<int>(luaL_optinteger(L, 1, 1)));
    return 0;
}

}  // namespace scriptmodule
