// The out_param classes this module lists under its own names: the engine's holder types on second type records,
// with the engine's member code (Parvel/script/ListOutParams.h).

#include "ModuleTypes.h"

namespace Orvo::Services::Launcher::script {

Parvel::script::SecondOutParamType<ondrel::IListItem*> outParamListItemType;
Parvel::script::SecondOutParamType<ondrel::Vector3F> outParamVector3FType;
Parvel::script::SecondOutParamType<ondrel::Vector3> outParamVector3Type;

namespace {

swig_lua_class out_paramIListItemp_2_class = Parvel::script::ListItemOutParamClass2(outParamListItemType);
swig_lua_class out_paramVector3F_2_class = Parvel::script::Vector3FOutParamClass2(outParamVector3FType);
swig_lua_class out_paramVector3_2_class = Parvel::script::Vector3OutParamClass2(outParamVector3Type);

}  // namespace

swig_lua_class* const kOutParamClasses[3] = {&out_paramIListItemp_2_class, &out_paramVector3F_2_class,
                                             &out_paramVector3_2_class};

}  // namespace Orvo::Services::Launcher::script
