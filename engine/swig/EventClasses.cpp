// ILuaEvent (the script side of an engine event), out_param_bool (a boolean result slot that native events
// hand to their script listeners) and FilepathProperty.

#include "Classes.h"
#include "NativeTypes.h"
#include "ondrel/script/OutParamSlot.h"

#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using tarnwell::LuaObjectRef;
using tarnwell::detail::ILuaEvent;

using Connect1 = void (ILuaEvent::*)(LuaObjectRef);
using Connect2 = void (ILuaEvent::*)(LuaObjectRef, LuaObjectRef);

// Exposes three kinds of native object to scripts: events that listeners connect to, a boolean
// slot that a listener can read and write, and a file path property. Event calls pick a native
// overload by argument count, while the slot's two functions work on the Lua stack directly. For
// the slot and the property, the value attribute and the get and set methods share the same
// functions, so both routes behave alike.
constexpr char kConnect[] = "ILuaEvent_connect";
constexpr char kDisconnect[] = "ILuaEvent_disconnect";
// The counts include the event itself: event:connect(f) arrives with 2 arguments and takes the
// one-reference overload, event:connect(a, b) arrives with 3 and takes the other. The casts are
// needed because the bare member name is ambiguous between the two. Disconnect mirrors this.
const swig_lua_method ILuaEvent_methods[] = {
    {"connect", Overloaded<kConnect, Form<2, Method<static_cast<Connect1>(&ILuaEvent::connect)>>,
                           Form<3, Method<static_cast<Connect2>(&ILuaEvent::connect)>>>},
    {"disconnect", Overloaded<kDisconnect, Form<2, Method<static_cast<Connect1>(&ILuaEvent::disconnect)>>,
                              Form<3, Method<static_cast<Connect2>(&ILuaEvent::disconnect)>>>},
    {nullptr, nullptr}};
const swig_lua_attribute ILuaEvent_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* ILuaEvent_bases[] = {nullptr};
const char* ILuaEvent_base_names[] = {nullptr};

int OutParamGet(lua_State* L) {
    tarnwell::lua::PushBool(L, OutParamSelf<bool>(L).Get(L));
    return 1;
}

// Expects the slot at stack position 1 and the new value at 2. Method calls and attribute
// assignments must both arrive in that layout, since this one function serves both. Returning 0
// tells Lua that there are no results.
int OutParamSet(lua_State* L) {
    OutParamSelf<bool>(L).Set(L, tarnwell::lua::ToBool(L, 2));
    return 0;
}

const swig_lua_method out_param_bool_methods[] = {{"get", tarnwell::lua::Guarded<&OutParamGet>},
                                                  {"set", tarnwell::lua::Guarded<&OutParamSet>},
                                                  {nullptr, nullptr}};
const swig_lua_attribute out_param_bool_attributes[] = {
    {"value", tarnwell::lua::Guarded<&OutParamGet>, tarnwell::lua::Guarded<&OutParamSet>}, {nullptr, nullptr, nullptr}};
swig_lua_class* out_param_bool_bases[] = {nullptr};
const char* out_param_bool_base_names[] = {nullptr};

const swig_lua_method FilepathProperty_methods[] = {{"Get", Method<&FilepathProperty::Get>},
                                                    {"Set", Method<&FilepathProperty::Set>},
                                                    {nullptr, nullptr}};
const swig_lua_attribute FilepathProperty_attributes[] = {
    {"value", Method<&FilepathProperty::Get>, Method<&FilepathProperty::Set>}, {nullptr, nullptr, nullptr}};
swig_lua_class* FilepathProperty_bases[] = {nullptr};
const char* FilepathProperty_base_names[] = {nullptr};

}  // namespace

// Events are members of their owners: a handle never releases one.
swig_lua_class ILuaEvent_class = {"ILuaEvent",        &TypeSlot<ILuaEvent>, nullptr,
                                  nullptr,            ILuaEvent_methods,    ILuaEvent_attributes,
                                  ILuaEvent_bases,    ILuaEvent_base_names, nullptr};

// Has a destructor but no constructor: a script cannot make a slot, it can only receive one, yet a
// handle that owns its slot can still release it.
swig_lua_class out_param_bool_class = {"out_param_bool",
                                       &TypeSlot<tarnwell::out_param<bool>>,
                                       nullptr,
                                       Destructor<tarnwell::out_param<bool>>,
                                       out_param_bool_methods,
                                       out_param_bool_attributes,
                                       out_param_bool_bases,
                                       out_param_bool_base_names,
                                       &OutParamScriptType<bool>::s_pvSwigType};

// Unlike the slot above, scripts can create this one themselves, without arguments.
swig_lua_class FilepathProperty_class = {"FilepathProperty",         &TypeSlot<FilepathProperty>,
                                         Constructor<FilepathProperty>, Destructor<FilepathProperty>,
                                         FilepathProperty_methods,   FilepathProperty_attributes,
                                         FilepathProperty_bases,     FilepathProperty_base_names,
                                         nullptr};

}  // namespace ondrel::script
