// The module's functions: a language from a file, and the four address operations.

#include "Functions.h"

#include "NativeTypes.h"

#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using tarnwell::URL;

// The path's 16-bit characters go to the engine as they are; without a text the engine reports the missing
// path and gives an empty reference.
int LanguageCreate(lua_State* L) {
    boost::shared_ptr<Language> language;
    if (lua_type(L, 1) == LUA_TSTRING) {
        const Bstrlib::BString path = tarnwell::lua::ToBString(L, 1);
        language = Language::Create(path.data());
    } else {
        language = Language::Create(nullptr);
    }
    SWIG_Lua_NewPointerObj(L, new boost::shared_ptr<Language>(std::move(language)),
                           TypeSlot<boost::shared_ptr<Language>>, 1);
    return 1;
}

}  // namespace

const swig_lua_method kFunctions[] = {{"Language_Create", tarnwell::lua::Guarded<&LanguageCreate>},
                                      {"URL_GetCurrentModuleUrl", Function<&URL::GetCurrentModuleUrl>},
                                      {"URL_MakeAbsolute", Function<&URL::MakeAbsolute>},
                                      {"URL_GetRelationship", Function<&URL::GetRelationship>},
                                      {"URL_MakeRelative", Function<&URL::MakeRelative>},
                                      {nullptr, nullptr}};

}  // namespace ondrel::script
