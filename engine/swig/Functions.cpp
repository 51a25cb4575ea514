// The module's functions: a language from a file, and the four address operations.

#include "Functions.h"

#include "LocaleFunctions.h"
#include "NativeTypes.h"

#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {

using tarnwell::URL;
using tarnwell::swig::Function;

const swig_lua_method kFunctions[] = {{"Language_Create", LanguageCreate},
                                      {"URL_GetCurrentModuleUrl", Function<&URL::GetCurrentModuleUrl>},
                                      {"URL_MakeAbsolute", Function<&URL::MakeAbsolute>},
                                      {"URL_GetRelationship", Function<&URL::GetRelationship>},
                                      {"URL_MakeRelative", Function<&URL::MakeRelative>},
                                      {nullptr, nullptr}};

}  // namespace ondrel::script
