/*
 * Leaves the masking of the address entirely to WebURL::ToLogString.
 */
#include "HTTP/LogText.h"

namespace Parvel::Services::HTTP {

Bstrlib::BString UrlLogText(tarnwell::WebURL url) { return url.ToLogString(); }

}  // namespace Parvel::Services::HTTP
