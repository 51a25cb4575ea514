#pragma once
// The script state of a movie clip: every state a clip creates gets exactly the base, package, string, math
// and table libraries (no io, os or debug), the diagnostic functions trace, debugbreak and quit, the engine's
// script module, the globals _root, Locale, Mouse, Keyboard and Selection, and the environment texts. Modules
// that scripts `require` are searched through the device's file layer along the package path; compiled
// modules are looked for first but only source modules load. dofile and loadfile read through the file layer
// too, and no loader of the state accepts a precompiled chunk.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "tarnwell/ScriptObject.h"

#include <functional>

struct lua_State;

namespace ondrel {

// The engine objects that a new clip state sees as globals.
struct ClipStateObjects {
    tarnwell::SwigScriptObject root;
    tarnwell::SwigScriptObject locale;
    tarnwell::SwigScriptObject mouse;
    tarnwell::SwigScriptObject keyboard;
    tarnwell::SwigScriptObject selection;
};

// What a new clip state receives besides the standard libraries.
struct ClipStateGlobals {
    // Device paths of the movie document and of the running program; they give the package path.
    Bstrlib::BString moviePath;
    Bstrlib::BString programPath;
    // Opens the engine's script module in the state; empty: no module.
    std::function<void(lua_State*)> openModule;
    // Makes the values of the globals _root, Locale, Mouse, Keyboard and Selection (an empty object leaves
    // the global nil); empty: all nil. Called after the module opened: the objects' script types are known
    // only from the module's first opening in the process on.
    std::function<ClipStateObjects()> objects;
};

// Sets up a fresh state: libraries, package path and file-layer module search, diagnostics, the engine's
// script module, then the globals, all inside one protected call. False when any step fails (memory running
// out included: its message is then "not enough memory"); the error value is left on top of the stack, as
// after a failed lua_pcall, and the state is only fit to be closed.
ONDREL_API bool OpenClipState(lua_State* state, const ClipStateGlobals& globals);

// Puts the movie's "Scripts" folder, the movie's folder and the program's "Orvo\Scripts" folder in front of
// package.path, compiled modules (.luac) before source modules (.lua). Nothing changes when either path has
// no backslash; a missing package table or a package.path that is no text is reported as an assertion.
ONDREL_API void SetScriptPackagePath(lua_State* state, const Bstrlib::BString& moviePath,
                                     const Bstrlib::BString& programPath);

}  // namespace ondrel
