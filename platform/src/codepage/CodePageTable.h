#pragma once
// The one table of code pages: number, the name glibc iconv knows it by, and the charset names that select it.

#include "platform/CodePage.h"

#include <string_view>

namespace platform::codepage {

struct CodePageRow {
    CodePage codePage;
    CodePage familyCodePage;
    const char* iconvName;
    std::string_view charsetNames;  // lower case, separated by spaces
};

// The row of a code page, or null. Code page 0 has no row.
const CodePageRow* FindCodePage(CodePage codePage);
// The row whose charset names hold the name (compared without case), or null.
const CodePageRow* FindCharset(std::string_view charsetName);

}  // namespace platform::codepage
