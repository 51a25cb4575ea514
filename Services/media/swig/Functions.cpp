// The table of the module's functions, in the order the module installs them.

#include "Functions.h"

namespace Parvel::Services::Melvane::script {

// The string is the name scripts use, and the pointer is the wrapper that runs. A new function
// needs its declaration in Functions.h, a definition in its group file and a row here, before the
// null row that ends the table. The extern declaration in the header gives this const array
// external linkage; without it the array would be private to this source file.
const swig_lua_method kFunctions[] = {{"MusicHelper_Random", MusicHelper_Random},
                                      {"MusicHelper_FormatTime", MusicHelper_FormatTime},
                                      {"MusicHelper_FileExists", MusicHelper_FileExists},
                                      {"MusicHelper_IntDevide", MusicHelper_IntDevide},
                                      {"MusicHelper_LogicAnd", MusicHelper_LogicAnd},
                                      {"MusicHelper_RetailMsg", MusicHelper_RetailMsg},
                                      {"MusicHelper_DeleteFile", MusicHelper_DeleteFile},
                                      {"MusicHelper_GetStringWidth", MusicHelper_GetStringWidth},
                                      {"MusicBrowseStack_Instance", MusicBrowseStack_Instance},
                                      {"MusicConfig_Instance", MusicConfig_Instance},
                                      {"MusicPlayer_Instance", MusicPlayer_Instance},
                                      {nullptr, nullptr}};

}  // namespace Parvel::Services::Melvane::script
