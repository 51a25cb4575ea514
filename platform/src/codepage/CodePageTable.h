#pragma once
// The one table of code pages: number, the name glibc iconv knows it by, and the charset names that select it.
// Charsets that mail names and the table lacks, but iconv knows, join it as this host's own rows when first met.

#include "platform/CodePage.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

// The rows of the fixed table (no host row).
struct TableRowRange {
    const CodePageRow* first;
    const CodePageRow* last;
    const CodePageRow* begin() const { return first; }
    const CodePageRow* end() const { return last; }
};
TableRowRange TableRows();

// The row of a code page (a host row included), or null. Code page 0 has no row.
const CodePageRow* FindCodePage(CodePage codePage);
// The fixed table's row whose charset names hold the name (compared without case), or null.
const CodePageRow* FindTableCharset(std::string_view charsetName);
// The row AddHostCharset gave a charset name (lower case) before, or null.
const CodePageRow* FindMetCharset(std::string_view charsetName);
// The row of a charset name (lower case) that iconv opens under `iconvName`, kept for the name: the fixed table's
// row that decodes alike, else the host row that decodes alike, else the host row of the same iconv name, else a
// new host row. `decoding` describes the charset's whole decoding (SingleByteDecoding); without one, only the
// iconv name tells the charset. So a name's row never depends on which names came before it. Throws as
// Iconv::OpenKnown when a converter of the fixed table does not open. Any thread.
const CodePageRow* AddHostCharset(std::string_view charsetName, std::string_view iconvName,
                                  const std::optional<std::string>& decoding);

// Which names, decodings and iconv names lead to which host row.
struct MetCharsets {
    std::unordered_map<std::string, const CodePageRow*> byName;
    std::unordered_map<std::string, const CodePageRow*> byDecoding;
    std::unordered_map<std::string, const CodePageRow*> byIconvName;
};
// Exchanges the charsets met so far with `other`. Rows are never removed, so every number given stays a code page.
void ExchangeMetCharsets(MetCharsets& other);

}  // namespace platform::codepage
