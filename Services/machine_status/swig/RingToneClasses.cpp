// Ring tones: the record, its collections, the manager, and the generators that show ring tones in lists
// (the record-list template's classes over RingTone).

#include "ModuleTypes.h"

#include "Parvel/script/RecordListClasses.h"
#include "ondrel/script/ListClassTables.h"
#include "tarnwell/swig/Wrap.h"

namespace Parvel::Services::script {
namespace {

using namespace tarnwell::swig;
using namespace Parvel::script;

// Tables end with a row of nulls instead of carrying a length, so a class without methods still
// needs this one row.
const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};

// A row is name, getter, setter. Both texts have a setter, so a script can fill in a tone it has
// constructed and then pass it to SetCurrentRingtone.
const swig_lua_attribute RingTone_attributes[] = {
    {"DisplayName", Getter<&RingTone::DisplayName>, Setter<&RingTone::DisplayName>},
    {"FilePath", Getter<&RingTone::FilePath>, Setter<&RingTone::FilePath>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* RingTone_bases[] = {nullptr};
const char* RingTone_base_names[] = {nullptr};

// The text has to match the type's readable name in TypeTable.cpp character for character, the
// spaces inside the angle brackets included, because SWIG finds the base class by that string.
const char* RingToneCollection_base_names[] = {"ondrel::ICollection< Parvel::Services::Ringtones::RingTone > *",
                                               nullptr};

constexpr lua_CFunction kGetAllRingtones = ondrel::script::kNewCollection<&RingToneManager::GetAllRingtones>;
// The setter takes a copy of the given record's texts.
void SetCurrentRingtone(RingToneManager& manager, const RingTone& tone) { manager.SetCurrentRingtone(tone); }
const swig_lua_method RingToneManager_methods[] = {
    {"GetAllRingtones", kGetAllRingtones},
    {"PlayRingtone", Method<&RingToneManager::PlayRingtone>},
    {"StopPlayingRingtone", Method<&RingToneManager::StopPlayingRingtone>},
    {"GetCurrentRingtone", Method<&RingToneManager::GetCurrentRingtone>},
    {"SetCurrentRingtone", Function<&SetCurrentRingtone>},
    {nullptr, nullptr}};
// The property uses the same wrappers as the Get and Set methods above, so manager.CurrentRingtone
// = tone and manager:SetCurrentRingtone(tone) do the same work.
const swig_lua_attribute RingToneManager_attributes[] = {
    {"CurrentRingtone", Method<&RingToneManager::GetCurrentRingtone>, Function<&SetCurrentRingtone>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* RingToneManager_bases[] = {nullptr};
const char* RingToneManager_base_names[] = {nullptr};

// Both bases have a matching row in TypeTable.cpp that casts LibraryGenerator<RingTone> to them.
// The names give scripts the inherited members; the casts turn the pointer into the base's.
const char* LibraryGeneratorRingTone_base_names[] = {
    "ondrel::ItemGeneratorBase< Parvel::Services::Ringtones::RingTone > *", "ondrel::ILibraryGenerator *", nullptr};

}  // namespace

swig_lua_class RingTone_class = {"RingTone",           &TypeSlot<RingTone>, Constructor<RingTone>,
                                 Destructor<RingTone>, kNoMethods,          RingTone_attributes,
                                 RingTone_bases,       RingTone_base_names, &RingTone::s_pvSwigType};
swig_lua_class RingToneCollection_class =
    OwnCollectionClass<RingToneCollection>("RingToneCollection", RingToneCollection_base_names);
swig_lua_class ICollectionRingTone_class = CollectionClass<RingTone>("ICollectionRingTone");
// The last field is null here, whereas RingTone's record passes the address of its static
// s_pvSwigType.
swig_lua_class RingToneManager_class = {
    "RingToneManager",           &TypeSlot<RingToneManager>, Constructor<RingToneManager>,
    Destructor<RingToneManager>, RingToneManager_methods,    RingToneManager_attributes,
    RingToneManager_bases,       RingToneManager_base_names, nullptr};
swig_lua_class ItemGeneratorBaseRingTone_class = ItemGeneratorClass<RingTone>("ItemGeneratorBaseRingTone");
swig_lua_class LibraryGeneratorRingTone_class =
    LibraryGeneratorClass<RingTone>("LibraryGeneratorRingTone", LibraryGeneratorRingTone_base_names);

}  // namespace Parvel::Services::script
