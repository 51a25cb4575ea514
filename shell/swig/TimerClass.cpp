// Script timers: timer (constructor `timer`, owned). Collecting a script's timer stops it, releases its
// context and destroys it.

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

using tarnwell::fixed;
using tarnwell::LuaObjectRef;
using tarnwell::timer;

constexpr char kNewTimer[] = "new_timer";

// The timer is itself the event; its handle keeps the timer's handle, and so the timer, alive.
constexpr auto kOnElapsed = Method<&timer::OnElapsed, Dependent>;

const swig_lua_method timer_methods[] = {{"Start", Method<&timer::Start>},
                                         {"Stop", Method<&timer::Stop>},
                                         {"GetInterval", Method<&timer::GetInterval>},
                                         {"SetInterval", Method<&timer::SetInterval>},
                                         {"GetContext", Method<&timer::GetContext>},
                                         {"SetContext", Method<&timer::SetContext>},
                                         {nullptr, nullptr}};
const swig_lua_attribute timer_attributes[] = {
    {"interval", Method<&timer::GetInterval>, Method<&timer::SetInterval>},
    {"context", Method<&timer::GetContext>, Method<&timer::SetContext>},
    {"OnElapsed", kOnElapsed, nullptr},
    {nullptr, nullptr, nullptr}};

}  // namespace

swig_lua_class timer_class = {
    "timer",
    &TypeSlot<timer>,
    Overloaded<kNewTimer, Form<1, Constructor<timer, fixed>>, Form<2, Constructor<timer, fixed, LuaObjectRef>>>,
    Destructor<timer>,
    timer_methods,
    timer_attributes,
    kNoBases,
    kNoBaseNames,
    &timer::s_pvSwigType};

}  // namespace Parvel::script
