#pragma once
// Which parameter values of an address are secrets, and hiding them in its log form.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <string_view>

namespace tarnwell::urltext {

// Whether a parameter name suggests a secret: it holds (ignoring case, with %XX escapes decoded) "key", "token",
// "pass", "pw", "secret", "auth" or "sig", or it is "ac" (an access code). Errs towards hiding: "monkey" counts.
bool IsSecretParameterName(std::u16string_view name);

// Replaces the value of every parameter with a secret name by "***", from the '?' at `query` to the end or to a
// '#'. Parameters are separated by '&' or ';'.
void MaskSecretParameters(Bstrlib::BString& text, std::int32_t query);

}  // namespace tarnwell::urltext
