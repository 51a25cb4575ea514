#pragma once
// What a Font holds: its faces at the font's size, its metrics, and the glyphs it rendered so far.

#include "FontFiles.h"

#include <ft2build.h>
#include FT_SIZES_H

#include "platform/Font.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
namespace textdraw {

// A rendered glyph: 8-bit coverage, rows top first, placed relative to the pen on the baseline.
struct Glyph {
    std::int64_t advance = 0;  // pixels to the next pen position
    int left = 0;              // first column, right of the pen
    int top = 0;               // first row, above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

struct SizeRelease {
    void operator()(FT_Size size) const { FT_Done_Size(size); }
};

// One face of the font: the primary face first, then the linked faces.
struct FaceSlot {
    std::shared_ptr<Face> face;
    std::unique_ptr<FT_SizeRec_, SizeRelease> size;  // released before the face
    bool embolden = false;
    bool oblique = false;
};

// A horizontal stroke below (positive) or above (negative) the baseline.
struct Stroke {
    std::int64_t offset = 0;  // from the baseline to the stroke's top row
    std::int64_t thickness = 1;
};

}  // namespace textdraw

// Used only under textdraw::FontLock(); destroyed by ~Font under it.
struct FontData {
    FontRequest request;
    std::u16string faceName;
    std::vector<std::u16string> linkedFaceNames;
    TextMetrics metrics;
    textdraw::Stroke underline;
    textdraw::Stroke strikeout;
    std::vector<textdraw::FaceSlot> slots;

    // The glyph that draws a character: from the first face that has it, else the primary face's missing
    // glyph. The reference stays valid as long as the font.
    const textdraw::Glyph& GlyphFor(char32_t character);

private:
    const textdraw::Glyph& Render(std::size_t slot, FT_UInt index);

    std::unordered_map<char32_t, const textdraw::Glyph*> byCharacter_;
    std::unordered_map<std::uint64_t, textdraw::Glyph> glyphs_;
};

struct FontInternals {
    static FontData& Data(const Font& font) { return *font.data_; }
};

}  // namespace platform
