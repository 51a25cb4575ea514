#include "TableDecodings.h"

#include "Iconv.h"
#include "SingleByteDecoding.h"

#include <map>

namespace platform::codepage {
namespace {

using Decodings = std::map<std::string, const CodePageRow*>;

// The decoding of each single-byte row of the table. Two rows decode alike only when they share an iconv name, and
// the table's single-byte rows do not, so each decoding leads to one row.
Decodings TableDecodings() {
    Decodings decodings;
    for (const CodePageRow& row : TableRows()) {
        Iconv decoder = Iconv::OpenKnown(kHostUtf16, row.iconvName);
        if (auto decoding = SingleByteDecoding(decoder)) decodings.emplace(std::move(*decoding), &row);
    }
    return decodings;
}

}  // namespace

const CodePageRow* FindTableRowDecodingAlike(const std::string& decoding) {
    // Never destroyed: callers may convert during exit. A throw leaves it to be taken on the next call.
    static const Decodings* const decodings = new Decodings(TableDecodings());
    const auto found = decodings->find(decoding);
    return found == decodings->end() ? nullptr : found->second;
}

}  // namespace platform::codepage
