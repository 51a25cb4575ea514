// The dialog enumerations: scripts see only their constants (DialogType_*, DialogExitType_*).

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {

swig_lua_class DialogType_class = MemberlessClass("DialogType", &TypeSlot<DialogType>);
swig_lua_class DialogExitType_class = MemberlessClass("DialogExitType", &TypeSlot<DialogExitType>);

}  // namespace Parvel::script
