/*
 * Replaces HTML character references in UTF-8 text without a second buffer. A fixed list of
 * references is turned once into a hash table of UTF-8 replacements, and the replacing function
 * then moves through the text with a read and a write position. Plain stretches are moved down,
 * known references are written as their character, and unknown ones are left as they stand.
 */
#include "body/CharacterEntities.h"

#include "platform/Text.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace Parvel::Services::Messaging {
namespace {

// Typographic and non-breaking spaces become plain spaces; "&image;", "&real;" and "&minus;" become I, R and -.
constexpr std::pair<std::string_view, char16_t> kEntities[] = {
    {"&#32;", 0x0020}, {"&#43;", 0x002B}, {"&#153;", 0x2122}, {"&#160;", 0x0020}, {"&#163;", 0x00A3},
    {"&#164;", 0x00A4}, {"&#165;", 0x00A5}, {"&#169;", 0x00A9}, {"&#174;", 0x00AE}, {"&#176;", 0x00B0},
    {"&#177;", 0x00B1}, {"&Aacute;", 0x00C1}, {"&aacute;", 0x00E1}, {"&acirc;", 0x00E2}, {"&Acirc;", 0x00C2},
    {"&acute;", 0x00B4}, {"&AElig;", 0x00C6}, {"&aelig;", 0x00E6}, {"&agrave;", 0x00E0}, {"&Agrave;", 0x00C0},
    {"&amp;", 0x0026}, {"&aring;", 0x00E5}, {"&Aring;", 0x00C5}, {"&atilde;", 0x00E3}, {"&Atilde;", 0x00C3},
    {"&Auml;", 0x00C4}, {"&auml;", 0x00E4}, {"&bdquo;", 0x201E}, {"&brvbar;", 0x00A6}, {"&bull;", 0x2022},
    {"&ccedil;", 0x00E7}, {"&Ccedil;", 0x00C7}, {"&cedil;", 0x00B8}, {"&cent;", 0x00A2}, {"&circ;", 0x02C6},
    {"&copy;", 0x00A9}, {"&curren;", 0x00A4}, {"&dagger;", 0x2020}, {"&Dagger;", 0x2021}, {"&deg;", 0x00B0},
    {"&divide;", 0x00F7}, {"&eacute;", 0x00E9}, {"&Eacute;", 0x00C9}, {"&Ecirc;", 0x00CA}, {"&ecirc;", 0x00EA},
    {"&Egrave;", 0x00C8}, {"&egrave;", 0x00E8}, {"&emsp;", 0x0020}, {"&ensp;", 0x0020}, {"&ETH;", 0x00D0},
    {"&eth;", 0x00F0}, {"&euml;", 0x00EB}, {"&Euml;", 0x00CB}, {"&euro;", 0x20AC}, {"&fnof;", 0x0192},
    {"&frac12;", 0x00BD}, {"&frac14;", 0x00BC}, {"&frac34;", 0x00BE}, {"&gt;", 0x003E}, {"&hellip;", 0x2026},
    {"&Iacute;", 0x00CD}, {"&iacute;", 0x00ED}, {"&Icirc;", 0x00CE}, {"&icirc;", 0x00EE}, {"&iexcl;", 0x00A1},
    {"&igrave;", 0x00EC}, {"&Igrave;", 0x00CC}, {"&image;", 0x0049}, {"&iquest;", 0x00BF}, {"&iuml;", 0x00EF},
    {"&Iuml;", 0x00CF}, {"&laquo;", 0x00AB}, {"&ldquo;", 0x201C}, {"&lsaquo;", 0x2039}, {"&lsquo;", 0x2018},
    {"&lt;", 0x003C}, {"&macr;", 0x00AF}, {"&mdash;", 0x2014}, {"&micro;", 0x00B5}, {"&middot;", 0x00B7},
    {"&minus;", 0x002D}, {"&nbsp;", 0x0020}, {"&ndash;", 0x2013}, {"&not;", 0x00AC}, {"&Ntilde;", 0x00D1},
    {"&ntilde;", 0x00F1}, {"&Oacute;", 0x00D3}, {"&oacute;", 0x00F3}, {"&Ocirc;", 0x00D4}, {"&ocirc;", 0x00F4},
    {"&OElig;", 0x0152}, {"&oelig;", 0x0153}, {"&Ograve;", 0x00D2}, {"&ograve;", 0x00F2}, {"&ordf;", 0x00AA},
    {"&ordm;", 0x00BA}, {"&Oslash;", 0x00D8}, {"&oslash;", 0x00F8}, {"&otilde;", 0x00F5}, {"&Otilde;", 0x00D5},
    {"&Ouml;", 0x00D6}, {"&ouml;", 0x00F6}, {"&para;", 0x00B6}, {"&permil;", 0x2030}, {"&plusmn;", 0x00B1},
    {"&pound;", 0x00A3}, {"&quot;", 0x0022}, {"&raquo;", 0x00BB}, {"&rdquo;", 0x201D}, {"&real;", 0x0052},
    {"&reg;", 0x00AE}, {"&rsaquo;", 0x203A}, {"&rsquo;", 0x2019}, {"&sbquo;", 0x201A}, {"&scaron;", 0x0161},
    {"&Scaron;", 0x0160}, {"&sect;", 0x00A7}, {"&shy;", 0x00AD}, {"&sup1;", 0x00B9}, {"&sup2;", 0x00B2},
    {"&sup3;", 0x00B3}, {"&szlig;", 0x00DF}, {"&thinsp;", 0x0020}, {"&thorn;", 0x00FE}, {"&THORN;", 0x00DE},
    {"&tilde;", 0x02DC}, {"&times;", 0x00D7}, {"&trade;", 0x2122}, {"&uacute;", 0x00FA}, {"&Uacute;", 0x00DA},
    {"&ucirc;", 0x00FB}, {"&Ucirc;", 0x00DB}, {"&ugrave;", 0x00F9}, {"&Ugrave;", 0x00D9}, {"&uml;", 0x00A8},
    {"&uuml;", 0x00FC}, {"&Uuml;", 0x00DC}, {"&yacute;", 0x00FD}, {"&Yacute;", 0x00DD}, {"&yen;", 0x00A5},
    {"&yuml;", 0x00FF}, {"&Yuml;", 0x0178},
};

// Limits how far the search for a semicolon looks, so a lone ampersand costs at most eight
// characters of lookahead. It must grow with the table: a longer reference would be cut before its
// semicolon and never match.
constexpr std::size_t kLongestEntity = 8;  // "&thinsp;"

// Built on the first call and shared by later ones; initialization of a local static is
// thread-safe. The keys are views of string literals, which live as long as the program, so they
// need no copies.
const std::unordered_map<std::string_view, std::string>& EntityTable() {
    static const std::unordered_map<std::string_view, std::string> table = [] {
        std::unordered_map<std::string_view, std::string> entities;
        for (const auto& [entity, character] : kEntities) {
            entities.emplace(entity, platform::Utf16ToUtf8(std::u16string_view(&character, 1)));
        }
        return entities;
    }();
    return table;
}

}  // namespace

void ReplaceCharacterEntities(std::string& text, std::size_t from) {
    // Every entity is longer than its character's UTF-8 form, so the text shrinks in place: the write position
    // never passes the read position.
    const auto& table = EntityTable();
    // Text before the first ampersand is left untouched, and text without one returns at once. A
    // start position past the end finds nothing either.
    std::size_t read = text.find('&', from);
    if (read == std::string::npos) return;
    std::size_t write = read;
    // Traced on "a&amp;lt;": both positions start at 1. The reference is replaced by "&", giving
    // write 2 and read 6; the remaining "lt;" is moved to position 2, write becomes 5, and the
    // text is cut to "a&lt;". The new ampersand lies behind the read position, so it does not
    // start another reference.
    while (read < text.size()) {
        const std::size_t ampersand = text.find('&', read);
        const std::size_t plain = (ampersand == std::string::npos ? text.size() : ampersand) - read;
        // Until the first replacement both positions are equal and nothing needs to move.
        // Afterwards the target lies before the source, the direction in which std::copy may
        // overlap.
        if (write != read) std::copy(text.begin() + read, text.begin() + read + plain, text.begin() + write);
        write += plain;
        read += plain;
        if (read == text.size()) break;
        const std::string_view candidate = std::string_view(text).substr(read, kLongestEntity);
        const std::size_t semicolon = candidate.find(';');
        // The key includes the ampersand and the semicolon, as the table's keys do. No semicolon
        // within the window means no match.
        const auto found = semicolon == std::string_view::npos ? table.end() : table.find(candidate.substr(0, semicolon + 1));
        if (found != table.end()) {
            write = static_cast<std::size_t>(
                std::copy(found->second.begin(), found->second.end(), text.begin() + write) - text.begin());
            read += semicolon + 1;
        } else {
            // Only the ampersand is passed over, so a reference that begins right after it is
            // still found: "&&lt;" gives "&<".
            text[write++] = '&';
            ++read;
        }
    }
    // Cuts off the leftover bytes between the write position and the old end.
    text.resize(write);
}

}  // namespace Parvel::Services::Messaging
