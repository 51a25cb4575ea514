#pragma once
// Command lines for the device's programs, which split them by the platform's rules (platform/Launch.h):
// every argument we pass is quoted so that it comes back exactly, whatever quotes and backslashes it holds.

#include "Bstrlib/BString.h"

namespace Parvel::database {

// The argument in double quotes: a quote inside becomes \", and backslashes right before a quote (or before
// the closing quote) are doubled.
Bstrlib::BString QuoteArgument(const Bstrlib::BString& argument);

// Undoes MailMessage::EscapeQuotes: every backslash-and-quote becomes a quote.
Bstrlib::BString UnescapeQuotes(const Bstrlib::BString& text);

}  // namespace Parvel::database
