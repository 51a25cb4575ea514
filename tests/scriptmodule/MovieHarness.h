#pragma once
// MovieHarness: a headless movie for binding tests, whose scripts run through the engine's own script module.
//
// The fixture movie "\Movies\Home\home.ondrel" (written with the document builder on a fresh device root):
//   library "home": component character "Tile" (id 1), a clip holding the group "Face"
//   scene "Home" > 2D camera "Camera" > group "Panel"     > sprite "Picture" (100 × 100 at the origin, focusable)
//                                                         > text "Label" (string "[[greeting]]")
//                                     > component "Widget" (smart: its clip has a state of its own) showing "Tile"
//                                     > sound "Chime" playing "\Movies\Home\chime.wav"
//   string table "\Movies\Home\locales\en-us\home.en-us.xml": "greeting" -> "Hello"
//   string table "\Movies\Home\extra.xml": "farewell" -> "Goodbye"
// Named objects are globals of the scene's state (the engine mirrors them); the movie is loaded and updated
// once before the first chunk runs.
//
// Chunks run in the scene clip's own state, loaded through the engine's script bridge, with the module
// "expect" (cases/expect.lua) preloaded and the global table `test`:
//   test.step(n)              n update passes of the movie (1 without n)
//   test.gc()                 a full collection of this state, finalisers included
//   test.live(class)          how many objects of exactly that script class ("Group", "GLESText", ...) the
//                             scene's tree holds, components' clips included
//   test.expect_assert(text)  raises unless the engine reported a failed assertion containing text since the
//                             last check; the reports up to the match are used up
//   test.mouse_down(x, y), test.mouse_move(x, y), test.mouse_up(x, y)
//                             pointer input in window pixels; whether a node handled it
//   test.key_down(code[, repeat]), test.key_up(code)
//                             key input for the focused object; whether it handled the key
//   test.sound_calls()        the platform's sound calls since the last call ("open <path>", "play <path> 0",
//                             "stop process", ...), oldest first
// Construct and use it on one thread (it becomes the UI thread of the movie).

#include "kit/ScopedDeviceRoot.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace testkit {
class MovieHost;
}
namespace ondrel {
class Movie;
}

namespace scriptmodule {

class MovieHarness {
public:
    // Writes and loads the fixture movie; a failure is a test failure (movie() is then null).
    MovieHarness();
    ~MovieHarness();
    MovieHarness(const MovieHarness&) = delete;
    MovieHarness& operator=(const MovieHarness&) = delete;

    // Runs a chunk in the scene's state: "" on success, else the error value as text ("<nil>" for nil and so
    // on); "closed" once the movie is gone.
    std::string Run(const std::string& chunk, const std::string& name = "case");
    // Releases the movie: its scenes are deleted and their script states closed, finalisers included.
    void DestroyMovie();

    // Null once the movie is gone (or when it did not load).
    ondrel::Movie* movie() const;
    // The scene clip's state; null once the movie is gone.
    lua_State* L() const;

private:
    void OnTrace(const char16_t* text);
    void InstallTestTable();
    static MovieHarness& From(lua_State* L);

    static int Step(lua_State* L);
    static int ExpectAssert(lua_State* L);
    template <int Event>
    static int Pointer(lua_State* L);
    template <int Event>
    static int KeyInput(lua_State* L);
    static int SoundCalls(lua_State* L);

    testkit::ScopedDeviceRoot root_;
    std::unique_ptr<testkit::MovieHost> host_;
    std::vector<std::u16string> assertions_;
};

}  // namespace scriptmodule
