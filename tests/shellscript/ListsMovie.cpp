/*
 * Builds the movie and the Lua state that the list tests run their chunks in. Open writes a movie
 * document to the device root, loads it, then opens the state and fills it with native functions,
 * borrowed handles of the view and the movie, and the Lua helpers. Scripts advance the movie
 * through Step, which reaches the host by a raw pointer kept in the state. The host must therefore
 * outlive the state, and Close resets the state first.
 */
#include "ListsMovie.h"

#include "kit/ListsMovieDocument.h"
#include "kit/LuaEval.h"

#include "Parvel/DialogItem.h"
#include "Parvel/ShellScriptModule.h"
#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "ondrel/ScriptModule.h"
#include "ondrel/lists/ListView.h"
#include "platform/Text.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace shellscript {
namespace {

// Level 2 makes an error from `eq` point at the calling line of the test's chunk, not at the
// helper. For example, eq(1, 2, "count") raises "count: 1 ~= 2".
const char* const kHelpers = R"(
function eq(actual, expected, what)
    if actual ~= expected then
        error((what or "value") .. ": " .. tostring(actual) .. " ~= " .. tostring(expected), 2)
    end
end

function rows()
    local layout = TileLayout()
    layout:SetItemSize(240, 60, 0)
    return layout
end
)";

// The path has to match the one Open loads, and its directory must already exist. "List" is added
// ahead of the views a fixture asks for.
bool WriteMovie(const std::vector<ListsMovieView>& moreViews) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& views = testkit::StartListsMovie(builder);
    testkit::AddListView(views, u"ListView", u"List");
    for (const ListsMovieView& view : moreViews) {
        testkit::AddListView(views, view.type, view.name);
    }
    return builder.WriteBinary(u"\\Movies\\Home\\home.ondrel");
}

// The handle at index 1 as T (null when it is none), for reading records whatever classes the module gives them.
template <class T>
T* Record(lua_State* L) {
    void* object = nullptr;
    return SWIG_Lua_ConvertPtr(L, 1, &object, tarnwell::swig::TypeSlot<T>, 0) == 0 ? static_cast<T*>(object)
                                                                                  : nullptr;
}

// Names are UTF-16 in the engine; as UTF-8 they compare equal to plain literals in a chunk.
void PushName(lua_State* L, const Bstrlib::BString& name) {
    const std::string text = platform::Utf16ToUtf8(Bstrlib::View(name));
    lua_pushlstring(L, text.data(), text.size());
}

int NodeName(lua_State* L) {
    const tarnwell::XmlNode* node = Record<tarnwell::XmlNode>(L);
    if (node == nullptr) return luaL_error(L, "not an XmlNode");
    PushName(L, node->GetName());
    return 1;
}

int DialogItemName(lua_State* L) {
    const Parvel::DialogItem* item = Record<Parvel::DialogItem>(L);
    if (item == nullptr) return luaL_error(L, "not a DialogItem");
    PushName(L, item->GetName());
    return 1;
}

// step(n): n update passes of the movie host in the upvalue, each one frame later.
int Step(lua_State* L) {
    auto& host = *static_cast<testkit::MovieHost*>(lua_touserdata(L, lua_upvalueindex(1)));
    ondrel::Movie& movie = host.movie();
    // Updates are forced on only for these passes. Without an argument there is one pass, and
    // step(0) runs none.
    movie.ForceUpdateEnable(true);
    for (lua_Integer i = 0, passes = luaL_optinteger(L, 1, 1); i < passes; ++i) {
        host.StepAfterFrames(1);
    }
    movie.ForceUpdateEnable(false);
    return 0;
}

}  // namespace

void ListsMovieScript::Open(const std::filesystem::path& root, const std::vector<ListsMovieView>& moreViews) {
    std::filesystem::create_directories(root / "Movies" / "Home");
    host_ = std::make_unique<testkit::MovieHost>();
    ASSERT_TRUE(WriteMovie(moreViews));
    ondrel::Movie& movie = host_->movie();
    ASSERT_TRUE(movie.Load(u"\\Movies\\Home\\home.ondrel", u"en-us", false));
    ASSERT_NE(movie.GetActiveScene(), nullptr);

    state_.reset(tarnwell::NewLuaState());
    luaL_openlibs(L());
    luaopen_ondrel(L());
    luaopen_shell(L());
    // The state holds this pointer without owning the host.
    lua_pushlightuserdata(L(), host_.get());
    lua_pushcclosure(L(), &Step, 1);
    lua_setglobal(L(), "step");
    lua_register(L(), "nodeName", &NodeName);
    lua_register(L(), "dialogItemName", &DialogItemName);
    ondrel::Asset* found = nullptr;
    ASSERT_TRUE(movie.GetActiveScene()->FindFirst(u"List", found));
    // An asset named "List" of another class gives null here and stops the test before a wrongly
    // typed handle is made.
    auto* view = dynamic_cast<ondrel::ListView*>(found);
    ASSERT_NE(view, nullptr);
    // The false leaves ownership with the movie, so collecting the handle does not delete the
    // view.
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::ListView::s_pvSwigType), view, false}.SetGlobal(
        L(), "list");
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::Movie::s_pvSwigType), &movie, false}.SetGlobal(
        L(), "movie");
    ASSERT_EQ(Run(kHelpers), "");
}

// After an Open that stopped early either pointer may be empty, and resetting it then does
// nothing.
void ListsMovieScript::Close() {
    state_.reset();
    host_.reset();
}

std::string ListsMovieScript::Run(const std::string& chunk) const { return testkit::RunError(L(), chunk); }

}  // namespace shellscript
