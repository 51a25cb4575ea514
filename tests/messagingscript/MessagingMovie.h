#pragma once
// What the messaging module's script tests share: a messaging store in deterministic mode with the "SMS" store
// and a mail store "Work"; the test's thread as the UI thread (its main dispatcher runs the live results'
// posted steps); and the core module's headless list movie (shellscript::ListsMovie) with a SequentialListView
// "Thread" besides its ListView "List", in whose script state "messaging_svc" is open after the engine's and the
// core module. The state sees the views as `list` and `thread`, the movie as `movie`, and these helpers:
//   eq(actual, expected, what)  raises when the two differ
//   rows()                      a tile layout of rows 240 × 60
//   lines()                     a sequential layout of items 60 and headers 20 high
//   step(n)                     n update passes of the movie, each one frame later
//   settle()                    delivers the store's notifications and runs what they cause, the pending
//                               timer's half second included

#include "shellscript/ListsMovie.h"

#include "kit/TempDeviceRoot.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include <gtest/gtest.h>

#include "platform/MessageStore.h"

#include <lua.hpp>

#include <optional>
#include <string>

namespace messagingscript {

namespace mapi = platform::mapi;
namespace store_sim = platform::message_store_simulation;

class MessagingMovie : public shellscript::ListsMovieOn<TempDeviceRoot> {
protected:
    MessagingMovie();
    void SetUp() override;
    void TearDown() override;

    // Whether the chunk fails with an error that ends with this message (script errors carry a position first).
    ::testing::AssertionResult FailsWith(const std::string& chunk, const std::string& message);

    // A text message from or to `address`, delivered `seconds` after a fixed moment.
    static store_sim::MessageSpec Text(const char16_t* address, const char16_t* text, std::uint64_t seconds);
    // Delivers into the folder; the new entry.
    static mapi::EntryId Deliver(const mapi::EntryId& folder, const store_sim::MessageSpec& spec);

    // Delivers notifications, runs the posted steps, lets the pending timer elapse and runs the checks it posts.
    void Settle();

    mapi::EntryId sms;
    mapi::EntryId work;

private:
    static int SettleFromScript(lua_State* L);

    testkit::TempRegistry registry_;
    std::optional<uithread::UiThread> ui_;
};

}  // namespace messagingscript
