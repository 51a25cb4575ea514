#pragma once
// How a request's address appears in logs: credentials hidden, and the value of every parameter whose name
// suggests a secret (an access code "ac", a key, a token, a password, a signature...) replaced by "***".

#include "Bstrlib/BString.h"
#include "tarnwell/URL.h"

namespace Parvel::Services::HTTP {

Bstrlib::BString UrlLogText(tarnwell::WebURL url);

}  // namespace Parvel::Services::HTTP
