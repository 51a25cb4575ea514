#pragma once
// The one table of code pages: number, the name glibc iconv knows it by, and the charset names that select it.
// Charsets that mail names and the table lacks, but iconv knows, join it as this host's own rows when first met.

#include "platform/CodePage.h"

#include <string_view>

namespace platform::codepage {

struct CodePageRow {
    CodePage codePage;
    CodePage familyCodePage;
    const char* iconvName;
    std::string_view charsetNames;  // lower case, separated by spaces
};

// Host rows are numbered from here on, as they are met: no device code page is this large.
constexpr CodePage kFirstHostCodePage = 0x10000;
// At most this many host rows are kept (iconv knows about a thousand names; mail in the wild uses a few dozen).
constexpr std::size_t kMaxHostRows = 256;

// The row of a code page (a host row included), or null. Code page 0 has no row.
const CodePageRow* FindCodePage(CodePage codePage);
// The row whose charset names hold the name (compared without case), host rows included; or null.
const CodePageRow* FindCharset(std::string_view charsetName);
// Adds a host row for a charset name (lower case) that iconv opens under `iconvName`, or finds the one added
// before; null when the host rows are full. Any thread.
const CodePageRow* AddHostCharset(std::string_view charsetName, std::string_view iconvName);

}  // namespace platform::codepage
