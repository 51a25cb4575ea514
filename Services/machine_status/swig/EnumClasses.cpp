// The enumeration classes (no constructor, no members) and the module's 44 constants, in the order scripts
// receive them. The requirement with the value 2 (synchronisation) has no constant.

#include "ModuleTypes.h"

#include "tarnwell/swig/Wrap.h"

namespace Parvel::Services::script {
namespace {

using namespace tarnwell::swig;
using CommunicationsSettings::SettingsRequirements;
using CommunicationsSettings::SettingType;

// All eight enumeration records share these four empty tables. Each holds just its null end entry,
// and they have static storage because the records keep pointers to them.
const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};
const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* kNoBases[] = {nullptr};
const char* kNoBaseNames[] = {nullptr};

// Builds the record of one enumeration class. The type slot and the destructor come from E, so
// each enumeration stays a type of its own to the wrappers, although the records otherwise differ
// only in name. The null after the type slot is the place of the constructor, which is why scripts
// cannot create these objects.
template <class E>
swig_lua_class EnumRecord(const char* name) {
    return {name, &TypeSlot<E>, nullptr, Destructor<E>, kNoMethods, kNoAttributes, kNoBases, kNoBaseNames, nullptr};
}

// The records are neither const nor temporary, because the class lists hold plain pointers to
// them. They are local to this file and reach the module through kEnumClasses.
swig_lua_class NetworkType_class = EnumRecord<NetworkType>("NetworkType");
swig_lua_class BluetoothConnectionStatus_class = EnumRecord<BluetoothConnectionStatus>("BluetoothConnectionStatus");
swig_lua_class VolumeLevel_class = EnumRecord<VolumeLevel>("VolumeLevel");
swig_lua_class RingModeType_class = EnumRecord<RingModeType>("RingModeType");
swig_lua_class BusyStatus_class = EnumRecord<BusyStatus>("BusyStatus");
swig_lua_class Profile_class = EnumRecord<Profile>("Profile");
swig_lua_class SettingType_class = EnumRecord<SettingType>("SettingType");
swig_lua_class SettingsRequirements_class = EnumRecord<SettingsRequirements>("SettingsRequirements");

// An integer constant uses only the long field; the floating-point value and the two pointers stay
// empty. Enumerators reach the parameter by implicit conversion, which a scoped enumeration would
// not allow without a cast.
constexpr swig_lua_const_info Int(const char* name, long value) {
    return {SWIG_LUA_INT, name, value, 0, nullptr, nullptr};
}

}  // namespace

// Classes() in Module.cpp copies this whole table to the end of its list. The 8 here is also the
// last term of kClassCount there, so both must change together when an enumeration is added;
// otherwise the copy would overwrite the list's null end entry.
swig_lua_class* const kEnumClasses[8] = {&NetworkType_class, &BluetoothConnectionStatus_class, &VolumeLevel_class,
                                         &RingModeType_class, &BusyStatus_class,               &Profile_class,
                                         &SettingType_class,  &SettingsRequirements_class};

// Since the classes have no members, scripts see each enumerator under a flat name: the
// enumeration, an underscore and the enumerator, as in Profile_Silent. The values are taken from
// the C++ enumerators, so renumbering one carries over, while renaming a string breaks the scripts
// that use it. The entry with type 0 and a null name ends the table, so new constants go before
// it.
const swig_lua_const_info kMachineStatusConstants[] = {
    Int("NetworkType_None", NetworkType::None),
    Int("NetworkType_CSD", NetworkType::CSD),
    Int("NetworkType_GPRS", NetworkType::GPRS),
    Int("NetworkType_EDGE", NetworkType::EDGE),
    Int("NetworkType_RTT", NetworkType::RTT),
    Int("NetworkType_EVDO", NetworkType::EVDO),
    Int("NetworkType_EVDV", NetworkType::EVDV),
    Int("NetworkType_UMTS", NetworkType::UMTS),
    Int("NetworkType_HSDPA", NetworkType::HSDPA),
    Int("BluetoothConnectionStatus_None", BluetoothConnectionStatus::None),
    Int("BluetoothConnectionStatus_Off", BluetoothConnectionStatus::Off),
    Int("BluetoothConnectionStatus_Connectable", BluetoothConnectionStatus::Connectable),
    Int("BluetoothConnectionStatus_Discoverable", BluetoothConnectionStatus::Discoverable),
    Int("VolumeLevel_None", VolumeLevel::None),
    Int("VolumeLevel_Mute", VolumeLevel::Mute),
    Int("VolumeLevel_Soft", VolumeLevel::Soft),
    Int("VolumeLevel_Loud", VolumeLevel::Loud),
    Int("RingModeType_None", RingModeType::None),
    Int("RingModeType_Silent", RingModeType::Silent),
    Int("RingModeType_Ring", RingModeType::Ring),
    Int("RingModeType_Vibrate", RingModeType::Vibrate),
    Int("RingModeType_VibrateThenRing", RingModeType::VibrateThenRing),
    Int("RingModeType_VibrateAndRing", RingModeType::VibrateAndRing),
    Int("RingModeType_IncreasingRing", RingModeType::IncreasingRing),
    Int("RingModeType_RingOnce", RingModeType::RingOnce),
    Int("BusyStatus_None", BusyStatus::None),
    Int("BusyStatus_Busy", BusyStatus::Busy),
    Int("BusyStatus_Free", BusyStatus::Free),
    Int("BusyStatus_OutOfOffice", BusyStatus::OutOfOffice),
    Int("BusyStatus_Tentative", BusyStatus::Tentative),
    Int("Profile_Normal", Profile::Normal),
    Int("Profile_Silent", Profile::Silent),
    Int("Profile_Vibrate", Profile::Vibrate),
    Int("Profile_Automatic", Profile::Automatic),
    Int("SettingType_NONE", SettingType::NONE),
    Int("SettingType_AirplaneMode", SettingType::AirplaneMode),
    Int("SettingType_Phone", SettingType::Phone),
    Int("SettingType_Bluetooth", SettingType::Bluetooth),
    Int("SettingType_WiFi", SettingType::WiFi),
    Int("SettingType_DataConnections", SettingType::DataConnections),
    Int("SettingType_MicrosoftPush", SettingType::MicrosoftPush),
    Int("SettingsRequirements_AirplaneModeOff", SettingsRequirements::AirplaneModeOff),
    Int("SettingsRequirements_InternetAccess", SettingsRequirements::InternetAccess),
    Int("SettingsRequirements_CellularRadioOn", SettingsRequirements::CellularRadioOn),
    {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace Parvel::Services::script
