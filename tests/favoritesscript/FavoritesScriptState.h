#pragma once
// A fresh script state as a page gets it: the standard libraries and the engine's module, with
// "favorites_svc" in the preload table and the engine's shared "expect" checks, over an empty device root
// where tests write the hotlist. The test's thread is the UI thread.

#include "kit/TempDeviceRoot.h"
#include "kit/UiThread.h"

#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <string>

namespace favoritesscript {

// A hotlist of three favourites, the second one inside a folder.
extern const char* const kHotlist;

class FavoritesScriptState : public TempDeviceRoot {
protected:
    void SetUp() override;
    void TearDown() override;

    lua_State* L() const { return state_.get(); }
    // Runs a chunk; "" on success, else the error value as text.
    std::string Run(const std::string& script);
    // Collects garbage twice (finalisers of handles freed by the first pass run in the second).
    void Collect();

private:
    uithread::UiThread ui_;
    tarnwell::LuaStatePtr state_;
};

}  // namespace favoritesscript
