// The module's type table: one record per type, sorted by mangled name (types are found by binary search),
// each with its cast list. The engine's types (text nodes, events, out-parameters) keep the engine module's
// mangled names, so a state's modules share one record each and the engine's classes serve them.

#include "TypeTable.h"

#include "Classes.h"

#include "music/MusicBrowseStack.h"
#include "music/MusicConfig.h"
#include "music/MusicPlayer.h"
#include "music/MusicPropertyInfo.h"
#include "ondrel/GLESText.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::Services::Melvane::script {
namespace {

using namespace tarnwell::swig;

swig_type_info type_MusicBrowseStack = MakeType<MusicBrowseStack>(
    "_p_Parvel__Services__Melvane__MusicBrowseStack", "Parvel::Services::Melvane::MusicBrowseStack *");
swig_type_info type_MusicBrowseStackData = MakeType<MusicBrowseStackData>(
    "_p_Parvel__Services__Melvane__MusicBrowseStackData", "Parvel::Services::Melvane::MusicBrowseStackData *");
swig_type_info type_MusicConfig =
    MakeType<MusicConfig>("_p_Parvel__Services__Melvane__MusicConfig", "Parvel::Services::Melvane::MusicConfig *");
swig_type_info type_MusicHelper =
    MakeType<void>("_p_Parvel__Services__Melvane__MusicHelper", "Parvel::Services::Melvane::MusicHelper *");
swig_type_info type_MusicPlayer =
    MakeType<MusicPlayer>("_p_Parvel__Services__Melvane__MusicPlayer", "Parvel::Services::Melvane::MusicPlayer *");
swig_type_info type_MusicPropertyInfo = MakeType<MusicPropertyInfo>(
    "_p_Parvel__Services__Melvane__MusicPropertyInfo", "Parvel::Services::Melvane::MusicPropertyInfo *");
swig_type_info type_MusicDatabase =
    MakeType<database::MusicDatabase>("_p_Parvel__database__MusicDatabase", "Parvel::database::MusicDatabase *");
swig_type_info type_MusicWhereConditions = MakeType<database::MusicWhereConditions>(
    "_p_Parvel__database__MusicWhereConditions", "Parvel::database::MusicWhereConditions *");
swig_type_info type_GLESText = MakeType<ondrel::GLESText>("_p_ondrel__GLESText", "ondrel::GLESText *");
swig_type_info type_out_param_bool =
    MakeType<tarnwell::out_param<bool>>("_p_out_paramTbool_t", "out_param< bool > *");
swig_type_info type_ILuaEvent =
    MakeType<tarnwell::detail::ILuaEvent>("_p_tarnwell__detail__ILuaEvent", "tarnwell::detail::ILuaEvent *");

swig_cast_info casts_MusicBrowseStack[] = {CastFrom(type_MusicBrowseStack), CastEnd()};
swig_cast_info casts_MusicBrowseStackData[] = {CastFrom(type_MusicBrowseStackData), CastEnd()};
swig_cast_info casts_MusicConfig[] = {CastFrom(type_MusicConfig), CastEnd()};
swig_cast_info casts_MusicHelper[] = {CastFrom(type_MusicHelper), CastEnd()};
swig_cast_info casts_MusicPlayer[] = {CastFrom(type_MusicPlayer), CastEnd()};
swig_cast_info casts_MusicPropertyInfo[] = {CastFrom(type_MusicPropertyInfo), CastEnd()};
swig_cast_info casts_MusicDatabase[] = {CastFrom(type_MusicDatabase), CastEnd()};
swig_cast_info casts_MusicWhereConditions[] = {CastFrom(type_MusicWhereConditions), CastEnd()};
swig_cast_info casts_GLESText[] = {CastFrom(type_GLESText), CastEnd()};
swig_cast_info casts_out_param_bool[] = {CastFrom(type_out_param_bool), CastEnd()};
swig_cast_info casts_ILuaEvent[] = {CastFrom(type_ILuaEvent), CastEnd()};

const swig_type_entry kTypes[] = {
    TypeEntry<MusicBrowseStack>(type_MusicBrowseStack, casts_MusicBrowseStack),
    TypeEntry<MusicBrowseStackData>(type_MusicBrowseStackData, casts_MusicBrowseStackData),
    TypeEntry<MusicConfig>(type_MusicConfig, casts_MusicConfig),
    TypeEntry<MusicHelper>(type_MusicHelper, casts_MusicHelper),
    TypeEntry<MusicPlayer>(type_MusicPlayer, casts_MusicPlayer),
    TypeEntry<MusicPropertyInfo>(type_MusicPropertyInfo, casts_MusicPropertyInfo),
    TypeEntry<database::MusicDatabase>(type_MusicDatabase, casts_MusicDatabase),
    TypeEntry<database::MusicWhereConditions>(type_MusicWhereConditions, casts_MusicWhereConditions),
    TypeEntry<ondrel::GLESText>(type_GLESText, casts_GLESText),
    TypeEntry<tarnwell::out_param<bool>>(type_out_param_bool, casts_out_param_bool),
    TypeEntry<tarnwell::detail::ILuaEvent>(type_ILuaEvent, casts_ILuaEvent),
};

ModuleRecord module(kTypes);

}  // namespace

swig_module_info* TypeTable() { return module.get(); }

// out_param_bool, GLESText and the events are the engine module's classes: their types are declared here
// without a class, so the records keep the engine's classes whichever module opens last.
swig_lua_class* const kClasses[] = {&MusicBrowseStack_class, &MusicBrowseStackData_class, &MusicConfig_class,
                                    &MusicHelper_class,      &MusicPlayer_class,          &MusicPropertyInfo_class,
                                    &MusicDatabase_class,    &MusicWhereConditions_class, nullptr};

}  // namespace Parvel::Services::Melvane::script
