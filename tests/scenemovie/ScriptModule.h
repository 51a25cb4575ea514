#pragma once
// A small script module for movies under test, in place of the engine's own: scripts reach the events of the
// scene's objects and a few of their operations through it. Every scene class gets a script type of its own,
// so a proxy tells which class its pointer is.
//
//   listen(object, "onPress", function(self, ...) end)   connects a script listener to the named event
//   handle(flag)                                          sets the handled flag an input event passes
//   keycode(key)                                          the code of the key an event passes
//   name(object)                                          the object's instance name
//   focus(object), hasfocus(object)                       Focus() and HasFocus() of a scene graph object
//   detach(parent, child)                                 the parent's Detach(child)

struct lua_State;

namespace scenemovie {

// Installs the script types and the module for the lifetime of the object; the movie's platform opens
// the module in every clip state made meanwhile.
class ScriptModule {
public:
    ScriptModule();
    ~ScriptModule();
    ScriptModule(const ScriptModule&) = delete;
    ScriptModule& operator=(const ScriptModule&) = delete;

    // The script type names the proxy of the global carries ("Mouse", "Node", ...); empty when none.
    static const char* TypeOfGlobal(lua_State* state, const char* global);
};

}  // namespace scenemovie
