/*
 * Turns a stored HTML body into plain text. The declared charset is sniffed from the raw bytes and
 * mapped to a code page, the bytes are decoded to UTF-16, and HtmlToText receives them as UTF-8.
 */
#include "body/HtmlBody.h"

#include "AsciiText.h"
#include "body/CharsetConversion.h"
#include "body/HtmlToText.h"
#include "platform/DebugOutput.h"
#include "platform/Text.h"

namespace Parvel::Services::Messaging {
namespace {

constexpr std::string_view kBlanks = " \t\v\f\r\n";

}  // namespace

std::string SniffHtmlCharset(std::string_view html) {
    if (FindCaseless(html, "content-type") == std::string_view::npos) return {};
    const std::size_t charset = FindCaseless(html, "charset");
    if (charset == std::string_view::npos) return {};
    const std::size_t equals = html.find('=', charset);
    if (equals == std::string_view::npos) return {};
    std::string_view value = html.substr(equals + 1);
    // With nothing but blanks left, find_first_not_of gives npos, and the minimum empties the
    // value instead of running past its end.
    value.remove_prefix(std::min(value.find_first_not_of(kBlanks), value.size()));
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
    // For charset=ISO-8859-1"> the value ends at the quote and comes back as "iso-8859-1".
    value = value.substr(0, value.find_first_of("\"';> \t\v\f\r\n"));
    return AsciiLowered(value);
}

Bstrlib::BString HtmlBodyToText(std::string_view html) {
    const std::string charset = SniffHtmlCharset(html);
    platform::CodePage codePage = charset.empty() ? 0 : CharsetToCodePage(charset);
    // Code page 0 is never valid here, so an undeclared charset reads as UTF-8 too.
    if (!platform::IsValidCodePage(codePage)) codePage = platform::CP_UTF8;
    platform::OutputDebugString(
        platform::Format(u">>[MailMessage]Parvel::string MailMessage::GetBody() - CodePage : %d\r\n", codePage));
    // Must come before decoding: koi8-r maps to code page 1251, whose decoder would misread the
    // original bytes.
    const std::string bytes = ReencodeVariant(codePage, charset, html);
    Bstrlib::BString text;
    HtmlToText(text).Feed(platform::Utf16ToUtf8(DecodeText(codePage, bytes)));
    return text;
}

}  // namespace Parvel::Services::Messaging
