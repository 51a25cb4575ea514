// Key: the key that a key event carries (code, character text, repeat flag), which handlers read and change.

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

}  // namespace

swig_lua_class Key_class = {"Key",     &TypeSlot<Key>, Constructor<Key>, Destructor<Key>, Key_methods,
                            Key_attributes, Key_bases, Key_base_names,   nullptr};

}  // namespace ondrel::script
