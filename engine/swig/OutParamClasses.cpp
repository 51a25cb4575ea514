// The out_param classes through which event handlers hand values back to the engine code that fired them: a
// node, a list item, a vector, a rectangle property or a number. Scripts never make them; the engine pushes
// them into handlers. Their members (ondrel/script/OutParamMembers.h) raise a script error once the handler's
// firing has returned.

#include "Classes.h"
#include "NativeTypes.h"

#include "ondrel/script/OutParamMembers.h"

namespace ondrel::script {
namespace {

using namespace out_params;
using tarnwell::swig::TypeSlot;

int RectFPropertySet(lua_State* L) {
    tarnwell::out_param<RectFProperty>& slot = OutParamSelf<RectFProperty>(L);
    slot.Target(L)->Assign(tarnwell::swig::detail::ConvertReference<RectFProperty>(L, 2, 0));
    return 0;
}

int FloatGet(lua_State* L) {
    tarnwell::lua::PushFloat(L, OutParamSelf<float>(L).Get(L));
    return 1;
}

int FloatSet(lua_State* L) {
    tarnwell::out_param<float>& slot = OutParamSelf<float>(L);
    slot.Set(L, tarnwell::swig::ScriptValue<float>::Get(L, 2));
    return 0;
}

constexpr char kNodeSet[] = "out_paramNodep_set";
constexpr char kItemSet[] = "out_paramIListItemp_set";

using NodepMembers = Members<&PointerGet<Node>, &PointerSet<Node, kNodeSet>>;
using RectFPropertyMembers = Members<&ValueGet<RectFProperty>, &RectFPropertySet>;
using FloatMembers = Members<&FloatGet, &FloatSet>;

// The engine's record of kind T, on the shared type of out_param<T>, publishing it for the holders' pushes.
template <class T, class M>
constexpr swig_lua_class EngineOutParamClass(const char* name) {
    return OutParamClass<T, M>(name, &TypeSlot<tarnwell::out_param<T>>, &OutParamScriptType<T>::s_pvSwigType);
}

}  // namespace

swig_lua_class out_paramNodep_class = EngineOutParamClass<Node*, NodepMembers>("out_paramNodep");
swig_lua_class out_paramIListItemp_class =
    EngineOutParamClass<IListItem*, IListItempMembers<kItemSet>>("out_paramIListItemp");
swig_lua_class out_paramVector3_class = EngineOutParamClass<Vector3, Vector3Members>("out_paramVector3");
swig_lua_class out_paramVector3F_class = EngineOutParamClass<Vector3F, Vector3FMembers>("out_paramVector3F");
swig_lua_class out_paramRectFProperty_class =
    EngineOutParamClass<RectFProperty, RectFPropertyMembers>("out_paramRectFProperty");
swig_lua_class out_paramfloat_class = EngineOutParamClass<float, FloatMembers>("out_paramfloat");

}  // namespace ondrel::script
