#pragma once
// Character sets of message bodies: from a charset name to a code page, and from a code page's bytes to text.

#include "platform/CodePage.h"

#include <optional>
#include <string>
#include <string_view>

namespace Parvel::Services::Messaging {

// "utf-8" gives 65001; another name the code page of its family (the multi-language object's answer); a name
// nobody knows 0. Compared without case.
platform::CodePage CharsetToCodePage(std::string_view name);

// Re-encodes text (up to its first zero byte) from one code page into another; nothing when the pair cannot be
// converted or the result is empty.
std::optional<std::string> ConvertCodePage(platform::CodePage from, platform::CodePage to, std::string_view text);

// Bytes of a charset that is a variant of its family code page (iso-2022-jp, euc-jp and csiso2022jp of 932,
// koi8-r, koi8-u and koi8-ru of 1251, under any of their names) re-encoded into the family's code page, so that
// the family decodes them; other bytes, and bytes that do not convert, come back as they are.
std::string ReencodeVariant(platform::CodePage codePage, std::string_view charset, std::string_view bytes);

// The bytes up to the first zero byte, decoded from the code page (0: the device's ANSI code page); empty when
// the code page cannot be decoded.
std::u16string DecodeText(platform::CodePage codePage, std::string_view bytes);

}  // namespace Parvel::Services::Messaging
