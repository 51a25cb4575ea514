#pragma once
// The phone's own number: the address of the telephony line named "Cellular Line".

#include "Bstrlib/BString.h"

namespace Parvel::Services {

// Empty when telephony cannot start, no "Cellular Line" exists or it has no address. The number is never
// written to a log.
Bstrlib::BString ReadPhoneNumber();

}  // namespace Parvel::Services
