#include "MessagingMovie.h"

#include "MessagingScriptModule.h"

#include "kit/ListsMovieDocument.h"

#include "Parvel/ShellScriptModule.h"
#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "ondrel/ScriptModule.h"
#include "ondrel/lists/ListView.h"
#include "platform/Launch.h"
#include "tarnwell/ScriptObject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace messagingscript {
namespace {

MessagingMovie* g_current = nullptr;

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

function lines()
    local layout = SequentialLayout()
    layout:SetItemSize(0, 60, 0)
    layout:SetHeaderSize(0, 20, 0)
    return layout
end
)";

bool WriteMovie() {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& views = testkit::StartListsMovie(builder);
    testkit::AddListView(views, u"ListView", u"List");
    testkit::AddListView(views, u"SequentialListView", u"Thread");
    return builder.WriteBinary(u"\\Movies\\Home\\home.ondrel");
}

}  // namespace

void MessagingMovie::SetUp() {
    TempDeviceRoot::SetUp();
    store_sim::Reset();
    store_sim::SetDeterministic(true);
    platform::launch_simulation::ClearLaunches();
    sms = store_sim::AddStore(u"SMS", u"SMS transport");
    work = store_sim::AddStore(u"Work", u"IMAP4");

    std::filesystem::create_directories(root() / "Movies" / "Home");
    host_ = std::make_unique<testkit::MovieHost>();
    ui_.emplace();
    ASSERT_TRUE(WriteMovie());
    ondrel::Movie& movie = host_->movie();
    ASSERT_TRUE(movie.Load(u"\\Movies\\Home\\home.ondrel", u"en-us", false));
    ASSERT_NE(movie.GetActiveScene(), nullptr);

    state_.reset(tarnwell::NewLuaState());
    luaL_openlibs(L());
    luaopen_ondrel(L());
    luaopen_shell(L());
    luaopen_messaging_svc(L());
    lua_settop(L(), 0);
    g_current = this;
    lua_register(L(), "step", &MessagingMovie::StepFromScript);
    lua_register(L(), "settle", &MessagingMovie::SettleFromScript);
    ondrel::Asset* found = nullptr;
    ASSERT_TRUE(movie.GetActiveScene()->FindFirst(u"List", found));
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::ListView::s_pvSwigType),
                               dynamic_cast<ondrel::ListView*>(found), false}
        .SetGlobal(L(), "list");
    ASSERT_TRUE(movie.GetActiveScene()->FindFirst(u"Thread", found));
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::SequentialListView::s_pvSwigType),
                               dynamic_cast<ondrel::SequentialListView*>(found), false}
        .SetGlobal(L(), "thread");
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::Movie::s_pvSwigType), &movie, false}.SetGlobal(
        L(), "movie");
    ASSERT_EQ(Run(kHelpers), "");
}

void MessagingMovie::TearDown() {
    if (state_ != nullptr) {
        Run("list:SetGenerator(nil) list:SetLayout(nil) thread:SetGenerator(nil) thread:SetLayout(nil)");
    }
    state_.reset();
    if (ui_.has_value()) {
        ui_->Pump();
    }
    host_.reset();
    ui_.reset();
    g_current = nullptr;
    store_sim::Reset();
    TempDeviceRoot::TearDown();
}

std::string MessagingMovie::Run(const std::string& chunk) {
    const int top = lua_gettop(L());
    std::string result;
    if (luaL_loadbuffer(L(), chunk.data(), chunk.size(), "case") != 0 || lua_pcall(L(), 0, 0, 0) != 0) {
        const char* message = lua_tostring(L(), -1);
        result = message != nullptr ? message : "<" + std::string(luaL_typename(L(), -1)) + ">";
    }
    lua_settop(L(), top);
    return result;
}

::testing::AssertionResult MessagingMovie::FailsWith(const std::string& chunk, const std::string& message) {
    const std::string result = Run(chunk);
    if (result.size() >= message.size() &&
        result.compare(result.size() - message.size(), message.size(), message) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the chunk gave \"" << result << "\", not the error \"" << message << "\"";
}

store_sim::MessageSpec MessagingMovie::Text(const char16_t* address, const char16_t* text, std::uint64_t seconds) {
    store_sim::MessageSpec spec;
    spec.Class(u"IPM.SMStext")
        .Sender(u"Anna", address)
        .Subject(text)
        .DeliveryTime(130000000000000000ull + seconds * 10000000ull)
        .Flags(0)
        .Status(0)
        .Recipient(1, address);
    return spec;
}

mapi::EntryId MessagingMovie::Deliver(const mapi::EntryId& folder, const store_sim::MessageSpec& spec) {
    return store_sim::DeliverMessage(folder, spec);
}

void MessagingMovie::Settle() {
    store_sim::DeliverNotifications();
    ui_->Pump();
    host_->clock().AdvanceMilliseconds(500);
    ui_->Pump();
    ui_->Pump();
}

int MessagingMovie::StepFromScript(lua_State* L) {
    ondrel::Movie& movie = g_current->host_->movie();
    movie.ForceUpdateEnable(true);
    for (lua_Integer i = 0, passes = luaL_optinteger(L, 1, 1); i < passes; ++i) {
        g_current->host_->StepAfterFrames(1);
    }
    movie.ForceUpdateEnable(false);
    return 0;
}

int MessagingMovie::SettleFromScript(lua_State*) {
    g_current->Settle();
    return 0;
}

}  // namespace messagingscript
