// The script types of the engine's result holders, stored by the engine's script module when it opens.

#include "ondrel/OutParamArgument.h"

#include "ondrel/Node.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/Vector3.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/IListItem.h"

namespace ondrel {

template struct OutParamScriptType<bool>;
template struct OutParamScriptType<float>;
template struct OutParamScriptType<Vector3>;
template struct OutParamScriptType<Vector3F>;
template struct OutParamScriptType<RectFProperty>;
template struct OutParamScriptType<Node*>;
template struct OutParamScriptType<IListItem*>;

}  // namespace ondrel
