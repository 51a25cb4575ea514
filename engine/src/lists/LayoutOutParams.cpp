/*
 * Defines the script type slots of the layout's output parameters, null at start.
 */
#include "ondrel/lists/LayoutOutParams.h"

namespace ondrel {

void* LayoutOutParamTypes::s_pvBool = nullptr;
void* LayoutOutParamTypes::s_pvFloat = nullptr;
void* LayoutOutParamTypes::s_pvVector3F = nullptr;

}  // namespace ondrel
