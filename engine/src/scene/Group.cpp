/*
 * Defines a plain container asset that adds only its type name and script type to the base.
 */
#include "ondrel/Group.h"

namespace ondrel {

void* Group::s_pvSwigType = nullptr;

Group::Group() {
    types_.AddType(u"Group");
    typeName_ = u"Group";
}

tarnwell::SwigScriptObject Group::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
