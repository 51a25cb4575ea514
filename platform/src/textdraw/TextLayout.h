#pragma once
// Text laid out in lines for the DT_* format flags: prefixes, line breaks, word wrapping and ellipsis.

#include "FontData.h"

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::textdraw {

struct Unit {
    const Glyph* glyph;
    bool space;     // white space: not drawn at the end of a wrapped line
    bool mnemonic;  // underlined ("&x" without DT_NOPREFIX)
};

struct Line {
    std::size_t begin = 0;  // the units drawn: [begin, end)
    std::size_t end = 0;
    std::int64_t width = 0;  // pixels, the ellipsis included
    bool ellipsis = false;   // "..." follows the units
};

struct Layout {
    std::vector<Unit> units;
    std::vector<Line> lines;

    std::int64_t Widest() const;
};

// Lays text out in lines for format, wrapping (DT_WORDBREAK) at width. Call under FontLock().
Layout LayOut(FontData& font, std::u16string_view text, UINT format, std::int64_t width);

// Applies DT_END_ELLIPSIS and DT_WORD_ELLIPSIS for a box of width × height; drops the lines that an end
// ellipsis replaces. Call under FontLock().
void Trim(Layout& layout, FontData& font, UINT format, std::int64_t width, std::int64_t height);

}  // namespace platform::textdraw
