#pragma once
// Which parameter values of an address are secrets, and hiding them in its log form.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <string_view>

namespace tarnwell::urltext {

// Whether a parameter name suggests a secret: it holds (ignoring case, with %XX escapes decoded) "key", "token",
// "pass", "pw", "secret", "auth" or "sig", or it is "ac" (an access code). Errs towards hiding: "monkey" counts.
bool IsSecretParameterName(std::u16string_view name);

// Replaces the value of every parameter with a secret name by "***", from the '?' or '#' at `from` to the end:
// the query and the fragment alike. A secret value is masked to where the address ends it, the next '&' or '#',
// so a fragment that carries parameters (an access token handed back in it, say) is masked as a query is, and no
// part of a value that holds ';' or '?' is shown; a name is looked for after a ';' or '?' too (a value may carry
// parameters of its own), erring towards hiding.
void MaskSecretParameters(Bstrlib::BString& text, std::int32_t from);

}  // namespace tarnwell::urltext
