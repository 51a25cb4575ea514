// The application's input services as scripts see them: Glidex (touch swipes), Navigator (the wheel and slide
// driver) with the WheelEvent its wheel events carry, and the input enumerations.

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

using Services::Glidex::Glidex;
using Services::Navigator::Navigator;
using Services::Navigator::WheelEvent;

// The total movement is a 16-bit field: a larger number keeps its low 16 bits.
void SetTotalMovement(WheelEvent& event, std::int64_t movement) {
    // The cast works modulo 65536: 65541 is stored as 5, and -1 as 65535. Reading the attribute
    // back gives the stored value, not the number the script wrote.
    event.totalMovement = static_cast<std::uint16_t>(movement);
}

// DisableAll exists only as a method. The two pairs of Get and Set calls are offered again as
// attributes below, so a change to either pair has to be made in both tables.
const swig_lua_method Glidex_methods[] = {{"DisableAll", Method<&Glidex::DisableAll>},
                                          {"GetVerticalEnabled", Method<&Glidex::GetVerticalEnabled>},
                                          {"SetVerticalEnabled", Method<&Glidex::SetVerticalEnabled>},
                                          {"GetHorizontalEnabled", Method<&Glidex::GetHorizontalEnabled>},
                                          {"SetHorizontalEnabled", Method<&Glidex::SetHorizontalEnabled>},
                                          {nullptr, nullptr}};
// Assigning VerticalEnabled or HorizontalEnabled runs the same native setter as the method of that
// name. The four direction events are handed out as handles of the events inside the Glidex
// object.
const swig_lua_attribute Glidex_attributes[] = {
    {"VerticalEnabled", Method<&Glidex::GetVerticalEnabled>, Method<&Glidex::SetVerticalEnabled>},
    {"HorizontalEnabled", Method<&Glidex::GetHorizontalEnabled>, Method<&Glidex::SetHorizontalEnabled>},
    EventAttribute<&Glidex::OnUp>("OnUp"),
    EventAttribute<&Glidex::OnDown>("OnDown"),
    EventAttribute<&Glidex::OnLeft>("OnLeft"),
    EventAttribute<&Glidex::OnRight>("OnRight"),
    {nullptr, nullptr, nullptr}};
// A lone null is an empty list of bases. This array and the names array below describe the same
// bases entry by entry, so a base added to one needs its name at the same place in the other.
swig_lua_class* Glidex_bases[] = {nullptr};
const char* Glidex_base_names[] = {nullptr};

// Scripts can set the mode but not read it back: there is no getter here and no mode attribute
// below.
const swig_lua_method Navigator_methods[] = {{"SetMode", Method<&Navigator::SetMode>}, {nullptr, nullptr}};
// These swipe events are members of Navigator itself, separate from the OnUp, OnDown, OnLeft and
// OnRight events of Glidex. A listener added to one object's event is not thereby added to the
// other's.
const swig_lua_attribute Navigator_attributes[] = {EventAttribute<&Navigator::OnWheel>("OnWheel"),
                                                   EventAttribute<&Navigator::OnWheelEnd>("OnWheelEnd"),
                                                   EventAttribute<&Navigator::OnSwipeUp>("OnSwipeUp"),
                                                   EventAttribute<&Navigator::OnSwipeDown>("OnSwipeDown"),
                                                   EventAttribute<&Navigator::OnSwipeLeft>("OnSwipeLeft"),
                                                   EventAttribute<&Navigator::OnSwipeRight>("OnSwipeRight"),
                                                   {nullptr, nullptr, nullptr}};
swig_lua_class* Navigator_bases[] = {nullptr};
const char* Navigator_base_names[] = {nullptr};

// Getter and Setter reach the fields of the event directly, and a write lands in the event object
// behind the handle. Only totalMovement has a setter function of its own, because its value is
// narrowed to 16 bits first.
const swig_lua_attribute WheelEvent_attributes[] = {
    {"direction", Getter<&WheelEvent::direction>, Setter<&WheelEvent::direction>},
    {"speed", Getter<&WheelEvent::speed>, Setter<&WheelEvent::speed>},
    {"startPosition", Getter<&WheelEvent::startPosition>, Setter<&WheelEvent::startPosition>},
    {"currentPosition", Getter<&WheelEvent::currentPosition>, Setter<&WheelEvent::currentPosition>},
    {"totalMovement", Getter<&WheelEvent::totalMovement>, Function<&SetTotalMovement>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* WheelEvent_bases[] = {nullptr};
const char* WheelEvent_base_names[] = {nullptr};

}  // namespace

// The services belong to the application: scripts only borrow them.
swig_lua_class Glidex_class = {"Glidex",     &TypeSlot<Glidex>, nullptr,
                               nullptr,      Glidex_methods,    Glidex_attributes,
                               Glidex_bases, Glidex_base_names, &Glidex::s_pvSwigType};
// The two nulls after the type slot stand where HttpFileDownloader has its constructor and
// destructor: scripts can't create a Navigator, and dropping a handle deletes nothing. The last
// field is the address of the native class's own type handle.
swig_lua_class Navigator_class = {"Navigator",     &TypeSlot<Navigator>, nullptr,
                                  nullptr,         Navigator_methods,    Navigator_attributes,
                                  Navigator_bases, Navigator_base_names, &Navigator::s_pvSwigType};
// Wheel events reach listeners as copies that live for the listener's call; its handle only borrows them.
swig_lua_class WheelEvent_class = {"WheelEvent",
                                   &TypeSlot<WheelEvent>,
                                   nullptr,
                                   Destructor<WheelEvent>,
                                   kNoMethods,
                                   WheelEvent_attributes,
                                   WheelEvent_bases,
                                   WheelEvent_base_names,
                                   &WheelEvent::s_pvSwigType};
// InputPanel and ScreenOrientation are structs that only wrap an enumeration, so they have no
// members to list. Registering them still gives their type a class name in scripts.
swig_lua_class InputPanel_class = MemberlessClass("InputPanel", &TypeSlot<InputPanel>);
swig_lua_class ScreenOrientation_class = MemberlessClass("ScreenOrientation", &TypeSlot<ScreenOrientation>);
swig_lua_class NavigatorMode_class = MemberlessClass("NavigatorMode", &TypeSlot<Services::Navigator::NavigatorMode>);
swig_lua_class WheelDirection_class = MemberlessClass("WheelDirection", &TypeSlot<Services::Navigator::WheelDirection>);

}  // namespace Parvel::script
