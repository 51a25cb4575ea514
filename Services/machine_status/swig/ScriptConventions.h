#pragma once
// What the machine status's script modules share beyond the wrapper templates: the counted-handle policies of
// engine images and of the services' collections.

#include "ondrel/Image.h"
#include "tarnwell/CountedObject.h"
#include "tarnwell/swig/Wrap.h"

namespace Parvel::Services::script {

inline void AddImageReference(void* image) { intrusive_ptr_add_ref(static_cast<ondrel::Image*>(image)); }
inline void ReleaseImage(void* image) { intrusive_ptr_release(static_cast<ondrel::Image*>(image)); }
// An image handle that holds one counted reference, given back when the handle is collected.
using CountedImage = tarnwell::swig::Counted<&AddImageReference, &ReleaseImage>;

}  // namespace Parvel::Services::script
