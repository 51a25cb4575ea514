// The module's type table (written out sorted by mangled name: types are found by binary search). Engine
// types are declared under the engine module's names, so that handles of them get the engine's classes; the
// casts let engine members that expect a generator, a collection or a collection notifier take this module's.

#include "ModuleTypes.h"

#include "Parvel/script/SharedTypeNames.h"
#include "Time.h"
#include "ondrel/Movie.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/lists/ISequentialItemGenerator.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

#include <iterator>

namespace Parvel::Services::script {
namespace {

using namespace tarnwell::swig;

// A type record pairs the C++ type with two names. The first is the mangled one used for lookup:
// "_p_" for the pointer, then the qualified name with "::" written as "__". The second is the
// readable one, which the base name lists of the class records refer to. The records aren't const,
// because the SWIG runtime links the casts and the class into them when the module is loaded.
swig_type_info type_p_Parvel__Services__BluetoothConnectionStatus =
    MakeType<Parvel::Services::BluetoothConnectionStatus>("_p_Parvel__Services__BluetoothConnectionStatus",
                                                          "Parvel::Services::BluetoothConnectionStatus *");
swig_type_info type_p_Parvel__Services__BusyStatus =
    MakeType<Parvel::Services::BusyStatus>("_p_Parvel__Services__BusyStatus", "Parvel::Services::BusyStatus *");
// SettingType, like BusyStatus above, is described as a type in its own right.
swig_type_info type_p_Parvel__Services__CommunicationsSettings__SettingType =
    MakeType<Parvel::Services::CommunicationsSettings::SettingType>(
        "_p_Parvel__Services__CommunicationsSettings__SettingType",
        "Parvel::Services::CommunicationsSettings::SettingType *");
// The record, its collection and its manager are three separate types without a conversion between
// them; a collection handle can't stand in for an item.
swig_type_info type_p_Parvel__Services__CommunicationsSettings__SettingsItem =
    MakeType<Parvel::Services::CommunicationsSettings::SettingsItem>(
        "_p_Parvel__Services__CommunicationsSettings__SettingsItem",
        "Parvel::Services::CommunicationsSettings::SettingsItem *");
swig_type_info type_p_Parvel__Services__CommunicationsSettings__SettingsItemCollection =
    MakeType<Parvel::Services::CommunicationsSettings::SettingsItemCollection>(
        "_p_Parvel__Services__CommunicationsSettings__SettingsItemCollection",
        "Parvel::Services::CommunicationsSettings::SettingsItemCollection *");
swig_type_info type_p_Parvel__Services__CommunicationsSettings__SettingsItemManager =
    MakeType<Parvel::Services::CommunicationsSettings::SettingsItemManager>(
        "_p_Parvel__Services__CommunicationsSettings__SettingsItemManager",
        "Parvel::Services::CommunicationsSettings::SettingsItemManager *");
swig_type_info type_p_Parvel__Services__CommunicationsSettings__SettingsRequirements =
    MakeType<Parvel::Services::CommunicationsSettings::SettingsRequirements>(
        "_p_Parvel__Services__CommunicationsSettings__SettingsRequirements",
        "Parvel::Services::CommunicationsSettings::SettingsRequirements *");
// MachineStatus has no base listed in this table and no other type converts to it, so its handles
// match by this record alone.
swig_type_info type_p_Parvel__Services__MachineStatus = MakeType<Parvel::Services::MachineStatus>(
    "_p_Parvel__Services__MachineStatus", "Parvel::Services::MachineStatus *");
swig_type_info type_p_Parvel__Services__NetworkType =
    MakeType<Parvel::Services::NetworkType>("_p_Parvel__Services__NetworkType", "Parvel::Services::NetworkType *");
swig_type_info type_p_Parvel__Services__Profile =
    MakeType<Parvel::Services::Profile>("_p_Parvel__Services__Profile", "Parvel::Services::Profile *");
swig_type_info type_p_Parvel__Services__RingModeType =
    MakeType<Parvel::Services::RingModeType>("_p_Parvel__Services__RingModeType", "Parvel::Services::RingModeType *");
// RingTone's own record. The templates over RingTone further down repeat its full name inside
// theirs, so renaming the type or its namespace means changing those strings as well.
swig_type_info type_p_Parvel__Services__Ringtones__RingTone = MakeType<Parvel::Services::Ringtones::RingTone>(
    "_p_Parvel__Services__Ringtones__RingTone", "Parvel::Services::Ringtones::RingTone *");
swig_type_info type_p_Parvel__Services__Ringtones__RingToneCollection =
    MakeType<Parvel::Services::Ringtones::RingToneCollection>("_p_Parvel__Services__Ringtones__RingToneCollection",
                                                              "Parvel::Services::Ringtones::RingToneCollection *");
swig_type_info type_p_Parvel__Services__Ringtones__RingToneManager =
    MakeType<Parvel::Services::Ringtones::RingToneManager>("_p_Parvel__Services__Ringtones__RingToneManager",
                                                           "Parvel::Services::Ringtones::RingToneManager *");
// A foreign type brings its names and its cast list along and gives its table row through Entry(),
// so it has no casts_ array below. Time must be listed even though its class is defined elsewhere:
// the registry value classes create Time handles through TypeSlot<Time>, and the same goes for
// Color.
ForeignType<Parvel::Services::Time> type_p_Parvel__Services__Time;
swig_type_info type_p_Parvel__Services__VolumeLevel =
    MakeType<Parvel::Services::VolumeLevel>("_p_Parvel__Services__VolumeLevel", "Parvel::Services::VolumeLevel *");
ForeignType<ondrel::Asset> type_p_ondrel__Asset;
ForeignType<ondrel::Color> type_p_ondrel__Color;
// The names of this type are shared with the engine, but unlike a ForeignType it has its own cast
// list below, because classes of this module convert to it. That is the difference between the two
// forms: MakeSharedType is used where this module adds casts, ForeignType where it adds none.
swig_type_info type_p_ondrel__ICollectionNotify = MakeSharedType<ondrel::ICollectionNotify>();
// Template instances are mangled as the template name, then "T", the argument and "_t", so
// ICollection over SettingsItem becomes "_p_ondrel__ICollectionT...SettingsItem_t". The readable
// name must equal the text in SettingsItemCollection_base_names, including the spaces after "<"
// and before ">"; otherwise the collection would lose its inherited script members.
swig_type_info type_p_ondrel__ICollectionTParvel__Services__CommunicationsSettings__SettingsItem_t =
    MakeType<ondrel::ICollection<Parvel::Services::CommunicationsSettings::SettingsItem>>(
        "_p_ondrel__ICollectionTParvel__Services__CommunicationsSettings__SettingsItem_t",
        "ondrel::ICollection< Parvel::Services::CommunicationsSettings::SettingsItem > *");
// The RingTone instance is a different type from the SettingsItem one above. They share no
// conversion, so a member that expects a collection of ring tones won't take a collection of
// settings.
swig_type_info type_p_ondrel__ICollectionTParvel__Services__Ringtones__RingTone_t =
    MakeType<ondrel::ICollection<Parvel::Services::Ringtones::RingTone>>(
        "_p_ondrel__ICollectionTParvel__Services__Ringtones__RingTone_t",
        "ondrel::ICollection< Parvel::Services::Ringtones::RingTone > *");
// The three generator interfaces are shared names with casts of this module, as for
// ICollectionNotify.
swig_type_info type_p_ondrel__IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info type_p_ondrel__IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
swig_type_info type_p_ondrel__ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
// Both are declared without casts from this module's classes, so a generator defined here isn't
// accepted where ISequentialItemGenerator is expected.
ForeignType<ondrel::IListItem> type_p_ondrel__IListItem;
ForeignType<ondrel::ISequentialItemGenerator> type_p_ondrel__ISequentialItemGenerator;
// The readable name is the first entry of LibraryGeneratorSettingsItem_base_names, and the casts
// below let the library generator be used as this type.
swig_type_info type_p_ondrel__ItemGeneratorBaseTParvel__Services__CommunicationsSettings__SettingsItem_t =
    MakeType<ondrel::ItemGeneratorBase<Parvel::Services::CommunicationsSettings::SettingsItem>>(
        "_p_ondrel__ItemGeneratorBaseTParvel__Services__CommunicationsSettings__SettingsItem_t",
        "ondrel::ItemGeneratorBase< Parvel::Services::CommunicationsSettings::SettingsItem > *");
swig_type_info type_p_ondrel__ItemGeneratorBaseTParvel__Services__Ringtones__RingTone_t =
    MakeType<ondrel::ItemGeneratorBase<Parvel::Services::Ringtones::RingTone>>(
        "_p_ondrel__ItemGeneratorBaseTParvel__Services__Ringtones__RingTone_t",
        "ondrel::ItemGeneratorBase< Parvel::Services::Ringtones::RingTone > *");
// The library generators are the most derived list types here: they convert to their
// ItemGeneratorBase, to the generator interfaces and to ICollectionNotify, and nothing in this
// table converts to them.
swig_type_info type_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t =
    MakeType<ondrel::LibraryGenerator<Parvel::Services::CommunicationsSettings::SettingsItem>>(
        "_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t",
        "ondrel::LibraryGenerator< Parvel::Services::CommunicationsSettings::SettingsItem > *");
swig_type_info type_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t =
    MakeType<ondrel::LibraryGenerator<Parvel::Services::Ringtones::RingTone>>(
        "_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t",
        "ondrel::LibraryGenerator< Parvel::Services::Ringtones::RingTone > *");
ForeignType<ondrel::Movie> type_p_ondrel__Movie;
ForeignType<ondrel::Node> type_p_ondrel__Node;
ForeignType<ondrel::SceneGraphObject> type_p_ondrel__SceneGraphObject;
// The variable name has no namespace part, unlike its neighbours, and its place among them shows
// how the entry sorts: "out_param" follows the "ondrel" names because "u" comes after "n".
ForeignType<tarnwell::out_param<bool>> type_p_out_paramTbool_t;
// The registry value types don't follow the usual mangling. Their lookup name is "_p_" plus the
// script class name, while the readable name still spells out the C++ template. They therefore
// sort under "r", after the ondrel names, and not under "P" with the rest of Parvel::Services. The
// two template arguments are the stored form first and the exposed form second.
swig_type_info type_p_registryvalue_binaryregistrydata_bool =
    MakeType<Parvel::Services::RegistryValue<BinaryRegistryData, bool>>(
        "_p_registryvalue_binaryregistrydata_bool", "Parvel::Services::RegistryValue< BinaryRegistryData,bool > *");
// Reading this item gives the script an owned Time object, so the entry for Time is needed along
// with this one.
swig_type_info type_p_registryvalue_binaryregistrydata_time =
    MakeType<Parvel::Services::RegistryValue<BinaryRegistryData, Parvel::Services::Time>>(
        "_p_registryvalue_binaryregistrydata_time",
        "Parvel::Services::RegistryValue< BinaryRegistryData,Parvel::Services::Time > *");
swig_type_info type_p_registryvalue_binaryregistrydata_unsignedchar =
    MakeType<Parvel::Services::RegistryValue<BinaryRegistryData, unsigned char>>(
        "_p_registryvalue_binaryregistrydata_unsignedchar",
        "Parvel::Services::RegistryValue< BinaryRegistryData,unsigned char > *");
// The name says only "color", but the value is stored as an unsigned int and exposed as a Color.
swig_type_info type_p_registryvalue_color = MakeType<Parvel::Services::RegistryValue<unsigned int, ondrel::Color>>(
    "_p_registryvalue_color", "Parvel::Services::RegistryValue< unsigned int,ondrel::Color > *");
// Stored and exposed form are both BString, so the name carries a single "string" where the mixed
// types below add a second part.
swig_type_info type_p_registryvalue_string =
    MakeType<Parvel::Services::RegistryValue<Bstrlib::BString, Bstrlib::BString>>(
        "_p_registryvalue_string", "Parvel::Services::RegistryValue< Bstrlib::BString,Bstrlib::BString > *");
swig_type_info type_p_registryvalue_string_bool = MakeType<Parvel::Services::RegistryValue<Bstrlib::BString, bool>>(
    "_p_registryvalue_string_bool", "Parvel::Services::RegistryValue< Bstrlib::BString,bool > *");
swig_type_info type_p_registryvalue_string_profile_value =
    MakeType<Parvel::Services::RegistryValue<Bstrlib::BString, Parvel::Services::Profile::Value>>(
        "_p_registryvalue_string_profile_value",
        "Parvel::Services::RegistryValue< Bstrlib::BString,Parvel::Services::Profile::Value > *");
swig_type_info type_p_registryvalue_string_ringmodetype_value =
    MakeType<Parvel::Services::RegistryValue<Bstrlib::BString, Parvel::Services::RingModeType::Value>>(
        "_p_registryvalue_string_ringmodetype_value",
        "Parvel::Services::RegistryValue< Bstrlib::BString,Parvel::Services::RingModeType::Value > *");
// This name is the beginning of several others, such as "_p_registryvalue_unsignedint_bool". In a
// plain string comparison the shorter one comes first, so its row has to stay ahead of theirs.
swig_type_info type_p_registryvalue_unsignedint = MakeType<Parvel::Services::RegistryValue<unsigned int, unsigned int>>(
    "_p_registryvalue_unsignedint", "Parvel::Services::RegistryValue< unsigned int,unsigned int > *");
// Sorts before the bool entry because "bl" comes before "bo"; the busystatus entry, with "bu",
// follows both.
swig_type_info type_p_registryvalue_unsignedint_bluetoothconnectionstatus_value =
    MakeType<Parvel::Services::RegistryValue<unsigned int, Parvel::Services::BluetoothConnectionStatus::Value>>(
        "_p_registryvalue_unsignedint_bluetoothconnectionstatus_value",
        "Parvel::Services::RegistryValue< unsigned int,Parvel::Services::BluetoothConnectionStatus::Value > *");
swig_type_info type_p_registryvalue_unsignedint_bool = MakeType<Parvel::Services::RegistryValue<unsigned int, bool>>(
    "_p_registryvalue_unsignedint_bool", "Parvel::Services::RegistryValue< unsigned int,bool > *");
swig_type_info type_p_registryvalue_unsignedint_busystatus_value =
    MakeType<Parvel::Services::RegistryValue<unsigned int, Parvel::Services::BusyStatus::Value>>(
        "_p_registryvalue_unsignedint_busystatus_value",
        "Parvel::Services::RegistryValue< unsigned int,Parvel::Services::BusyStatus::Value > *");
// Matches the class record that RegistryValueClasses.cpp builds from RegistryValue<unsigned int,
// int>. It is distinct from the unsigned int entry, so handles of the two can't be exchanged.
swig_type_info type_p_registryvalue_unsignedint_int = MakeType<Parvel::Services::RegistryValue<unsigned int, int>>(
    "_p_registryvalue_unsignedint_int", "Parvel::Services::RegistryValue< unsigned int,int > *");
swig_type_info type_p_registryvalue_unsignedint_networktype_value =
    MakeType<Parvel::Services::RegistryValue<unsigned int, Parvel::Services::NetworkType::Value>>(
        "_p_registryvalue_unsignedint_networktype_value",
        "Parvel::Services::RegistryValue< unsigned int,Parvel::Services::NetworkType::Value > *");
swig_type_info type_p_registryvalue_unsignedint_volumelevel_value =
    MakeType<Parvel::Services::RegistryValue<unsigned int, Parvel::Services::VolumeLevel::Value>>(
        "_p_registryvalue_unsignedint_volumelevel_value",
        "Parvel::Services::RegistryValue< unsigned int,Parvel::Services::VolumeLevel::Value > *");
// The list behind SettingsItem.Requirements. Its element is the nested Value enum, so the mangled
// name ends in "Value_t", and the type must be the same vector instance as RequirementList in
// ModuleTypes.h for the class record and this entry to share a slot.
swig_type_info type_p_std__vectorTParvel__Services__CommunicationsSettings__SettingsRequirements__Value_t =
    MakeType<std::vector<Parvel::Services::CommunicationsSettings::SettingsRequirements::Value>>(
        "_p_std__vectorTParvel__Services__CommunicationsSettings__SettingsRequirements__Value_t",
        "std::vector< Parvel::Services::CommunicationsSettings::SettingsRequirements::Value > *");
// Needed for the handles that attributes such as SettingsItemManager's OnEnabledChanged give out.
ForeignType<tarnwell::detail::ILuaEvent> type_p_tarnwell__detail__ILuaEvent;

// A cast list belongs to the type that is expected and names the types accepted in its place. It
// opens with the type itself and ends with CastEnd, the mark at which the runtime stops reading. A
// list with just these two entries means that nothing but the exact type is taken.
swig_cast_info casts_p_Parvel__Services__BluetoothConnectionStatus[] = {
    CastFrom(type_p_Parvel__Services__BluetoothConnectionStatus), CastEnd()};
swig_cast_info casts_p_Parvel__Services__BusyStatus[] = {CastFrom(type_p_Parvel__Services__BusyStatus), CastEnd()};
swig_cast_info casts_p_Parvel__Services__CommunicationsSettings__SettingType[] = {
    CastFrom(type_p_Parvel__Services__CommunicationsSettings__SettingType), CastEnd()};
swig_cast_info casts_p_Parvel__Services__CommunicationsSettings__SettingsItem[] = {
    CastFrom(type_p_Parvel__Services__CommunicationsSettings__SettingsItem), CastEnd()};
// Casts run from derived to base and not back: a handle typed as ICollection isn't accepted where
// a SettingsItemCollection is expected, so the interface is missing from this list.
swig_cast_info casts_p_Parvel__Services__CommunicationsSettings__SettingsItemCollection[] = {
    CastFrom(type_p_Parvel__Services__CommunicationsSettings__SettingsItemCollection), CastEnd()};
swig_cast_info casts_p_Parvel__Services__CommunicationsSettings__SettingsItemManager[] = {
    CastFrom(type_p_Parvel__Services__CommunicationsSettings__SettingsItemManager), CastEnd()};
swig_cast_info casts_p_Parvel__Services__CommunicationsSettings__SettingsRequirements[] = {
    CastFrom(type_p_Parvel__Services__CommunicationsSettings__SettingsRequirements), CastEnd()};
// The manager and status classes are accepted only as themselves; they take no part in the list
// conversions further down.
swig_cast_info casts_p_Parvel__Services__MachineStatus[] = {CastFrom(type_p_Parvel__Services__MachineStatus),
                                                            CastEnd()};
swig_cast_info casts_p_Parvel__Services__NetworkType[] = {CastFrom(type_p_Parvel__Services__NetworkType), CastEnd()};
swig_cast_info casts_p_Parvel__Services__Profile[] = {CastFrom(type_p_Parvel__Services__Profile), CastEnd()};
swig_cast_info casts_p_Parvel__Services__RingModeType[] = {CastFrom(type_p_Parvel__Services__RingModeType), CastEnd()};
swig_cast_info casts_p_Parvel__Services__Ringtones__RingTone[] = {
    CastFrom(type_p_Parvel__Services__Ringtones__RingTone), CastEnd()};
// As with the settings collection, only the exact type is accepted here; the conversion the other
// way is in the ICollection and ICollectionNotify lists.
swig_cast_info casts_p_Parvel__Services__Ringtones__RingToneCollection[] = {
    CastFrom(type_p_Parvel__Services__Ringtones__RingToneCollection), CastEnd()};
swig_cast_info casts_p_Parvel__Services__Ringtones__RingToneManager[] = {
    CastFrom(type_p_Parvel__Services__Ringtones__RingToneManager), CastEnd()};
swig_cast_info casts_p_Parvel__Services__VolumeLevel[] = {CastFrom(type_p_Parvel__Services__VolumeLevel), CastEnd()};
// The collections, their interfaces and the generators are all accepted as a collection notifier,
// four types for ring tones and four for settings. Each is listed directly, because SWIG looks for
// the given type in this one list and doesn't follow a chain: the row from LibraryGenerator to
// ItemGeneratorBase wouldn't bring a library generator here. CastFrom<Derived, Base> takes both
// types so that the pointer can be adjusted to the base part, which may lie at another address
// than the start of the object.
swig_cast_info casts_p_ondrel__ICollectionNotify[] = {
    CastFrom(type_p_ondrel__ICollectionNotify),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::Ringtones::RingTone>, ondrel::ICollectionNotify>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t),
    CastFrom<ondrel::ItemGeneratorBase<Parvel::Services::Ringtones::RingTone>, ondrel::ICollectionNotify>(
        type_p_ondrel__ItemGeneratorBaseTParvel__Services__Ringtones__RingTone_t),
    CastFrom<ondrel::ICollection<Parvel::Services::Ringtones::RingTone>, ondrel::ICollectionNotify>(
        type_p_ondrel__ICollectionTParvel__Services__Ringtones__RingTone_t),
    CastFrom<Parvel::Services::Ringtones::RingToneCollection, ondrel::ICollectionNotify>(
        type_p_Parvel__Services__Ringtones__RingToneCollection),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::CommunicationsSettings::SettingsItem>,
             ondrel::ICollectionNotify>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastFrom<ondrel::ItemGeneratorBase<Parvel::Services::CommunicationsSettings::SettingsItem>,
             ondrel::ICollectionNotify>(
        type_p_ondrel__ItemGeneratorBaseTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastFrom<ondrel::ICollection<Parvel::Services::CommunicationsSettings::SettingsItem>, ondrel::ICollectionNotify>(
        type_p_ondrel__ICollectionTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastFrom<Parvel::Services::CommunicationsSettings::SettingsItemCollection, ondrel::ICollectionNotify>(
        type_p_Parvel__Services__CommunicationsSettings__SettingsItemCollection),
    CastEnd()};
// Accepts the interface and the concrete settings collection. A RingToneCollection isn't listed,
// so passing one is a type mismatch and not a wrong reading of its memory.
swig_cast_info casts_p_ondrel__ICollectionTParvel__Services__CommunicationsSettings__SettingsItem_t[] = {
    CastFrom(type_p_ondrel__ICollectionTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastFrom<Parvel::Services::CommunicationsSettings::SettingsItemCollection,
             ondrel::ICollection<Parvel::Services::CommunicationsSettings::SettingsItem>>(
        type_p_Parvel__Services__CommunicationsSettings__SettingsItemCollection),
    CastEnd()};
// This conversion is the counterpart of RingToneCollection_base_names: the base name gives a
// collection the interface's script members, and this row lets the collection's pointer be passed
// to them. One without the other would leave members that refuse their own object.
swig_cast_info casts_p_ondrel__ICollectionTParvel__Services__Ringtones__RingTone_t[] = {
    CastFrom(type_p_ondrel__ICollectionTParvel__Services__Ringtones__RingTone_t),
    CastFrom<Parvel::Services::Ringtones::RingToneCollection,
             ondrel::ICollection<Parvel::Services::Ringtones::RingTone>>(
        type_p_Parvel__Services__Ringtones__RingToneCollection),
    CastEnd()};
// The generators of both record types are accepted, the bases as well as the library generators.
// Collections are left out because they have no cast to IGenerator; a collection reaches the
// engine as an ICollection or a notifier instead.
swig_cast_info casts_p_ondrel__IGenerator[] = {
    CastFrom(type_p_ondrel__IGenerator),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::Ringtones::RingTone>, ondrel::IGenerator>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t),
    CastFrom<ondrel::ItemGeneratorBase<Parvel::Services::Ringtones::RingTone>, ondrel::IGenerator>(
        type_p_ondrel__ItemGeneratorBaseTParvel__Services__Ringtones__RingTone_t),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::CommunicationsSettings::SettingsItem>, ondrel::IGenerator>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastFrom<ondrel::ItemGeneratorBase<Parvel::Services::CommunicationsSettings::SettingsItem>, ondrel::IGenerator>(
        type_p_ondrel__ItemGeneratorBaseTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastEnd()};
// The same four generator types as for IGenerator, listed again because each expected type needs
// its complete list. A new record type with generators has to be added to both, and to the
// ICollectionNotify list.
swig_cast_info casts_p_ondrel__IItemGenerator[] = {
    CastFrom(type_p_ondrel__IItemGenerator),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::Ringtones::RingTone>, ondrel::IItemGenerator>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t),
    CastFrom<ondrel::ItemGeneratorBase<Parvel::Services::Ringtones::RingTone>, ondrel::IItemGenerator>(
        type_p_ondrel__ItemGeneratorBaseTParvel__Services__Ringtones__RingTone_t),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::CommunicationsSettings::SettingsItem>, ondrel::IItemGenerator>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastFrom<ondrel::ItemGeneratorBase<Parvel::Services::CommunicationsSettings::SettingsItem>, ondrel::IItemGenerator>(
        type_p_ondrel__ItemGeneratorBaseTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastEnd()};
// Shorter than the two lists above: only the library generators convert to ILibraryGenerator. An
// ItemGeneratorBase handle isn't accepted, since that base is a separate one, as the two entries
// in LibraryGeneratorRingTone_base_names show.
swig_cast_info casts_p_ondrel__ILibraryGenerator[] = {
    CastFrom(type_p_ondrel__ILibraryGenerator),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::Ringtones::RingTone>, ondrel::ILibraryGenerator>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::CommunicationsSettings::SettingsItem>,
             ondrel::ILibraryGenerator>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastEnd()};
// The item type must agree on both sides: only the library generator over SettingsItem converts to
// the base over SettingsItem. The ring tone pair has its own list below.
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTParvel__Services__CommunicationsSettings__SettingsItem_t[] = {
    CastFrom(type_p_ondrel__ItemGeneratorBaseTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::CommunicationsSettings::SettingsItem>,
             ondrel::ItemGeneratorBase<Parvel::Services::CommunicationsSettings::SettingsItem>>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t),
    CastEnd()};
// Lets a LibraryGeneratorRingTone handle call the members that its class inherits from
// ItemGeneratorBaseRingTone.
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTParvel__Services__Ringtones__RingTone_t[] = {
    CastFrom(type_p_ondrel__ItemGeneratorBaseTParvel__Services__Ringtones__RingTone_t),
    CastFrom<ondrel::LibraryGenerator<Parvel::Services::Ringtones::RingTone>,
             ondrel::ItemGeneratorBase<Parvel::Services::Ringtones::RingTone>>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t),
    CastEnd()};
// The end of the generator chain, so just the type itself is accepted.
swig_cast_info casts_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t[] = {
    CastFrom(type_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t[] = {
    CastFrom(type_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t), CastEnd()};
// The registry value types are separate template instances without casts between them. Two items
// that both read as bool, one stored as binary data and one as text, still can't be exchanged, so
// these lists hold nothing but the type itself.
swig_cast_info casts_p_registryvalue_binaryregistrydata_bool[] = {
    CastFrom(type_p_registryvalue_binaryregistrydata_bool), CastEnd()};
swig_cast_info casts_p_registryvalue_binaryregistrydata_time[] = {
    CastFrom(type_p_registryvalue_binaryregistrydata_time), CastEnd()};
swig_cast_info casts_p_registryvalue_binaryregistrydata_unsignedchar[] = {
    CastFrom(type_p_registryvalue_binaryregistrydata_unsignedchar), CastEnd()};
swig_cast_info casts_p_registryvalue_color[] = {CastFrom(type_p_registryvalue_color), CastEnd()};
swig_cast_info casts_p_registryvalue_string[] = {CastFrom(type_p_registryvalue_string), CastEnd()};
swig_cast_info casts_p_registryvalue_string_bool[] = {CastFrom(type_p_registryvalue_string_bool), CastEnd()};
swig_cast_info casts_p_registryvalue_string_profile_value[] = {CastFrom(type_p_registryvalue_string_profile_value),
                                                               CastEnd()};
swig_cast_info casts_p_registryvalue_string_ringmodetype_value[] = {
    CastFrom(type_p_registryvalue_string_ringmodetype_value), CastEnd()};
// An item exposed as an enum isn't accepted as the plain unsigned int item, even though both are
// stored as unsigned int.
swig_cast_info casts_p_registryvalue_unsignedint[] = {CastFrom(type_p_registryvalue_unsignedint), CastEnd()};
swig_cast_info casts_p_registryvalue_unsignedint_bluetoothconnectionstatus_value[] = {
    CastFrom(type_p_registryvalue_unsignedint_bluetoothconnectionstatus_value), CastEnd()};
swig_cast_info casts_p_registryvalue_unsignedint_bool[] = {CastFrom(type_p_registryvalue_unsignedint_bool), CastEnd()};
swig_cast_info casts_p_registryvalue_unsignedint_busystatus_value[] = {
    CastFrom(type_p_registryvalue_unsignedint_busystatus_value), CastEnd()};
swig_cast_info casts_p_registryvalue_unsignedint_int[] = {CastFrom(type_p_registryvalue_unsignedint_int), CastEnd()};
swig_cast_info casts_p_registryvalue_unsignedint_networktype_value[] = {
    CastFrom(type_p_registryvalue_unsignedint_networktype_value), CastEnd()};
swig_cast_info casts_p_registryvalue_unsignedint_volumelevel_value[] = {
    CastFrom(type_p_registryvalue_unsignedint_volumelevel_value), CastEnd()};
// The last list of this module's own; ILuaEvent after it is a foreign type and brings its casts
// along.
swig_cast_info casts_p_std__vectorTParvel__Services__CommunicationsSettings__SettingsRequirements__Value_t[] = {
    CastFrom(type_p_std__vectorTParvel__Services__CommunicationsSettings__SettingsRequirements__Value_t), CastEnd()};

// Rows must stay in byte order of the mangled names, or the binary search misses types that are
// present. Capitals sort before small letters, so "_p_Parvel..." comes before "_p_ondrel...", and
// "ICollectionNotify" before "ICollectionT..." because "N" comes before "T". To add a type, write
// its record, its cast list and a row here at the sorted place; a foreign type needs only the
// variable and its Entry() row. The table comes last because its rows refer to the records and
// lists above, which are initialised in order of definition.
const swig_type_entry kTypes[] = {
    TypeEntry<Parvel::Services::BluetoothConnectionStatus>(type_p_Parvel__Services__BluetoothConnectionStatus,
                                                           casts_p_Parvel__Services__BluetoothConnectionStatus),
    TypeEntry<Parvel::Services::BusyStatus>(type_p_Parvel__Services__BusyStatus, casts_p_Parvel__Services__BusyStatus),
    TypeEntry<Parvel::Services::CommunicationsSettings::SettingType>(
        type_p_Parvel__Services__CommunicationsSettings__SettingType,
        casts_p_Parvel__Services__CommunicationsSettings__SettingType),
    TypeEntry<Parvel::Services::CommunicationsSettings::SettingsItem>(
        type_p_Parvel__Services__CommunicationsSettings__SettingsItem,
        casts_p_Parvel__Services__CommunicationsSettings__SettingsItem),
    TypeEntry<Parvel::Services::CommunicationsSettings::SettingsItemCollection>(
        type_p_Parvel__Services__CommunicationsSettings__SettingsItemCollection,
        casts_p_Parvel__Services__CommunicationsSettings__SettingsItemCollection),
    TypeEntry<Parvel::Services::CommunicationsSettings::SettingsItemManager>(
        type_p_Parvel__Services__CommunicationsSettings__SettingsItemManager,
        casts_p_Parvel__Services__CommunicationsSettings__SettingsItemManager),
    TypeEntry<Parvel::Services::CommunicationsSettings::SettingsRequirements>(
        type_p_Parvel__Services__CommunicationsSettings__SettingsRequirements,
        casts_p_Parvel__Services__CommunicationsSettings__SettingsRequirements),
    TypeEntry<Parvel::Services::MachineStatus>(type_p_Parvel__Services__MachineStatus,
                                               casts_p_Parvel__Services__MachineStatus),
    TypeEntry<Parvel::Services::NetworkType>(type_p_Parvel__Services__NetworkType,
                                             casts_p_Parvel__Services__NetworkType),
    TypeEntry<Parvel::Services::Profile>(type_p_Parvel__Services__Profile, casts_p_Parvel__Services__Profile),
    TypeEntry<Parvel::Services::RingModeType>(type_p_Parvel__Services__RingModeType,
                                              casts_p_Parvel__Services__RingModeType),
    TypeEntry<Parvel::Services::Ringtones::RingTone>(type_p_Parvel__Services__Ringtones__RingTone,
                                                     casts_p_Parvel__Services__Ringtones__RingTone),
    TypeEntry<Parvel::Services::Ringtones::RingToneCollection>(type_p_Parvel__Services__Ringtones__RingToneCollection,
                                                               casts_p_Parvel__Services__Ringtones__RingToneCollection),
    TypeEntry<Parvel::Services::Ringtones::RingToneManager>(type_p_Parvel__Services__Ringtones__RingToneManager,
                                                            casts_p_Parvel__Services__Ringtones__RingToneManager),
    type_p_Parvel__Services__Time.Entry(),
    TypeEntry<Parvel::Services::VolumeLevel>(type_p_Parvel__Services__VolumeLevel,
                                             casts_p_Parvel__Services__VolumeLevel),
    type_p_ondrel__Asset.Entry(),
    type_p_ondrel__Color.Entry(),
    TypeEntry<ondrel::ICollectionNotify>(type_p_ondrel__ICollectionNotify, casts_p_ondrel__ICollectionNotify),
    TypeEntry<ondrel::ICollection<Parvel::Services::CommunicationsSettings::SettingsItem>>(
        type_p_ondrel__ICollectionTParvel__Services__CommunicationsSettings__SettingsItem_t,
        casts_p_ondrel__ICollectionTParvel__Services__CommunicationsSettings__SettingsItem_t),
    TypeEntry<ondrel::ICollection<Parvel::Services::Ringtones::RingTone>>(
        type_p_ondrel__ICollectionTParvel__Services__Ringtones__RingTone_t,
        casts_p_ondrel__ICollectionTParvel__Services__Ringtones__RingTone_t),
    TypeEntry<ondrel::IGenerator>(type_p_ondrel__IGenerator, casts_p_ondrel__IGenerator),
    TypeEntry<ondrel::IItemGenerator>(type_p_ondrel__IItemGenerator, casts_p_ondrel__IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(type_p_ondrel__ILibraryGenerator, casts_p_ondrel__ILibraryGenerator),
    type_p_ondrel__IListItem.Entry(),
    type_p_ondrel__ISequentialItemGenerator.Entry(),
    TypeEntry<ondrel::ItemGeneratorBase<Parvel::Services::CommunicationsSettings::SettingsItem>>(
        type_p_ondrel__ItemGeneratorBaseTParvel__Services__CommunicationsSettings__SettingsItem_t,
        casts_p_ondrel__ItemGeneratorBaseTParvel__Services__CommunicationsSettings__SettingsItem_t),
    TypeEntry<ondrel::ItemGeneratorBase<Parvel::Services::Ringtones::RingTone>>(
        type_p_ondrel__ItemGeneratorBaseTParvel__Services__Ringtones__RingTone_t,
        casts_p_ondrel__ItemGeneratorBaseTParvel__Services__Ringtones__RingTone_t),
    TypeEntry<ondrel::LibraryGenerator<Parvel::Services::CommunicationsSettings::SettingsItem>>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t,
        casts_p_ondrel__LibraryGeneratorTParvel__Services__CommunicationsSettings__SettingsItem_t),
    TypeEntry<ondrel::LibraryGenerator<Parvel::Services::Ringtones::RingTone>>(
        type_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t,
        casts_p_ondrel__LibraryGeneratorTParvel__Services__Ringtones__RingTone_t),
    type_p_ondrel__Movie.Entry(),
    type_p_ondrel__Node.Entry(),
    type_p_ondrel__SceneGraphObject.Entry(),
    type_p_out_paramTbool_t.Entry(),
    TypeEntry<Parvel::Services::RegistryValue<BinaryRegistryData, bool>>(type_p_registryvalue_binaryregistrydata_bool,
                                                                         casts_p_registryvalue_binaryregistrydata_bool),
    TypeEntry<Parvel::Services::RegistryValue<BinaryRegistryData, Parvel::Services::Time>>(
        type_p_registryvalue_binaryregistrydata_time, casts_p_registryvalue_binaryregistrydata_time),
    TypeEntry<Parvel::Services::RegistryValue<BinaryRegistryData, unsigned char>>(
        type_p_registryvalue_binaryregistrydata_unsignedchar, casts_p_registryvalue_binaryregistrydata_unsignedchar),
    TypeEntry<Parvel::Services::RegistryValue<unsigned int, ondrel::Color>>(type_p_registryvalue_color,
                                                                            casts_p_registryvalue_color),
    TypeEntry<Parvel::Services::RegistryValue<Bstrlib::BString, Bstrlib::BString>>(type_p_registryvalue_string,
                                                                                   casts_p_registryvalue_string),
    TypeEntry<Parvel::Services::RegistryValue<Bstrlib::BString, bool>>(type_p_registryvalue_string_bool,
                                                                       casts_p_registryvalue_string_bool),
    TypeEntry<Parvel::Services::RegistryValue<Bstrlib::BString, Parvel::Services::Profile::Value>>(
        type_p_registryvalue_string_profile_value, casts_p_registryvalue_string_profile_value),
    TypeEntry<Parvel::Services::RegistryValue<Bstrlib::BString, Parvel::Services::RingModeType::Value>>(
        type_p_registryvalue_string_ringmodetype_value, casts_p_registryvalue_string_ringmodetype_value),
    TypeEntry<Parvel::Services::RegistryValue<unsigned int, unsigned int>>(type_p_registryvalue_unsignedint,
                                                                           casts_p_registryvalue_unsignedint),
    TypeEntry<Parvel::Services::RegistryValue<unsigned int, Parvel::Services::BluetoothConnectionStatus::Value>>(
        type_p_registryvalue_unsignedint_bluetoothconnectionstatus_value,
        casts_p_registryvalue_unsignedint_bluetoothconnectionstatus_value),
    TypeEntry<Parvel::Services::RegistryValue<unsigned int, bool>>(type_p_registryvalue_unsignedint_bool,
                                                                   casts_p_registryvalue_unsignedint_bool),
    TypeEntry<Parvel::Services::RegistryValue<unsigned int, Parvel::Services::BusyStatus::Value>>(
        type_p_registryvalue_unsignedint_busystatus_value, casts_p_registryvalue_unsignedint_busystatus_value),
    TypeEntry<Parvel::Services::RegistryValue<unsigned int, int>>(type_p_registryvalue_unsignedint_int,
                                                                  casts_p_registryvalue_unsignedint_int),
    TypeEntry<Parvel::Services::RegistryValue<unsigned int, Parvel::Services::NetworkType::Value>>(
        type_p_registryvalue_unsignedint_networktype_value, casts_p_registryvalue_unsignedint_networktype_value),
    TypeEntry<Parvel::Services::RegistryValue<unsigned int, Parvel::Services::VolumeLevel::Value>>(
        type_p_registryvalue_unsignedint_volumelevel_value, casts_p_registryvalue_unsignedint_volumelevel_value),
    TypeEntry<std::vector<Parvel::Services::CommunicationsSettings::SettingsRequirements::Value>>(
        type_p_std__vectorTParvel__Services__CommunicationsSettings__SettingsRequirements__Value_t,
        casts_p_std__vectorTParvel__Services__CommunicationsSettings__SettingsRequirements__Value_t),
    type_p_tarnwell__detail__ILuaEvent.Entry(),
};

}  // namespace

// Gives the same record on each call, so whatever the runtime stores in it is kept and shared. It
// is built on the first call, not at program start; that call must come after this source's
// globals are initialised, as it does when a script opens the module, and not from another
// global's initialiser.
swig_module_info* MachineStatusTypes() {
    // The size is taken from kTypes at compile time, so adding a row changes the record's type and
    // needs no count kept by hand.
    static ModuleRecord<std::size(kTypes)> record(kTypes);
    return record.get();
}

}  // namespace Parvel::Services::script
