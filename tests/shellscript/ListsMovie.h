#pragma once
// A headless movie for the list classes' script tests: a library "home" with one component "Row" (id 3) and a
// ListView "List" of 240 × 320 (plus any further views a fixture asks for) under a 2D camera. A script state
// with the engine's module and the core module (opened in that order, as every movie state gets them) sees the
// view as `list`, the movie as `movie`, and `step(n)` runs n update passes, each one frame later. Tests hand
// native records to the state as globals and read them back through `nodeName` and `dialogItemName` (the name
// of an XmlNode or DialogItem handle).
//
// ListsMovieOn<Fixture> sets the movie up over any fixture that gives a device root (`root()`), after that
// fixture's own set-up; ListsMovie is the movie over a bare device root.

#include "kit/MovieHost.h"
#include "kit/TempDeviceRoot.h"

#include "tarnwell/lua/LuaState.h"
#include "tarnwell/swig/Wrap.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shellscript {

// A list view the movie holds besides "List": its class (e.g. "SequentialListView") and instance name.
struct ListsMovieView {
    std::u16string_view type;
    std::u16string_view name;
};

// The movie and its script state, apart from the fixture that holds them.
class ListsMovieScript {
public:
    // Writes the movie under the device root, loads it and opens the state; failures are reported to the test.
    void Open(const std::filesystem::path& root, const std::vector<ListsMovieView>& moreViews);
    // Closes the state (its handles' finalisers run while the movie still lives); nothing when it is closed.
    void CloseState() { state_.reset(); }
    // Closes the state, then the movie.
    void Close();

    // Runs the chunk; "" on success, else the error text.
    std::string Run(const std::string& chunk) const;
    lua_State* L() const { return state_.get(); }
    testkit::MovieHost& host() { return *host_; }

private:
    std::unique_ptr<testkit::MovieHost> host_;
    tarnwell::LuaStatePtr state_;
};

template <class Fixture>
class ListsMovieOn : public Fixture {
protected:
    explicit ListsMovieOn(std::vector<ListsMovieView> moreViews = {}) : moreViews_(std::move(moreViews)) {}

    void SetUp() override {
        Fixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(script_.Open(this->root(), moreViews_));
    }
    void TearDown() override {
        script_.Close();
        Fixture::TearDown();
    }

    // Runs the chunk; "" on success, else the error text. Chunks may use `eq(actual, expected, what)`, which
    // raises when the two differ, and `rows()`, a new tile layout of rows 240 × 60.
    std::string Run(const std::string& chunk) { return script_.Run(chunk); }
    lua_State* L() const { return script_.L(); }
    testkit::MovieHost& host() { return script_.host(); }
    // Closes the state ahead of the movie, for fixtures that must deliver what its finalisers post first.
    void CloseState() { script_.CloseState(); }

    // globals[name] = a borrowed handle of the object typed T.
    template <class T>
    void Global(const char* name, T* object) {
        SWIG_Lua_NewPointerObj(L(), object, tarnwell::swig::TypeSlot<T>, 0);
        lua_setglobal(L(), name);
    }
    // globals[name] = a handle typed T that owns the object (whatever class the module gives T).
    template <class T>
    void OwnedGlobal(const char* name, T* object) {
        SWIG_Lua_NewPointerObj(L(), object, tarnwell::swig::TypeSlot<T>, 1, tarnwell::swig::Destructor<T>, object);
        lua_setglobal(L(), name);
    }

private:
    std::vector<ListsMovieView> moreViews_;
    ListsMovieScript script_;
};

class ListsMovie : public ListsMovieOn<TempDeviceRoot> {};

}  // namespace shellscript
