// The player controller, the three registry value classes of its properties, and BOOL.

#include "ModuleTypes.h"

#include "Parvel/script/Conventions.h"
#include "tarnwell/lua/Convert.h"

namespace Orvo::Services::Launcher::script {
namespace {

using namespace Parvel::script;
namespace lua = tarnwell::lua;

// The controller's four playback commands answer a script boolean: a failed command reads false.
const swig_lua_method PlayerController_methods[] = {
    {"Play", Method<&PlayerController::Play>},
    {"Pause", Method<&PlayerController::Pause>},
    {"PlayNextSong", Method<&PlayerController::PlayNextSong>},
    {"PlayPreviousSong", Method<&PlayerController::PlayPreviousSong>},
    {"IsNextSong", Method<&PlayerController::IsNextSong>},
    {"IsPrevSong", Method<&PlayerController::IsPrevSong>},
    {"IsAduioEngin", Method<&PlayerController::IsAduioEngin>},
    {"LaunchAudio", Method<&PlayerController::LaunchAudio>},
    {"LoadAllSongs", Method<&PlayerController::LoadAllSongs>},
    {nullptr, nullptr}};
// The getters are listed here and not among the methods, so scripts write controller.Title and not
// controller:GetTitle(). The setter only stops the attribute itself from being replaced; a
// registry value handle still has its own writable Value, defined in ValueClass below.
const swig_lua_attribute PlayerController_attributes[] = {
    {"Title", Method<&PlayerController::GetTitle>, &RaiseImmutable},
    {"ArtistName", Method<&PlayerController::GetArtistName>, &RaiseImmutable},
    {"RemainTime", Method<&PlayerController::GetRemainTime>, &RaiseImmutable},
    {"Duration", Method<&PlayerController::GetDuration>, &RaiseImmutable},
    {"PlayingIndex", Method<&PlayerController::GetPlayingIndex>, &RaiseImmutable},
    {"Status", Method<&PlayerController::GetStatus>, &RaiseImmutable},
    {nullptr, nullptr, nullptr}};

// How one exposed type reads from and writes to scripts.
template <class T>
struct Exposed;
// The general template has no body, so a ValueClass over any other exposed type fails to compile
// until a specialisation with Push and Get is added.
template <>
struct Exposed<unsigned int> {
    static void Push(lua_State* L, unsigned int value) { lua::PushInteger(L, value); }
    static unsigned int Get(lua_State* L, int index) { return lua::ToInteger<unsigned int>(L, index); }
};
template <>
struct Exposed<Bstrlib::BString> {
    static void Push(lua_State* L, const Bstrlib::BString& value) { lua::PushBString(L, value); }
    static Bstrlib::BString Get(lua_State* L, int index) { return lua::ToBString(L, index); }
};

// TStored and TExposed together pick the RegistryValue type, but only TExposed decides what
// scripts read and write. Converting between the two is left to RegistryValue.
template <class TStored, class TExposed>
struct ValueClass {
    using Item = Parvel::Services::RegistryValue<TStored, TExposed>;

    // Written by hand instead of through Method so that the value passes through
    // Exposed<TExposed>. Scripts reach it as kGetValue, inside Guarded.
    static int GetValueBody(lua_State* L) {
        Exposed<TExposed>::Push(L, tarnwell::swig::detail::ConvertSelf<Item>(L).GetValue());
        return 1;
    }
    static int SetValueBody(lua_State* L) {
        Item& item = tarnwell::swig::detail::ConvertSelf<Item>(L);
        // Self is at 1 and the new value at 2 for both ways in: item:SetValue(5) passes them so,
        // and SWIG calls an attribute setter for item.Value = 5 with the same two arguments. This
        // is why one function can serve both tables.
        item.SetValue(Exposed<TExposed>::Get(L, 2));
        return 0;
    }
    static tarnwell::detail::ILuaEvent* OnValueChangedOf(Item& item) { return &item.OnValueChanged; }

    static constexpr lua_CFunction kGetValue = lua::Guarded<&GetValueBody>;
    static constexpr lua_CFunction kSetValue = lua::Guarded<&SetValueBody>;
    // The result does not depend on TExposed, so the plain Method wrapper is enough.
    static constexpr lua_CFunction kGetExists = Method<&Item::GetExists>;
    static inline const swig_lua_method methods[] = {
        {"GetValue", kGetValue}, {"SetValue", kSetValue}, {"GetExists", kGetExists}, {nullptr, nullptr}};
    // Value is the only attribute here that can be assigned. Exists and OnValueChanged raise an
    // error, and the event is Dependent because it lives inside the value object.
    static inline const swig_lua_attribute attributes[] = {
        {"Value", kGetValue, kSetValue},
        {"Exists", kGetExists, &RaiseImmutable},
        {"OnValueChanged", Function<&OnValueChangedOf, Dependent>, &RaiseImmutable},
        {nullptr, nullptr, nullptr}};

    // Handles are views of the controller's values, never owned.
    static swig_lua_class Record(const char* name) {
        // Each pair of types has its own TypeSlot and tables, so the same C++ pair must not be
        // given two names in this module: both records would share one slot.
        return {name, &TypeSlot<Item>, nullptr, nullptr, methods, attributes, kNoBases, kNoBaseNames, nullptr};
    }
};

swig_lua_class registryvalue_unsignedint_class = ValueClass<unsigned int, unsigned int>::Record("registryvalue_unsignedint");
// The machine status module's "registryvalue_string" is the same native type: whichever module opens last
// names its handles.
swig_lua_class registryvalue_unsignedstring_class =
    ValueClass<Bstrlib::BString, Bstrlib::BString>::Record("registryvalue_unsignedstring");
// The stored type is an integer and the exposed one a string, so GetValue pushes a string and
// SetValue reads one. It is a different C++ type from the plain integer value above and needs its
// own record.
swig_lua_class registryvalue_unsignedint_string_class =
    ValueClass<unsigned int, Bstrlib::BString>::Record("registryvalue_unsignedint_string");

}  // namespace

// There is no constructor or destructor: scripts get the controller from PlayerController_Instance
// and never destroy it. The last field points to the class's own static type slot, which the other
// records in this file leave null or to MemberlessClass.
swig_lua_class PlayerController_class = {"PlayerController",        &TypeSlot<PlayerController>,
                                         nullptr,                   nullptr,
                                         PlayerController_methods,  PlayerController_attributes,
                                         kNoBases,                  kNoBaseNames,
                                         &PlayerController::s_pvSwigType};
swig_lua_class BOOL_class = MemberlessClass("BOOL", &TypeSlot<BOOL>);
swig_lua_class* const kRegistryValueClasses[3] = {&registryvalue_unsignedint_class,
                                                  &registryvalue_unsignedstring_class,
                                                  &registryvalue_unsignedint_string_class};

}  // namespace Orvo::Services::Launcher::script
