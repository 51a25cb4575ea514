#pragma once
// How a request's address appears in logs: credentials hidden, and the value of an "ac=" parameter (an access
// code) replaced by "***".

#include "Bstrlib/BString.h"
#include "tarnwell/URL.h"

namespace Parvel::Services::HTTP {

Bstrlib::BString UrlLogText(tarnwell::WebURL url);

}  // namespace Parvel::Services::HTTP
