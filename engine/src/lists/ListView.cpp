/*
 * Gives the two concrete list views their script objects, each made from the view and the type
 * slot of its own class.
 */
#include "ondrel/lists/ListView.h"

namespace ondrel {

void* ListView::s_pvSwigType = nullptr;
void* SequentialListView::s_pvSwigType = nullptr;

ListView::~ListView() = default;

tarnwell::SwigScriptObject ListView::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

SequentialListView::~SequentialListView() = default;

tarnwell::SwigScriptObject SequentialListView::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
