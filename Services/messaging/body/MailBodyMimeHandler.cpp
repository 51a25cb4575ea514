#include "body/MailBodyMimeHandler.h"

#include "AsciiText.h"
#include "body/CharsetConversion.h"
#include "body/HtmlToText.h"
#include "platform/DebugOutput.h"
#include "platform/Text.h"

namespace Parvel::Services::Messaging {

void MailBodyMimeHandler::OnHeaders(const MimePart& part) {
    if (part.parent != nullptr || receiver_ == nullptr) return;
    const MimeHeader* to = part.FindHeader("to");
    if (to == nullptr) return;
    // Mail often carries raw Latin-1 in its headers: each byte that is not UTF-8 becomes U+FFFD, so the address
    // around it stays, where a strict conversion would drop the whole receiver.
    const std::u16string receiver = platform::Utf8ToUtf16(std::string_view(to->value.c_str()));
    *receiver_ = Bstrlib::BString(receiver.data(), static_cast<std::int32_t>(receiver.size()));
}

void MailBodyMimeHandler::OnContentType(const MimePart& part) {
    const bool text = part.type == "text" && (part.subtype == "plain" || part.subtype == "html");
    if (chosen_ || !text) {
        kind_ = Kind::None;
        return;
    }
    chosen_ = true;
    kind_ = part.subtype == "plain" ? Kind::Plain : Kind::Html;
    const std::string* charset = part.FindContentTypeParameter("charset");
    if (charset == nullptr) {
        codePage_ = 0;
        return;
    }
    platform::OutputDebugString(platform::Format(u">>[MailMessage]MIME charset : %hs\r\n", charset->c_str()));
    charset_ = AsciiLowered(*charset);
    codePage_ = CharsetToCodePage(charset_);
}

void MailBodyMimeHandler::OnBodyData(const MimePart&, std::string_view bytes) {
    if (kind_ != Kind::None && body_ != nullptr) partBytes_ += bytes;
}

void MailBodyMimeHandler::OnPartEnd(const MimePart&) {
    if (kind_ != Kind::None && body_ != nullptr) {
        // Unlike an HTML body's, an unknown charset here reads as the device's ANSI code page.
        if (!platform::IsValidCodePage(codePage_)) codePage_ = 0;
        const std::u16string text = DecodeText(codePage_, ReencodeVariant(codePage_, charset_, partBytes_));
        if (kind_ == Kind::Plain) {
            *body_ = Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
        } else {
            HtmlToText(*body_).Feed(platform::Utf16ToUtf8(text));
        }
    }
    partBytes_.clear();
    kind_ = Kind::None;
}

}  // namespace Parvel::Services::Messaging
