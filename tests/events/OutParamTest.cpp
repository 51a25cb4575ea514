// Result holders handed to listeners write through while their firing lives and raise a script error when a
// kept holder is used afterwards.

#include "tarnwell/out_param.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <optional>
#include <string>

namespace {

using Holder = tarnwell::out_param<bool>;

Holder* kept = nullptr;

void Handle(Holder* handled) {
    kept = handled;
    handled->Set(nullptr, true);
}

// Sets the kept holder from a script call, as a binding would.
int SetKept(lua_State* state) {
    kept->Set(state, true);
    return 0;
}

TEST(OutParamTest, AHolderWritesDuringItsFiringAndRaisesAScriptErrorWhenKept) {
    bool handled = false;
    std::optional<tarnwell::FiringLifetime> firing(std::in_place);
    Holder holder(handled, *firing);
    // A listener called within the firing (the script module pushes the holder to script listeners).
    Handle(&holder);
    EXPECT_TRUE(holder.IsValid());
    EXPECT_TRUE(handled);

    // The firing is over: a script that kept the holder gets an error, and nothing is written.
    firing.reset();
    handled = false;
    EXPECT_FALSE(holder.IsValid());
    std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    lua_pushcfunction(state.get(), &SetKept);
    ASSERT_NE(lua_pcall(state.get(), 0, 0, 0), 0);
    EXPECT_EQ(std::string(lua_tostring(state.get(), -1)), "out_param used after its event returned");
    EXPECT_FALSE(handled);
    kept = nullptr;
}

}  // namespace
