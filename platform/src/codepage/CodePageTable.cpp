#include "CodePageTable.h"

#include "TableDecodings.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

namespace platform::codepage {
namespace {

// The Japanese variants belong to the Shift_JIS family and the KOI8 ones to Windows-1251's: callers re-encode
// them into the family's code page. Every other charset is its own family, so that decoding by the family never
// reads one ISO 8859 part as a neighbouring Windows code page. Each name decodes by the standard table of the
// charset it names; the device has no code page for ISO-8859-16 and KOI8-RU, whose numbers here are ours.
const CodePageRow kRows[] = {
    {65001, 65001, "UTF-8", "utf-8 utf8 unicode-1-1-utf-8"},
    {65000, 65000, "UTF-7", "utf-7 utf7 unicode-1-1-utf-7 csunicode11utf7"},
    {20127, 20127, "US-ASCII", "us-ascii ascii ansi_x3.4-1968"},
    {1250, 1250, "CP1250", "windows-1250 x-cp1250 cp1250"},
    {1251, 1251, "CP1251", "windows-1251 x-cp1251 cp1251"},
    {1252, 1252, "CP1252", "windows-1252 x-cp1252 cp1252"},
    {1253, 1253, "CP1253", "windows-1253 cp1253"},
    {1254, 1254, "CP1254", "windows-1254 cp1254"},
    {1255, 1255, "CP1255", "windows-1255 cp1255"},
    {1256, 1256, "CP1256", "windows-1256 cp1256"},
    {1257, 1257, "CP1257", "windows-1257 cp1257"},
    {1258, 1258, "CP1258", "windows-1258 cp1258"},
    {28591, 28591, "ISO-8859-1", "iso-8859-1 iso8859-1 iso_8859-1 latin1 l1"},
    {28592, 28592, "ISO-8859-2", "iso-8859-2 iso8859-2 iso_8859-2 latin2 l2"},
    {28593, 28593, "ISO-8859-3", "iso-8859-3 iso8859-3 iso_8859-3 latin3"},
    {28594, 28594, "ISO-8859-4", "iso-8859-4 iso8859-4 iso_8859-4 latin4"},
    {28595, 28595, "ISO-8859-5", "iso-8859-5 iso8859-5 iso_8859-5 cyrillic"},
    {28596, 28596, "ISO-8859-6", "iso-8859-6 iso8859-6 iso_8859-6 arabic"},
    {28597, 28597, "ISO-8859-7", "iso-8859-7 iso8859-7 iso_8859-7 greek"},
    {28598, 28598, "ISO-8859-8", "iso-8859-8 iso8859-8 iso_8859-8 iso-8859-8-i hebrew"},
    {28599, 28599, "ISO-8859-9", "iso-8859-9 iso8859-9 iso_8859-9 latin5"},
    {28603, 28603, "ISO-8859-13", "iso-8859-13 iso8859-13 iso_8859-13 latin7 l7"},
    {28605, 28605, "ISO-8859-15", "iso-8859-15 iso8859-15 iso_8859-15 latin-9 latin9"},
    {28606, 28606, "ISO-8859-16", "iso-8859-16 iso8859-16 iso_8859-16 latin10 l10"},
    {932, 932, "CP932", "shift_jis shift-jis sjis x-sjis ms_kanji csshiftjis windows-31j"},
    // glibc's ISO-2022-JP lacks the half-width katakana set both device variants read; -3 has it.
    {50220, 932, "ISO-2022-JP-3", "iso-2022-jp"},
    {50221, 932, "ISO-2022-JP-3", "csiso2022jp"},
    {51932, 932, "EUC-JP-MS", "euc-jp x-euc-jp cseucpkdfmtjapanese"},
    {936, 936, "CP936", "gb2312 gbk cp936 x-gbk csgb2312"},
    {54936, 54936, "GB18030", "gb18030"},
    {949, 949, "CP949", "ks_c_5601-1987 euc-kr korean ks_c_5601 csksc56011987"},
    {950, 950, "CP950", "big5 cn-big5 x-x-big5 csbig5"},
    {20866, 1251, "KOI8-R", "koi8-r koi8 cskoi8r"},
    {21866, 1251, "KOI8-U", "koi8-u"},
    {21867, 1251, "KOI8-RU", "koi8-ru"},
    {874, 874, "CP874", "windows-874 tis-620 iso-8859-11"},
};

bool EqualsCaseless(std::string_view a, std::string_view lowerB) {
    return a.size() == lowerB.size() &&
           std::equal(a.begin(), a.end(), lowerB.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
           });
}

bool HasName(std::string_view names, std::string_view name) {
    while (!names.empty()) {
        const std::size_t end = std::min(names.find(' '), names.size());
        if (EqualsCaseless(name, names.substr(0, end))) return true;
        names.remove_prefix(std::min(end + 1, names.size()));
    }
    return false;
}

template <class Predicate>
const CodePageRow* FindRow(Predicate matches) {
    const auto* found = std::find_if(std::begin(kRows), std::end(kRows), matches);
    return found == std::end(kRows) ? nullptr : found;
}

// A host row with the texts it points at. Rows are never removed, so pointers to them stay valid.
struct HostRow {
    HostRow(CodePage codePage, std::string_view iconvName)
        : iconv(iconvName), row{codePage, codePage, iconv.c_str(), iconv} {}
    HostRow(const HostRow&) = delete;
    HostRow& operator=(const HostRow&) = delete;

    const std::string iconv;  // also the row's one charset name: the names that lead to it are in MetCharsets
    const CodePageRow row;
};

// Rows by number from kFirstHostCodePage on, and the names, decodings and iconv names that lead to them. Nothing
// bounds them but the host: a name joins only when iconv opens it (as written or in a common spelling of it), and
// iconv knows a fixed set of names.
struct HostRows {
    std::mutex lock;
    std::deque<HostRow> rows;
    MetCharsets met;
};

HostRows& Hosted() {
    static HostRows* const hosted = new HostRows;  // never destroyed: callers may convert during exit
    return *hosted;
}

}  // namespace

TableRowRange TableRows() { return {std::begin(kRows), std::end(kRows)}; }

std::string LowerAscii(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

const CodePageRow* FindCodePage(CodePage codePage) {
    if (codePage >= kFirstHostCodePage) {
        HostRows& hosted = Hosted();
        const std::lock_guard<std::mutex> lock(hosted.lock);
        const CodePage index = codePage - kFirstHostCodePage;
        return index < hosted.rows.size() ? &hosted.rows[index].row : nullptr;
    }
    return FindRow([codePage](const CodePageRow& row) { return row.codePage == codePage; });
}

const CodePageRow* FindTableCharset(std::string_view charsetName) {
    return FindRow([charsetName](const CodePageRow& row) { return HasName(row.charsetNames, charsetName); });
}

const CodePageRow* FindMetCharset(std::string_view charsetName) {
    HostRows& hosted = Hosted();
    const std::lock_guard<std::mutex> lock(hosted.lock);
    const auto found = hosted.met.byName.find(std::string(charsetName));
    return found == hosted.met.byName.end() ? nullptr : found->second;
}

const CodePageRow* AddHostCharset(std::string_view charsetName, std::string_view iconvName,
                                  const std::optional<std::string>& decoding) {
    const CodePageRow* const tableRow = decoding ? FindTableRowDecodingAlike(*decoding) : nullptr;
    HostRows& hosted = Hosted();
    const std::lock_guard<std::mutex> lock(hosted.lock);
    const CodePageRow*& named = hosted.met.byName[std::string(charsetName)];
    if (named != nullptr) return named;
    if (tableRow != nullptr) return named = tableRow;
    const CodePageRow*& same = decoding ? hosted.met.byDecoding[*decoding]
                                        : hosted.met.byIconvName[std::string(iconvName)];
    if (same == nullptr) {
        const auto codePage = static_cast<CodePage>(kFirstHostCodePage + hosted.rows.size());
        same = &hosted.rows.emplace_back(codePage, iconvName).row;
    }
    return named = same;
}

void ExchangeMetCharsets(MetCharsets& other) {
    HostRows& hosted = Hosted();
    const std::lock_guard<std::mutex> lock(hosted.lock);
    std::swap(hosted.met, other);
}

}  // namespace platform::codepage
