// Softkey: what a menu-bar soft key shows and runs.

#include "Classes.h"
#include "Conventions.h"
#include "NativeTypes.h"

namespace Parvel::script {

swig_lua_class Softkey_class = MemberlessClass("Softkey", &TypeSlot<Softkey>, &Softkey::s_pvSwigType);

}  // namespace Parvel::script
