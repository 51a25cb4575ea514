/*
 * Finds the inked area of a drawn bitmap, compares or cuts out pixels, and prints a picture as
 * text. InkBox is the base: IsBlank relies on it, and its exclusive right and bottom edges are
 * what Crop subtracts to get a size.
 */
#include "Ink.h"

#include <algorithm>
#include <cstring>

using platform::Bitmap;
using platform::Rect;

Rect InkBox(const Bitmap& bitmap) {
    // Starts inside out, so the first inked pixel sets all four edges: a lone pixel at (3, 5)
    // gives {3, 5, 4, 6}. Ink makes right at least 1, so right == 0 means a blank bitmap.
    Rect box{bitmap.width(), bitmap.height(), 0, 0};
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.Pixel(x, y) == 0) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box.right == 0 ? Rect{} : box;
}

bool IsBlank(const Bitmap& bitmap) { return InkBox(bitmap) == Rect{}; }

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() && a.format() == b.format() &&
           std::equal(a.data(), a.data() + a.size(), b.data());
}

Bitmap Crop(const Bitmap& bitmap, const Rect& box) {
    Bitmap cropped(box.right - box.left, box.bottom - box.top, bitmap.format());
    for (int y = 0; y < cropped.height() && cropped.stride() > 0; ++y) {
        std::memcpy(cropped.data() + static_cast<std::size_t>(y) * cropped.stride(),
                    bitmap.data() + static_cast<std::size_t>(y + box.top) * bitmap.stride() +
                        static_cast<std::size_t>(box.left) * bitmap.bytesPerPixel(),
                    cropped.stride());
    }
    return cropped;
}

std::string Art(const Bitmap& bitmap) {
    static const char shades[] = " .:-=+*#";
    std::string art;
    for (int y = 0; y < bitmap.height(); ++y) {
        // Dividing 0..255 by 32 gives an index of 0..7 into the eight shades, so values below 32
        // print as a space.
        for (int x = 0; x < bitmap.width(); ++x) art += shades[(bitmap.Pixel(x, y) & 0xFF) / 32];
        art += '\n';
    }
    return art;
}
