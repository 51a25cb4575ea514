// "RSSReader_svc": its type table (sorted by mangled name; the boolean value class and out_param_bool carry the
// machine status's and the engine's names), the entry record's class and the three reader classes. A value or
// event handle keeps its reader's handle alive; an entry handed to listeners holds the entry itself.

#include "RSSReaderScriptModule.h"

#include "RSSReaderBase.h"

#include "Parvel/script/Conventions.h"

#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Orvo::Services::RSSReader::script {
namespace {

using namespace Parvel::script;
using namespace tarnwell::swig;
using Drosk = RSSReaderBase<RSSReader_API>;
using Morvek = RSSReaderBase<RSSReader_API_Morvek>;
using Registry = RSSReaderBase<RSSReader_Registry>;
using FlagValue = Parvel::Services::RegistryValue<unsigned int, bool>;

// SWIG joins the types of different modules by the mangled name, the first text, so one changed
// letter there would make a separate type for scripts.
swig_type_info type_Info = MakeType<RSSInfo>("_p_Orvo__Services__RSSReader__RSSInfo", "Orvo::Services::RSSReader::RSSInfo *");
swig_type_info type_Morvek = MakeType<Morvek>(
    "_p_Orvo__Services__RSSReader__RSSReaderBaseTOrvo__Services__RSSReader__RSSReader_API_Morvek_t",
    "Orvo::Services::RSSReader::RSSReaderBase< Orvo::Services::RSSReader::RSSReader_API_Morvek > *");
// Stands after the Morvek type because the two names first differ behind "API_", where 'M' sorts
// before 't'.
swig_type_info type_Drosk =
    MakeType<Drosk>("_p_Orvo__Services__RSSReader__RSSReaderBaseTOrvo__Services__RSSReader__RSSReader_API_t",
                    "Orvo::Services::RSSReader::RSSReaderBase< Orvo::Services::RSSReader::RSSReader_API > *");
swig_type_info type_Registry =
    MakeType<Registry>("_p_Orvo__Services__RSSReader__RSSReaderBaseTOrvo__Services__RSSReader__RSSReader_Registry_t",
                       "Orvo::Services::RSSReader::RSSReaderBase< Orvo::Services::RSSReader::RSSReader_Registry > *");
swig_type_info type_OutBool = MakeType<tarnwell::out_param<bool>>("_p_out_paramTbool_t", "out_param< bool > *");
swig_type_info type_Flag =
    MakeType<FlagValue>("_p_registryvalue_unsignedint_bool", "Parvel::Services::RegistryValue< unsigned int,bool > *");
swig_type_info type_Event =
    MakeType<tarnwell::detail::ILuaEvent>("_p_tarnwell__detail__ILuaEvent", "tarnwell::detail::ILuaEvent *");

// Each list holds the type itself and the end entry, so no conversion is offered: a Morvek reader
// is not accepted where a Drosk reader is expected.
swig_cast_info casts_Info[] = {CastFrom(type_Info), CastEnd()};
swig_cast_info casts_Morvek[] = {CastFrom(type_Morvek), CastEnd()};
swig_cast_info casts_Drosk[] = {CastFrom(type_Drosk), CastEnd()};
swig_cast_info casts_Registry[] = {CastFrom(type_Registry), CastEnd()};
swig_cast_info casts_OutBool[] = {CastFrom(type_OutBool), CastEnd()};
swig_cast_info casts_Flag[] = {CastFrom(type_Flag), CastEnd()};
swig_cast_info casts_Event[] = {CastFrom(type_Event), CastEnd()};

// SWIG looks a mangled name up by binary search, so a new type has to go in at its sorted place,
// uppercase before lowercase: the Orvo names come ahead of out_param. Each entry pairs a type with
// its own cast list.
const swig_type_entry kTypes[] = {
    TypeEntry<RSSInfo>(type_Info, casts_Info),
    TypeEntry<Morvek>(type_Morvek, casts_Morvek),
    TypeEntry<Drosk>(type_Drosk, casts_Drosk),
    TypeEntry<Registry>(type_Registry, casts_Registry),
    TypeEntry<tarnwell::out_param<bool>>(type_OutBool, casts_OutBool),
    TypeEntry<FlagValue>(type_Flag, casts_Flag),
    TypeEntry<tarnwell::detail::ILuaEvent>(type_Event, casts_Event),
};
ModuleRecord module(kTypes);

const swig_lua_attribute RSSInfo_attributes[] = {
    {"strTitle", Getter<&RSSInfo::strTitle>, Setter<&RSSInfo::strTitle>},
    {"strDescription", Getter<&RSSInfo::strDescription>, Setter<&RSSInfo::strDescription>},
    {"strOtherInfo", Getter<&RSSInfo::strOtherInfo>, Setter<&RSSInfo::strOtherInfo>},
    {"strImagePath", Getter<&RSSInfo::strImagePath>, Setter<&RSSInfo::strImagePath>},
    {"nScrollSpeed", Getter<&RSSInfo::nScrollSpeed>, Setter<&RSSInfo::nScrollSpeed>},
    {"IsRed", Getter<&RSSInfo::IsRed>, Setter<&RSSInfo::IsRed>},
    {"iScrollTime", Getter<&RSSInfo::iScrollTime>, Setter<&RSSInfo::iScrollTime>},
    {nullptr, nullptr, nullptr}};

// The members every reader class has, over its own reader type.
template <class Reader>
struct ReaderClass {
    static inline const swig_lua_method methods[] = {{"Init", Method<&Reader::Init>},
                                                     {"Start", Method<&Reader::Start>},
                                                     {"Stop", Method<&Reader::Stop>},
                                                     {"Launch", Method<&Reader::Launch>},
                                                     {nullptr, nullptr}};
    // EnableRSS has no setter: a script gets the value object and works through it, but cannot put
    // another in its place. Dependent makes that handle hold on to the reader it came from.
    static inline const swig_lua_attribute attributes[] = {
        {"EnableRSS", Getter<&Reader::EnableRSS, Dependent>, nullptr},
        EventAttribute<&Reader::onMessageInfoChange>("onMessageInfoChange"),
        {nullptr, nullptr, nullptr}};

    // Only the addresses of the two tables and of the type slot go into the record, so their
    // contents need not be filled in yet when it is built. The name is the one scripts use, which
    // is why RSSReaderBase<RSSReader_API> can appear as RSSReader_API_Drosk.
    static swig_lua_class Record(const char* name) {
        return {name,     &TypeSlot<Reader>, Constructor<Reader>, Destructor<Reader>, methods,
                attributes, kNoBases,        kNoBaseNames,        nullptr};
    }
};

// No constructor is given, so scripts cannot create an entry themselves; the destructor serves
// handles that own theirs.
swig_lua_class RSSInfo_class = {"RSSInfo", &TypeSlot<RSSInfo>, nullptr,      Destructor<RSSInfo>, kNoMethods,
                                RSSInfo_attributes, kNoBases,  kNoBaseNames, &RSSInfo::s_pvSwigType};
swig_lua_class RSSReader_API_Drosk_class = ReaderClass<Drosk>::Record("RSSReader_API_Drosk");
swig_lua_class RSSReader_API_Morvek_class = ReaderClass<Morvek>::Record("RSSReader_API_Morvek");
swig_lua_class RSSReader_Registry_class = ReaderClass<Registry>::Record("RSSReader_Registry");

// The null ends the list. A class left out here would not reach the script state, even with its
// type in the table above.
swig_lua_class* const kClasses[] = {&RSSInfo_class, &RSSReader_API_Drosk_class, &RSSReader_API_Morvek_class,
                                    &RSSReader_Registry_class, nullptr};
const swig_lua_method kNoFunctions[] = {{nullptr, nullptr}};
const swig_lua_const_info kNoConstants[] = {{0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace
}  // namespace Orvo::Services::RSSReader::script

// Lua's require finds this function by its name, luaopen_ followed by the module name, so the two
// must change together. The C linkage comes from the header's declaration.
int luaopen_RSSReader_svc(lua_State* L) {
    using namespace Orvo::Services::RSSReader::script;
    // The module record is one static object shared by every state that opens the module. The
    // function and constant tables hold just their end rows.
    const swig_lua_module opened{module.get(), kNoFunctions, kClasses, kNoConstants};
    return SWIG_Lua_OpenModule(L, opened);
}
