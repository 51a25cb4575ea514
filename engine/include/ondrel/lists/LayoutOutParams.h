#pragma once
// The result holders that list layouts hand to their script events: a handled flag, a number or a vector that
// a handler assigns. Each holder writes through to the layout's variable only while its firing runs
// (tarnwell::out_param), so a script that keeps one gets a script error instead of writing into a variable
// that is gone. They reach scripts as the lists' hooks push them (ListHookArguments.h).

#include "ondrel/Vector3F.h"
#include "ondrel/lists/ListHookArguments.h"
#include "tarnwell/out_param.h"

namespace ondrel {

using OutBool = tarnwell::out_param<bool>;
using OutFloat = tarnwell::out_param<float>;
using OutVector3F = tarnwell::out_param<Vector3F>;

}  // namespace ondrel
