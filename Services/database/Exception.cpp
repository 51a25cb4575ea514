/*
 * Fills the exception's three fields. A bare result code is first turned into hex text and
 * survives only as the message, since m_Code receives the line.
 */
#include "Exception.h"

#include <utility>

namespace Parvel {

namespace {

Bstrlib::BString ResultCodeText(std::int32_t hresult) {
    Bstrlib::BString text;
    // The cast keeps the bit pattern of negative codes: -1 becomes 0xffffffff.
    text.format(u"0x%x", static_cast<std::uint32_t>(hresult));
    return text;
}

}  // namespace

Exception::Exception(std::int32_t hresult, const char* function, std::int32_t line)
    : Exception(ResultCodeText(hresult), function, line) {}

Exception::Exception(Bstrlib::BString message, const char* function, std::int32_t code)
    : m_Message(std::move(message)), m_Function(Bstrlib::__UTF8ToBString(function)), m_Code(code) {}

}  // namespace Parvel
