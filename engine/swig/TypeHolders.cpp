// The script types of the engine's value classes, set by the module's first opening.

#include "NativeTypes.h"

namespace ondrel {

void* Vector2::s_pvSwigType = nullptr;
void* Vector3::s_pvSwigType = nullptr;
void* Vector3F::s_pvSwigType = nullptr;
void* RectF::s_pvSwigType = nullptr;
void* Color::s_pvSwigType = nullptr;
void* Image::s_pvSwigType = nullptr;
void* SizeProperty::s_pvSwigType = nullptr;

}  // namespace ondrel
