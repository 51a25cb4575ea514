// WheelEvent and the input enumerations.

#include "Classes.h"
#include "Conventions.h"
#include "NativeTypes.h"

namespace Parvel::script {

using Services::Navigator::WheelEvent;

swig_lua_class WheelEvent_class = MemberlessClass("WheelEvent", &TypeSlot<WheelEvent>, &WheelEvent::s_pvSwigType);
swig_lua_class InputPanel_class = MemberlessClass("InputPanel", &TypeSlot<InputPanel>);
swig_lua_class ScreenOrientation_class = MemberlessClass("ScreenOrientation", &TypeSlot<ScreenOrientation>);
swig_lua_class NavigatorMode_class = MemberlessClass("NavigatorMode", &TypeSlot<Services::Navigator::NavigatorMode>);
swig_lua_class WheelDirection_class = MemberlessClass("WheelDirection", &TypeSlot<Services::Navigator::WheelDirection>);

}  // namespace Parvel::script
