/*
 * Loads both service modules into the list movie's Lua state through `require`, and on the way
 * down releases the script's objects before the base fixture goes.
 */
#include "ListsState.h"

#include "CallLogModule.h"
#include "ContactsModule.h"
#include "kit/LuaEval.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

namespace contactsscript {

void ListsState::SetUp() {
    ASSERT_NO_FATAL_FAILURE(ListsMovieOn::SetUp());
    testkit::Preload(L(), {{"contacts_database_svc", &luaopen_contacts_database_svc},
                           {"call_log_database_svc", &luaopen_call_log_database_svc}});
    ASSERT_EQ(Run("require 'contacts_database_svc' require 'call_log_database_svc'"), "");
}

void ListsState::TearDown() {
    // The list must let go of its generator and layout first, or the collection that follows could
    // not free them while the movie still exists.
    EXPECT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil)"), "");
    Collect();
    ListsMovieOn::TearDown();
}

void ListsState::Collect() {
    lua_gc(L(), LUA_GCCOLLECT, 0);
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

void ListsState::Pump() {
    platform::MSG message{};
    // PeekMessage does not wait, so the loop ends once the queue is empty; messages posted during
    // a dispatch are handled too.
    while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
        platform::DispatchMessage(&message);
    }
}

}  // namespace contactsscript
