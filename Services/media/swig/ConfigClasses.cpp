// The settings (MusicConfig, a singleton scripts do not own), the helper functions and their member-less class
// MusicHelper.

#include "Classes.h"
#include "Functions.h"

#include "Parvel/script/Conventions.h"
#include "music/MusicConfig.h"
#include "music/MusicHelper.h"
#include "ondrel/GLESText.h"

namespace Parvel::Services::Melvane::script {
namespace {

using Parvel::script::Function;
using Parvel::script::Method;
using Parvel::script::TypeSlot;

// Passes on the address of the one settings object, since Instance() returns a reference.
MusicConfig* TheConfig() { return &MusicConfig::Instance(); }

// The class record below has no attributes, so scripts reach settings through these two calls
// alone.
const swig_lua_method MusicConfig_methods[] = {{"GetSetting", Method<&MusicConfig::GetSetting>},
                                               {"SetSetting", Method<&MusicConfig::SetSetting>},
                                               {nullptr, nullptr}};

}  // namespace

// The Melvane:: prefix in these wrappers is needed: each wrapper has the name of the helper it
// calls, and without the prefix the name would find the wrapper itself in this namespace.
int MusicHelper_Random(lua_State* L) { return Function<&Melvane::MusicHelper_Random>(L); }
int MusicHelper_FormatTime(lua_State* L) { return Function<&Melvane::MusicHelper_FormatTime>(L); }
int MusicHelper_FileExists(lua_State* L) { return Function<&Melvane::MusicHelper_FileExists>(L); }
// Scripts call the function by this spelling, so correcting it would break them.
int MusicHelper_IntDevide(lua_State* L) { return Function<&Melvane::MusicHelper_IntDevide>(L); }
int MusicHelper_LogicAnd(lua_State* L) { return Function<&Melvane::MusicHelper_LogicAnd>(L); }
int MusicHelper_RetailMsg(lua_State* L) { return Function<&Melvane::MusicHelper_RetailMsg>(L); }
int MusicHelper_DeleteFile(lua_State* L) { return Function<&Melvane::MusicHelper_DeleteFile>(L); }
int MusicHelper_GetStringWidth(lua_State* L) { return Function<&Melvane::MusicHelper_GetStringWidth>(L); }
int MusicConfig_Instance(lua_State* L) { return Function<&TheConfig>(L); }

// Null constructor and destructor: scripts get the settings only from MusicConfig_Instance and
// cannot destroy them.
swig_lua_class MusicConfig_class = {"MusicConfig",
                                    &TypeSlot<MusicConfig>,
                                    nullptr,
                                    nullptr,
                                    MusicConfig_methods,
                                    Parvel::script::kNoAttributes,
                                    Parvel::script::kNoBases,
                                    Parvel::script::kNoBaseNames,
                                    nullptr};
// MusicHelper is declared but never defined. That is enough here, since only the address of its
// type slot is taken and no object is made.
swig_lua_class MusicHelper_class = Parvel::script::MemberlessClass("MusicHelper", &TypeSlot<MusicHelper>);

}  // namespace Parvel::Services::Melvane::script
