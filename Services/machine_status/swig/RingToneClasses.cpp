// Ring tones: the record, its collections, the manager, and the generators that show ring tones in lists.

#include "CollectionWrappers.h"
#include "ModuleTypes.h"

namespace Parvel::Services::script {
namespace {

using namespace tarnwell::swig;
using Collection = ondrel::ICollection<RingTone>;
using Generators = GeneratorWrappers<RingTone>;

const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};
const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};

const swig_lua_attribute RingTone_attributes[] = {
    {"DisplayName", Getter<&RingTone::DisplayName>, Setter<&RingTone::DisplayName>},
    {"FilePath", Getter<&RingTone::FilePath>, Setter<&RingTone::FilePath>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* RingTone_bases[] = {nullptr};
const char* RingTone_base_names[] = {nullptr};

swig_lua_class* RingToneCollection_bases[] = {nullptr, nullptr};
const char* RingToneCollection_base_names[] = {"ondrel::ICollection< Parvel::Services::Ringtones::RingTone > *",
                                               nullptr};

const swig_lua_method ICollectionRingTone_methods[] = {{"GetItem", kCollectionItem<RingTone>}, {nullptr, nullptr}};
swig_lua_class* ICollectionRingTone_bases[] = {nullptr, nullptr};
const char* ICollectionRingTone_base_names[] = {"ondrel::ICollectionNotify *", nullptr};

constexpr lua_CFunction kGetAllRingtones =
    kCountedCollection<RingToneManager, RingToneCollection, &RingToneManager::GetAllRingtones>;
// The setter takes a copy of the given record's texts.
void SetCurrentRingtone(RingToneManager& manager, const RingTone& tone) { manager.SetCurrentRingtone(tone); }
const swig_lua_method RingToneManager_methods[] = {
    {"GetAllRingtones", kGetAllRingtones},
    {"PlayRingtone", Method<&RingToneManager::PlayRingtone>},
    {"StopPlayingRingtone", Method<&RingToneManager::StopPlayingRingtone>},
    {"GetCurrentRingtone", Method<&RingToneManager::GetCurrentRingtone>},
    {"SetCurrentRingtone", Function<&SetCurrentRingtone>},
    {nullptr, nullptr}};
const swig_lua_attribute RingToneManager_attributes[] = {
    {"CurrentRingtone", Method<&RingToneManager::GetCurrentRingtone>, Function<&SetCurrentRingtone>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* RingToneManager_bases[] = {nullptr};
const char* RingToneManager_base_names[] = {nullptr};

const char* LibraryGeneratorRingTone_base_names[] = {
    "ondrel::ItemGeneratorBase< Parvel::Services::Ringtones::RingTone > *", "ondrel::ILibraryGenerator *", nullptr};

}  // namespace

swig_lua_class RingTone_class = {"RingTone",           &TypeSlot<RingTone>, Constructor<RingTone>,
                                 Destructor<RingTone>, kNoMethods,          RingTone_attributes,
                                 RingTone_bases,       RingTone_base_names, &RingTone::s_pvSwigType};
// Handles of collections carry the collection release function; the destructor is its equal.
swig_lua_class RingToneCollection_class = {"RingToneCollection",
                                           &TypeSlot<RingToneCollection>,
                                           nullptr,
                                           &ReleaseCollection<RingTone>,
                                           kNoMethods,
                                           kNoAttributes,
                                           RingToneCollection_bases,
                                           RingToneCollection_base_names,
                                           nullptr};
swig_lua_class ICollectionRingTone_class = {"ICollectionRingTone",        &TypeSlot<Collection>,          nullptr,
                                            &ReleaseCollection<RingTone>, ICollectionRingTone_methods,    kNoAttributes,
                                            ICollectionRingTone_bases,    ICollectionRingTone_base_names, nullptr};
swig_lua_class RingToneManager_class = {
    "RingToneManager",           &TypeSlot<RingToneManager>, Constructor<RingToneManager>,
    Destructor<RingToneManager>, RingToneManager_methods,    RingToneManager_attributes,
    RingToneManager_bases,       RingToneManager_base_names, nullptr};
// The generator base has no constructor; its handles never release it (the library generator's do).
swig_lua_class ItemGeneratorBaseRingTone_class = {"ItemGeneratorBaseRingTone",
                                                  &TypeSlot<Generators::Base>,
                                                  nullptr,
                                                  nullptr,
                                                  Generators::baseMethods,
                                                  Generators::baseAttributes,
                                                  Generators::baseBases,
                                                  Generators::baseBaseNames,
                                                  nullptr};
swig_lua_class LibraryGeneratorRingTone_class = {
    "LibraryGeneratorRingTone",      &TypeSlot<Generators::Library>,      Generators::kNewLibrary,
    Destructor<Generators::Library>, Generators::libraryMethods,          Generators::libraryAttributes,
    Generators::libraryBases,        LibraryGeneratorRingTone_base_names, &Generators::Library::s_pvSwigType};

}  // namespace Parvel::Services::script
