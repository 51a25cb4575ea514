#pragma once
// Group: a node that only groups its children.

#include "ondrel/Export.h"
#include "ondrel/Node.h"

namespace ondrel {

class ONDREL_API Group : public Node {
public:
    Group();

    static void* s_pvSwigType;

protected:
    tarnwell::SwigScriptObject CreateScriptObject() override;
};

}  // namespace ondrel
