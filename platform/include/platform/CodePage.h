#pragma once
// Code pages: the device's narrow character sets by number, converted through glibc iconv. Stands in for the
// platform's MultiByteToWideChar, WideCharToMultiByte and IsValidCodePage, and for the multi-language object's
// charset look-up and code-page conversion.
//
// The code pages known are 65001 (UTF-8), 65000 (UTF-7), 20127, 1250-1258, 28591-28599, 28603, 28605, 28606
// (ISO-8859-16), 932, 50220, 50221, 51932, 936, 54936, 949, 950, 20866, 21866, 21867 (KOI8-RU) and 874. Code page
// 0 (the device's ANSI code page) is not valid, but decodes and encodes as Windows-1252, like all narrow text of
// the system. Charsets that iconv knows and this list lacks ("ibm866", "macintosh", "iso-8859-14", ...) get
// numbers of this host's own, from 65536 on, when GetCharsetInfo first meets their names, and keep them for the
// life of the process; there are as many as the host has charsets. A name's number does not depend on the names
// met before it. The names of one single-byte charset share its number, as they decode each of the 256 bytes
// alike: the table's number for one of its charsets ("cp819" is 28591, "ms-ansi" 1252), else one of the host's
// ("ibm866", "cp866", "866"). A multi-byte charset iconv knows under several names takes a number for each, as no
// short probe tells that two of them decode all text alike; an "x-" name iconv does not know shares the number
// of the name without it.
//
// Conversion descriptors are opened per call. A code page is valid when it is known, whatever the host's state:
// a converter that does not open for a known code page makes the call throw, std::bad_alloc for lack of memory,
// std::system_error for anything else (glibc reports a module it failed to load as an unknown encoding), so a
// text is never decoded as another charset because the host was short of something.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using CodePage = std::uint32_t;

constexpr CodePage CP_ACP = 0;
constexpr CodePage CP_UTF8 = 65001;

// True when the code page is known (the table, or a charset GetCharsetInfo added).
bool IsValidCodePage(CodePage codePage);

// Decodes narrow text. Bytes that are not text in the code page each become U+FFFD, as the device does without
// its strict flag; no value only for a code page that is neither valid nor 0.
std::optional<std::u16string> MultiByteToWideChar(CodePage codePage, std::string_view bytes);

// Encodes 16-bit text. A character without a form in the code page becomes '?'; no value only for a code page
// that is neither valid nor 0.
std::optional<std::string> WideCharToMultiByte(CodePage codePage, std::u16string_view text);

// ---- The multi-language object ------------------------------------------------------------------------------

struct CharsetInfo {
    // The code page whose text the charset's variants share (Shift_JIS for the Japanese encodings, Windows-1251
    // for the KOI8 ones, the charset's own code page otherwise).
    CodePage familyCodePage;
    // The code page that decodes the charset itself.
    CodePage codePage;
};

// The charset of a name as MIME and HTML write it ("koi8-r", "Shift_JIS"), compared without case. A name the
// table lacks is asked of iconv as written, then without an "x-" prefix and with underscores as hyphens; a
// charset iconv decodes and that reads ASCII as ASCII becomes a code page of this host's own. No value for a
// name nobody knows.
std::optional<CharsetInfo> GetCharsetInfo(std::string_view charsetName);

// True when text can be converted between the two code pages (both valid).
bool IsConvertible(CodePage from, CodePage to);

// Converts narrow text between code pages (undecodable bytes and unencodable characters as above); no value when
// the pair is not convertible.
std::optional<std::string> ConvertString(CodePage from, CodePage to, std::string_view bytes);

}  // namespace platform
