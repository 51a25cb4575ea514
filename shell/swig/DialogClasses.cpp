// The dialog classes. Stub records until they get their members.

#include "Classes.h"
#include "Conventions.h"
#include "NativeTypes.h"

namespace Parvel::script {

swig_lua_class DialogManager_class = MemberlessClass("DialogManager", &TypeSlot<DialogManager>);
swig_lua_class DialogRequest_class =
    MemberlessClass("DialogRequest", &TypeSlot<DialogRequest>, &DialogRequest::s_pvSwigType);
swig_lua_class DialogResult_class =
    MemberlessClass("DialogResult", &TypeSlot<DialogResult>, &DialogResult::s_pvSwigType);
swig_lua_class Dialog_class = MemberlessClass("Dialog", &TypeSlot<Dialog>);
swig_lua_class DialogItem_class = MemberlessClass("DialogItem", &TypeSlot<DialogItem>, &DialogItem::s_pvSwigType);
swig_lua_class DialogItemCollection_class = MemberlessClass("DialogItemCollection", &TypeSlot<DialogItemCollection>);
swig_lua_class DialogType_class = MemberlessClass("DialogType", &TypeSlot<DialogType>);
swig_lua_class DialogExitType_class = MemberlessClass("DialogExitType", &TypeSlot<DialogExitType>);

}  // namespace Parvel::script
