#pragma once
// The handle policy of an engine image that a script module hands out: the handle holds one counted
// reference of the image and gives it back when it is collected, so the image lives as long as either its
// native owners or the script need it.

#include "ondrel/Image.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {

inline void AddImageReference(void* image) { intrusive_ptr_add_ref(static_cast<Image*>(image)); }
inline void ReleaseImage(void* image) { intrusive_ptr_release(static_cast<Image*>(image)); }

using CountedImage = tarnwell::swig::Counted<&AddImageReference, &ReleaseImage>;

}  // namespace ondrel::script
