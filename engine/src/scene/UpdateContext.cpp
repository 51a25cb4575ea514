/*
 * Holds the out-of-line definition of the UpdateContext destructor.
 */
#include "ondrel/UpdateContext.h"

namespace ondrel {

UpdateContext::~UpdateContext() = default;

}  // namespace ondrel
