#pragma once
// Text drawing into bitmaps: measuring, line breaking, ellipsis, alignment and clipping, driven by the
// platform's DT_* format flags, with the fonts of Font.h rasterised by FreeType (antialiased).
//
// How the flags act:
//   DT_LEFT / DT_CENTER / DT_RIGHT   each line is placed at the left edge, centred (rounded toward the left)
//                                    or at the right edge of the rectangle.
//   DT_TOP / DT_VCENTER / DT_BOTTOM  only with DT_SINGLELINE: the line at the top, centred or at the bottom.
//                                    Several lines always start at the top.
//   DT_SINGLELINE                    one line: line breaks (CR, LF, CR LF) are dropped, DT_WORDBREAK is ignored.
//   DT_WORDBREAK                     lines break where a word would pass the right edge, at the line-break
//                                    opportunities of Unicode (between words, after hyphens, between CJK
//                                    characters); the spaces at a break are not drawn. A word wider than the
//                                    rectangle is not split: it is clipped (or trimmed, below).
//   (neither)                        lines break at line breaks only.
//   DT_NOCLIP                        drawing is clipped to the bitmap only, not to the rectangle.
//   DT_NOPREFIX                      without it "&x" draws x underlined, "&&" draws "&", a last lone '&' nothing.
//   DT_END_ELLIPSIS                  when the end of the text does not fit: a last line wider than the
//                                    rectangle, or lines below its bottom, the last line drawn (the last that
//                                    fits whole, else the first) is cut and "..." added; lines below it are
//                                    not drawn. Other lines that are too wide are clipped.
//   DT_WORD_ELLIPSIS                 every line wider than the rectangle is cut and "..." added.
//   DT_CALCRECT                      measures only (MeasureText): ellipsis flags do not apply.
//   Cuts fall between characters, trailing spaces go before the "...", and when not even "..." fits it is
//   drawn alone, clipped. Other flags (tabs, external leading, path ellipsis, edit-control and right-to-left
//   reading) are accepted and have no effect. Text is drawn transparently over what the bitmap holds.

#include "platform/Font.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_TABSTOP = 0x80;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_EXTERNALLEADING = 0x200;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_INTERNAL = 0x1000;
constexpr UINT DT_EDITCONTROL = 0x2000;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_MODIFYSTRING = 0x10000;
constexpr UINT DT_RTLREADING = 0x20000;
constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

// A rectangle in pixels: left and top inside, right and bottom just outside.
struct Rect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

enum class PixelFormat {
    Gray8,   // one byte: grey level; text takes the colour's luma (BT.601)
    Rgb565,  // one 16-bit unit in host order: red in bits 11-15, green 5-10, blue 0-4
    Bgra32,  // four bytes B, G, R, A; text adds its coverage to A (A := A + (255 - A) × coverage)
};

// Pixels of one format, rows top first and packed without padding (stride = width × bytes per pixel).
class Bitmap {
public:
    // Every byte 0 (black, transparent). Throws std::invalid_argument for a negative side and
    // std::bad_alloc when the pixels do not fit in memory. A side of 0 gives an empty bitmap.
    Bitmap(int width, int height, PixelFormat format);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    std::size_t bytesPerPixel() const;
    std::size_t stride() const { return static_cast<std::size_t>(width_) * bytesPerPixel(); }

    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t size() const { return pixels_.size(); }

    // The pixel at (x, y) as a number (the 16-bit unit, or B | G << 8 | R << 16 | A << 24); 0 outside.
    std::uint32_t Pixel(int x, int y) const;

private:
    int width_;
    int height_;
    PixelFormat format_;
    std::vector<std::uint8_t> pixels_;
};

// The rectangle DT_CALCRECT gives: left and top kept, right at left + the widest line, bottom at top + the
// height of all lines (0 for empty text). With DT_WORDBREAK lines break at the rectangle's width (none when
// right <= left: every word on a line of its own). A null font means GetDefaultFont(); without any font the
// rectangle keeps its left and top and is empty.
Rect MeasureText(const Font* font, std::u16string_view text, const Rect& rect, UINT format);

// Draws text in color into the rectangle of the bitmap. Returns the height of the text drawn: with
// DT_VCENTER or DT_BOTTOM the distance from the rectangle's top to the bottom of the text. A rectangle under
// 1 pixel wide or high, empty text or no font draws nothing and returns 0. With DT_CALCRECT nothing is drawn
// and the height MeasureText gives is returned. A null font means GetDefaultFont().
int DrawText(Bitmap& target, const Font* font, std::u16string_view text, const Rect& rect, UINT format, Color color);

}  // namespace platform
