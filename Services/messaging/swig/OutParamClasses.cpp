// The out_param classes this module lists under its own names: the engine's holder types on second type records,
// with the engine's member code (Parvel/script/ListOutParams.h). The conversation generators' hooks hand scripts
// their holders as these classes.

#include "MessagingBindings.h"

#include "ondrel/lists/HookHolderTypes.h"

namespace Parvel::database::script {

Parvel::script::SecondOutParamType<ondrel::IListItem*> t_out_param_IListItem;
Parvel::script::SecondOutParamType<ondrel::Vector3F> t_out_param_Vector3F;
Parvel::script::SecondOutParamType<ondrel::Vector3> t_out_param_Vector3;

swig_lua_class out_paramIListItemp_2_class = Parvel::script::ListItemOutParamClass2(t_out_param_IListItem);
swig_lua_class out_paramVector3F_2_class = Parvel::script::Vector3FOutParamClass2(t_out_param_Vector3F);
swig_lua_class out_paramVector3_2_class = Parvel::script::Vector3OutParamClass2(t_out_param_Vector3);

void NameHookHolders() {
    using Holders = ondrel::HookHolderTypes<IThreadedMessage>;
    if (Holders::s_pvItemSwigType == nullptr) Holders::s_pvItemSwigType = *t_out_param_IListItem.SecondSlot();
    if (Holders::s_pvSizeSwigType == nullptr) Holders::s_pvSizeSwigType = *t_out_param_Vector3F.SecondSlot();
}

}  // namespace Parvel::database::script
