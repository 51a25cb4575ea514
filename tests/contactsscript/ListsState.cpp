#include "ListsState.h"

#include "kit/ListsMovieDocument.h"

#include "CallLogModule.h"
#include "ContactsModule.h"
#include "Parvel/ShellScriptModule.h"
#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "ondrel/ScriptModule.h"
#include "ondrel/lists/ListView.h"
#include "platform/Messages.h"
#include "tarnwell/ScriptObject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace contactsscript {
namespace {

ListsState* g_current = nullptr;

const char* const kHelpers = R"(
require 'contacts_database_svc'
require 'call_log_database_svc'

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

void Preload(lua_State* L, const char* name, lua_CFunction open) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

}  // namespace

void ListsState::SetUp() {
    CallLogFixture::SetUp();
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
    Preload(L(), "contacts_database_svc", &luaopen_contacts_database_svc);
    Preload(L(), "call_log_database_svc", &luaopen_call_log_database_svc);
    g_current = this;
    lua_register(L(), "step", &ListsState::StepFromScript);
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

void ListsState::TearDown() {
    EXPECT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil)"), "");
    Collect();
    state_.reset();
    host_.reset();
    g_current = nullptr;
    CallLogFixture::TearDown();
}

std::string ListsState::Run(const std::string& chunk) {
    const int top = lua_gettop(L());
    std::string result;
    if (luaL_loadbuffer(L(), chunk.data(), chunk.size(), "case") != 0 || lua_pcall(L(), 0, 0, 0) != 0) {
        const char* message = lua_tostring(L(), -1);
        result = message != nullptr ? message : "<" + std::string(luaL_typename(L(), -1)) + ">";
    }
    lua_settop(L(), top);
    return result;
}

void ListsState::Collect() {
    lua_gc(L(), LUA_GCCOLLECT, 0);
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

void ListsState::Pump() {
    platform::MSG message{};
    while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
        platform::DispatchMessage(&message);
    }
}

int ListsState::StepFromScript(lua_State* L) {
    ondrel::Movie& movie = g_current->host_->movie();
    movie.ForceUpdateEnable(true);
    for (lua_Integer i = 0, passes = luaL_optinteger(L, 1, 1); i < passes; ++i) {
        g_current->host_->StepAfterFrames(1);
    }
    movie.ForceUpdateEnable(false);
    return 0;
}

}  // namespace contactsscript
