/*
 * Maps case and classifies single UTF-16 units, settling ASCII by range checks and asking ICU only
 * from 0x80 up. Surrogate halves are left unmapped and never count as spaces, since half a pair
 * names no character.
 */
#include "platform/Text.h"

#include "Utf16Units.h"

#include <unicode/uchar.h>

namespace platform {
namespace {

// ICU's simple mapping of one unit; a result outside 16 bits would keep the unit.
char16_t MapUnit(char16_t unit, UChar32 (*map)(UChar32)) {
    if (IsSurrogate(unit)) return unit;
    const UChar32 mapped = map(unit);
    return mapped >= 0 && mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

}  // namespace

char16_t ToLower(char16_t unit) {
    if (unit < 0x80) return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
    return MapUnit(unit, u_tolower);
}

char16_t ToUpper(char16_t unit) {
    if (unit < 0x80) return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
    return MapUnit(unit, u_toupper);
}

bool IsSpace(char16_t unit) {
    // Tab to carriage return is 0x09 to 0x0D, which takes in line feed, vertical tab and form
    // feed.
    if (unit < 0x80) return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
    return !IsSurrogate(unit) && u_charType(unit) == U_SPACE_SEPARATOR;
}

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace platform
