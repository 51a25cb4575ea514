#pragma once
// The one table of code pages: number, the name glibc iconv knows it by, and the charset names that select it.
// Charsets that mail names and the table lacks, but iconv knows, join it as this host's own rows when first met.

#include "platform/CodePage.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::codepage {

struct CodePageRow {
    CodePage codePage;
    CodePage familyCodePage;
    const char* iconvName;
    std::string_view charsetNames;  // lower case, separated by spaces
};

// Host rows are numbered from here on, as they are met: no device code page is this large. A number stays its
// charset's for the life of the process.
constexpr CodePage kFirstHostCodePage = 0x10000;

// The name with ASCII letters in lower case (charset names are ASCII; no locale is asked).
std::string LowerAscii(std::string_view name);

// The row of a code page (a host row included), or null. Code page 0 has no row.
const CodePageRow* FindCodePage(CodePage codePage);
// The row whose charset names hold the name (compared without case), host rows included; or null.
const CodePageRow* FindCharset(std::string_view charsetName);
// The host row of a charset name (lower case) that iconv opens under `iconvName`: the one found before for the
// name, else the one whose `decoding` is the same (so the aliases of a single-byte charset share its number),
// else a new one. `decoding` describes the charset's whole decoding (SingleByteDecoding); without one the name is
// a charset of its own. Any thread.
const CodePageRow* AddHostCharset(std::string_view charsetName, std::string_view iconvName,
                                  const std::optional<std::string>& decoding);

}  // namespace platform::codepage
