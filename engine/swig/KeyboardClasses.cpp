// Key: the key that a key event carries (code, character text, repeat flag), which handlers read and change;
// Keyboard: the events that hear every key before the focused object.

#include "Classes.h"
#include "NativeTypes.h"

#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// A setter that does nothing on a nil object, as a key handed to a handler may be.
template <lua_CFunction Set>
int IgnoringNil(lua_State* L) {
    return lua_isnil(L, 1) ? 0 : Set(L);
}

const swig_lua_method Key_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute Key_attributes[] = {{"Code", Getter<&Key::code>, IgnoringNil<Setter<&Key::code>>},
                                             {"Char", Getter<&Key::text>, IgnoringNil<Setter<&Key::text>>},
                                             {"Repeat", Getter<&Key::repeat>, IgnoringNil<Setter<&Key::repeat>>},
                                             {nullptr, nullptr, nullptr}};
swig_lua_class* Key_bases[] = {nullptr};
const char* Key_base_names[] = {nullptr};

tarnwell::detail::ILuaEvent* KeyDownOf(Keyboard& keyboard) { return &keyboard.onKeyDown; }
tarnwell::detail::ILuaEvent* KeyUpOf(Keyboard& keyboard) { return &keyboard.onKeyUp; }

const swig_lua_method Keyboard_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute Keyboard_attributes[] = {{"onKeyDown", Function<&KeyDownOf, Dependent>, nullptr},
                                                  {"onKeyUp", Function<&KeyUpOf, Dependent>, nullptr},
                                                  {nullptr, nullptr, nullptr}};
swig_lua_class* Keyboard_bases[] = {nullptr};
const char* Keyboard_base_names[] = {nullptr};

}  // namespace

swig_lua_class Key_class = {"Key",          &TypeSlot<Key>, Constructor<Key>, Destructor<Key>, Key_methods,
                            Key_attributes, Key_bases,      Key_base_names,   &Key::s_pvSwigType};

// The movie's keyboard is a global that scripts never own; a script-made one is the script's.
swig_lua_class Keyboard_class = {"Keyboard",
                                 &TypeSlot<Keyboard>,
                                 Constructor<Keyboard>,
                                 Destructor<Keyboard>,
                                 Keyboard_methods,
                                 Keyboard_attributes,
                                 Keyboard_bases,
                                 Keyboard_base_names,
                                 &Keyboard::s_pvSwigType};

}  // namespace ondrel::script
