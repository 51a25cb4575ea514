#pragma once
// The HTML body of a message: its declared charset and its text.

#include "Bstrlib/BString.h"

#include <string>
#include <string_view>

namespace Parvel::Services::Messaging {

// The charset an HTML body declares in lower case ("content-type" and "charset" anywhere in it, without case;
// the value after the first "charset" and "=", up to a quote, an apostrophe, ";", ">", a blank or the end);
// empty when it declares none.
std::string SniffHtmlCharset(std::string_view html);

// The readable text of an HTML body as stored (up to its first zero byte), decoded by its declared charset: a
// charset the device cannot decode, or none, reads as UTF-8.
Bstrlib::BString HtmlBodyToText(std::string_view html);

}  // namespace Parvel::Services::Messaging
