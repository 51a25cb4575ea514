/*
 * Builds and takes down the environment that the messaging script tests run in. SetUp brings up
 * the base movie, then the simulated store with its two stores, then the UI thread, and only after
 * these opens the messaging module and publishes the script globals. TearDown goes the other way,
 * in steps that let released script objects finish their posted work. Settle, called from C++ or
 * through the script global, moves notifications and the timer along.
 */
#include "MessagingMovie.h"

#include "MessagingScriptModule.h"

#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "ondrel/lists/ListView.h"
#include "platform/Launch.h"
#include "tarnwell/ScriptObject.h"

#include <gtest/gtest.h>

namespace messagingscript {
namespace {

const char* const kLines = R"(
function lines()
    local layout = SequentialLayout()
    layout:SetItemSize(0, 60, 0)
    layout:SetHeaderSize(0, 20, 0)
    return layout
end
)";

}  // namespace

MessagingMovie::MessagingMovie() : ListsMovieOn({{u"SequentialListView", u"Thread"}}) {}

void MessagingMovie::SetUp() {
    ASSERT_NO_FATAL_FAILURE(ListsMovieOn::SetUp());
    store_sim::Reset();
    store_sim::SetDeterministic(true);
    platform::launch_simulation::ClearLaunches();
    sms = store_sim::AddStore(u"SMS", u"SMS transport");
    work = store_sim::AddStore(u"Work", u"IMAP4");
    ui_.emplace();

    luaopen_messaging_svc(L());
    lua_settop(L(), 0);
    // The fixture travels as the closure's first upvalue, where SettleFromScript reads it back.
    // Lua does not own a light userdata, so the state must be closed before the fixture goes.
    lua_pushlightuserdata(L(), this);
    lua_pushcclosure(L(), &MessagingMovie::SettleFromScript, 1);
    lua_setglobal(L(), "settle");
    ondrel::Asset* found = nullptr;
    ASSERT_TRUE(host().movie().GetActiveScene()->FindFirst(u"Thread", found));
    tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::SequentialListView::s_pvSwigType),
                               dynamic_cast<ondrel::SequentialListView*>(found), false}
        .SetGlobal(L(), "thread");
    ASSERT_EQ(Run(kLines), "");
}

void MessagingMovie::TearDown() {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so neither the state nor the
    // UI thread can be taken for granted here.
    if (L() != nullptr) {
        Run("list:SetGenerator(nil) list:SetLayout(nil) thread:SetGenerator(nil) thread:SetLayout(nil)");
    }
    CloseState();
    if (ui_.has_value()) {
        // Runs what dropping the generators and closing the state has posted, while the UI thread
        // still exists.
        ui_->Pump();
    }
    ListsMovieOn::TearDown();
    ui_.reset();
    store_sim::Reset();
}

::testing::AssertionResult MessagingMovie::FailsWith(const std::string& chunk, const std::string& message) {
    const std::string result = Run(chunk);
    // The size test keeps the subtraction from wrapping: a 3-character result against a
    // 10-character message would otherwise give a huge position, and compare would throw.
    if (result.size() >= message.size() &&
        result.compare(result.size() - message.size(), message.size(), message) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the chunk gave \"" << result << "\", not the error \"" << message << "\"";
}

// The address serves as both sender and recipient, so one spec suits an inbox and a sent folder.
// With seconds at 10 the delivery time is 130000000100000000.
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
    host().clock().AdvanceMilliseconds(500);
    ui_->Pump();
    // The pump before this one runs the elapsed timer; this one runs what the timer posted.
    ui_->Pump();
}

int MessagingMovie::SettleFromScript(lua_State* L) {
    static_cast<MessagingMovie*>(lua_touserdata(L, lua_upvalueindex(1)))->Settle();
    return 0;
}

}  // namespace messagingscript
