// Softkey: what a menu-bar soft key shows (its text) and runs when pressed (a script function, called with a
// context value). Scripts make them and hand them to the application.

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

using Bstrlib::BString;
using tarnwell::LuaObjectRef;

// A further reference to the soft key's function, as a handle of its own that scripts can only hold and pass
// back: each read makes a new one.
LuaFunction* NewCallbackHandle(Softkey& softkey) { return new LuaFunction{softkey.connect}; }

constexpr char kNewSoftkey[] = "new_Softkey";
constexpr lua_CFunction NewSoftkey =
    Overloaded<kNewSoftkey, Form<0, Constructor<Softkey>>, Form<2, Constructor<Softkey, BString, LuaObjectRef>>,
               Form<3, Constructor<Softkey, BString, LuaObjectRef, LuaObjectRef>>>;

const swig_lua_method Softkey_methods[] = {{"GetText", Getter<&Softkey::text>},
                                           {"SetText", Setter<&Softkey::text>},
                                           {"GetContext", Getter<&Softkey::context>},
                                           {"SetContext", Setter<&Softkey::context>},
                                           {"GetCallbackFunction", Function<&NewCallbackHandle, Owned>},
                                           {"SetCallbackFunction", Setter<&Softkey::connect>},
                                           {nullptr, nullptr}};
const swig_lua_attribute Softkey_attributes[] = {
    {"text", Getter<&Softkey::text>, Setter<&Softkey::text>},
    {"context", Getter<&Softkey::context>, Setter<&Softkey::context>},
    {"connect", Function<&NewCallbackHandle, Owned>, Setter<&Softkey::connect>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* Softkey_bases[] = {nullptr};
const char* Softkey_base_names[] = {nullptr};

}  // namespace

swig_lua_class Softkey_class = {"Softkey",           &TypeSlot<Softkey>, NewSoftkey,
                                Destructor<Softkey>, Softkey_methods,    Softkey_attributes,
                                Softkey_bases,       Softkey_base_names, &Softkey::s_pvSwigType};

}  // namespace Parvel::script
