/*
 * Registers the scene's type name and gives scripts a wrapper that points at the scene itself.
 */
#include "ondrel/Scene.h"

namespace ondrel {

void* Scene::s_pvSwigType = nullptr;

Scene::Scene() {
    types_.AddType(u"Scene");
    typeName_ = u"Scene";
}

Scene::~Scene() = default;

tarnwell::SwigScriptObject Scene::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
