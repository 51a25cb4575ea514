#include "ListsMovie.h"

#include "kit/ListsMovieDocument.h"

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

ListsMovie* g_current = nullptr;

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

bool WriteMovie() {
    testkit::DocumentBuilder builder;
    testkit::AddListView(testkit::StartListsMovie(builder), u"ListView", u"List");
    return builder.WriteBinary(u"\\Movies\\Home\\home.ondrel");
}

// The handle at index 1 as T (null when it is none), for reading records whatever classes the module gives them.
template <class T>
T* Record(lua_State* L) {
    void* object = nullptr;
    return SWIG_Lua_ConvertPtr(L, 1, &object, tarnwell::swig::TypeSlot<T>, 0) == 0 ? static_cast<T*>(object)
                                                                                  : nullptr;
}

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
    luaopen_shell(L());
    g_current = this;
    lua_register(L(), "step", &ListsMovie::StepFromScript);
    lua_register(L(), "nodeName", &NodeName);
    lua_register(L(), "dialogItemName", &DialogItemName);
    ondrel::Asset* found = nullptr;
    ASSERT_TRUE(movie.GetActiveScene()->FindFirst(u"List", found));
    auto* view = dynamic_cast<ondrel::ListView*>(found);
    ASSERT_NE(view, nullptr);
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::ListView::s_pvSwigType), view, false}.SetGlobal(
        L(), "list");
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::Movie::s_pvSwigType), &movie, false}.SetGlobal(
        L(), "movie");
    ASSERT_EQ(Run(kHelpers), "");
}

void ListsMovie::TearDown() {
    state_.reset();
    host_.reset();
    g_current = nullptr;
    TempDeviceRoot::TearDown();
}

std::string ListsMovie::Run(const std::string& chunk) {
    const int top = lua_gettop(L());
    std::string result;
    if (luaL_loadbuffer(L(), chunk.data(), chunk.size(), "case") != 0 || lua_pcall(L(), 0, 0, 0) != 0) {
        const char* message = lua_tostring(L(), -1);
        result = message != nullptr ? message : "<" + std::string(luaL_typename(L(), -1)) + ">";
    }
    lua_settop(L(), top);
    return result;
}

int ListsMovie::StepFromScript(lua_State* L) {
    ondrel::Movie& movie = g_current->host_->movie();
    movie.ForceUpdateEnable(true);
    for (lua_Integer i = 0, passes = luaL_optinteger(L, 1, 1); i < passes; ++i) {
        g_current->host_->StepAfterFrames(1);
    }
    movie.ForceUpdateEnable(false);
    return 0;
}

}  // namespace shellscript
