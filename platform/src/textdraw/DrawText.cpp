/*
 * Measures and draws text in a rectangle. Both entry points resolve the font, take the font lock
 * and lay the text out in lines; drawing also trims the lines, works out their position and paints
 * them glyph by glyph through a clip. Coordinates are kept in 64 bits until a span has been
 * clipped to the bitmap, so sums near the ends of LONG do not overflow.
 */
#include "PixelBlend.h"
#include "TextLayout.h"

#include "platform/TextDraw.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

using textdraw::Glyph;
using textdraw::Layout;
using textdraw::Line;

// Saturates, so that a huge extent ends at the limit of LONG instead of wrapping to the other
// sign.
LONG ToLong(std::int64_t value) {
    return static_cast<LONG>(
        std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Rounds down for negative values too, where plain division would round towards zero: 3 gives 1
// and -3 gives -2. Negative values arise when the text is larger than its rectangle.
std::int64_t FloorHalf(std::int64_t value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// The font to draw with: the given one, else the default font (kept alive by holder).
const Font* Resolve(const Font* font, std::shared_ptr<const Font>& holder) {
    // Must run before FontLock() is taken: GetDefaultFont locks that same mutex, which is not
    // recursive.
    if (font != nullptr) return font;
    holder = GetDefaultFont();
    return holder.get();
}

// A clip rectangle, [left, right) × [top, bottom), inside the bitmap.
struct Clip {
    std::int64_t left, top, right, bottom;
};

class Painter {
public:
    Painter(Bitmap& target, const Clip& clip, Color color) : target_(target), clip_(clip), color_(color) {}

    // Draws the part of the glyph inside the clip. The pen is on the baseline, and glyph.top
    // counts upwards from there while bitmap rows count downwards.
    void DrawGlyph(const Glyph& glyph, std::int64_t penX, std::int64_t baseline) {
        const std::int64_t x0 = penX + glyph.left;
        const std::int64_t y0 = baseline - glyph.top;
        const std::int64_t left = std::max(x0, clip_.left);
        const std::int64_t right = std::min(x0 + glyph.width, clip_.right);
        // A glyph without pixels, such as a space, also ends here.
        if (left >= right) return;
        const std::int64_t top = std::max(y0, clip_.top);
        const std::int64_t bottom = std::min(y0 + glyph.rows, clip_.bottom);
        for (std::int64_t y = top; y < bottom; ++y) {
            // Skips the clipped rows and columns. With penX 10, glyph.left -2 and a clip starting
            // at 10, x0 is 8 and each row is read from its third byte.
            const std::uint8_t* row = glyph.coverage.data() + (y - y0) * glyph.width + (left - x0);
            textdraw::BlendSpan(target_, static_cast<int>(left), static_cast<int>(y), row,
                                static_cast<int>(right - left), color_);
        }
    }

    // Fills [x, x + width) × [y, y + height).
    void Fill(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
        const std::int64_t left = std::max(x, clip_.left);
        const std::int64_t right = std::min(x + width, clip_.right);
        const std::int64_t top = std::max(y, clip_.top);
        const std::int64_t bottom = std::min(y + height, clip_.bottom);
        // Testing left < right here keeps a negative count from reaching BlendSpan when the bar
        // lies beside the clip.
        for (std::int64_t row = top; row < bottom && left < right; ++row) {
            textdraw::BlendSpan(target_, static_cast<int>(left), static_cast<int>(row), nullptr,
                                static_cast<int>(right - left), color_);
        }
    }

private:
    Bitmap& target_;
    Clip clip_;
    Color color_;
};

void DrawLine(Painter& painter, FontData& font, const Layout& layout, const Line& line, std::int64_t x,
              std::int64_t top) {
    const std::int64_t baseline = top + font.metrics.ascent;
    std::int64_t pen = x;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        const textdraw::Unit& unit = layout.units[i];
        painter.DrawGlyph(*unit.glyph, pen, baseline);
        if (unit.mnemonic) {
            // The mnemonic's underline spans the advance of its own character, not the glyph's
            // visible width.
            painter.Fill(pen, baseline + font.underline.offset, unit.glyph->advance, font.underline.thickness);
        }
        pen += unit.glyph->advance;
    }
    // The dots are not among the layout's units, so they are drawn here, from where the pen
    // stopped.
    if (line.ellipsis) {
        const Glyph& dot = font.GlyphFor(U'.');
        for (int i = 0; i < 3; ++i, pen += dot.advance) painter.DrawGlyph(dot, pen, baseline);
    }
    if (font.request.underline) {
        painter.Fill(x, baseline + font.underline.offset, line.width, font.underline.thickness);
    }
    if (font.request.strikeout) {
        painter.Fill(x, baseline + font.strikeout.offset, line.width, font.strikeout.thickness);
    }
}

}  // namespace

Rect MeasureText(const Font* font, std::u16string_view text, const Rect& rect, UINT format) {
    // Declared before the lock so that it is destroyed after it: if this is the last reference,
    // ~Font takes FontLock() itself and would otherwise block forever.
    std::shared_ptr<const Font> holder;
    font = Resolve(font, holder);
    Rect measured{rect.left, rect.top, rect.left, rect.top};
    if (font == nullptr || text.empty()) return measured;

    std::lock_guard<std::mutex> lock(textdraw::FontLock());
    FontData& data = FontInternals::Data(*font);
    // An inverted rectangle is laid out as one of width 0.
    const std::int64_t width = std::max<std::int64_t>(std::int64_t{rect.right} - rect.left, 0);
    const Layout layout = textdraw::LayOut(data, text, format, width);
    measured.right = ToLong(rect.left + layout.Widest());
    measured.bottom = ToLong(rect.top + static_cast<std::int64_t>(layout.lines.size()) * data.metrics.height);
    return measured;
}

int DrawText(Bitmap& target, const Font* font, std::u16string_view text, const Rect& rect, UINT format, Color color) {
    if ((format & DT_CALCRECT) != 0) {
        const Rect measured = MeasureText(font, text, rect, format);
        return ToLong(std::int64_t{measured.bottom} - measured.top);
    }
    const std::int64_t width = std::int64_t{rect.right} - rect.left;
    const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
    if (width < 1 || height < 1 || text.empty()) return 0;
    // As in MeasureText, the holder must outlive the lock below.
    std::shared_ptr<const Font> holder;
    font = Resolve(font, holder);
    if (font == nullptr) return 0;

    std::lock_guard<std::mutex> lock(textdraw::FontLock());
    FontData& data = FontInternals::Data(*font);
    Layout layout = textdraw::LayOut(data, text, format, width);
    textdraw::Trim(layout, data, format, width, height);

    const std::int64_t lineHeight = data.metrics.height;
    std::int64_t top = rect.top;
    const bool placed = (format & DT_SINGLELINE) != 0 && (format & (DT_VCENTER | DT_BOTTOM)) != 0;
    if (placed) {
        // DT_VCENTER wins when both flags are set. A line of 25 in a height of 20 starts at
        // FloorHalf(-5) = -3, above the rectangle.
        top = (format & DT_VCENTER) != 0 ? rect.top + FloorHalf(height - lineHeight) : rect.bottom - lineHeight;
    }

    Clip clip{0, 0, target.width(), target.height()};
    // DT_NOCLIP lifts the rectangle's limit but not the bitmap's, which BlendSpan relies on.
    if ((format & DT_NOCLIP) == 0) {
        clip = {std::max<std::int64_t>(clip.left, rect.left), std::max<std::int64_t>(clip.top, rect.top),
                std::min<std::int64_t>(clip.right, rect.right), std::min<std::int64_t>(clip.bottom, rect.bottom)};
    }
    Painter painter(target, clip, color);
    std::int64_t lineTop = top;
    for (const Line& line : layout.lines) {
        std::int64_t x = rect.left;
        if ((format & DT_CENTER) != 0) {
            // A line wider than the rectangle gets a negative offset and sticks out on both sides.
            x += FloorHalf(width - line.width);
        } else if ((format & DT_RIGHT) != 0) {
            x = rect.right - line.width;
        }
        DrawLine(painter, data, layout, line, x, lineTop);
        lineTop += lineHeight;
    }
    const std::int64_t textHeight = static_cast<std::int64_t>(layout.lines.size()) * lineHeight;
    // For a placed line the result runs from rect.top to the bottom of the text: a line of 20 at
    // the bottom of a height of 30 gives 10 + 20 = 30.
    return ToLong(placed ? top - rect.top + textHeight : textHeight);
}

}  // namespace platform
