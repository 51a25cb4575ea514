/*
 * Turns a freshly decoded FreeImage bitmap into the picture to show by running the one step that
 * the Finish value selects. FinishPicture dispatches on that value and hands the bitmap over to
 * the chosen step, which gives back the same bitmap, a new one, or null when an allocation, a
 * conversion or a check fails. The icon step relies on the alpha byte step when its mask hides
 * nothing, and the pixel loops go through FreeImage's scan lines, which count from the bottom row.
 */
#include "image/guard/Finishing.h"

#include "image/BitmapRows.h"

#include <algorithm>
#include <cstring>

namespace ondrel::image {
namespace {

using BitmapPtr = Image::BitmapPtr;

// Both tests are needed: FreeImage types such as FIT_FLOAT also have 32 bits per pixel but hold no
// colour bytes.
bool IsPlain(FIBITMAP* bitmap, unsigned bits) {
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP && FreeImage_GetBPP(bitmap) == bits;
}

// Whether some pixel of a 32-bit bitmap has a non-zero alpha byte.
bool AnyAlpha(FIBITMAP* bitmap) {
    // The stride of 4 bytes per pixel holds only for 32-bit bitmaps, so callers test
    // IsPlain(bitmap, 32) first.
    const unsigned width = FreeImage_GetWidth(bitmap);
    for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x) {
            if (row[4 * x + FI_RGBA_ALPHA] != 0) {
                return true;
            }
        }
    }
    return false;
}

BitmapPtr FinishGreyKey(BitmapPtr bitmap, GreyKeyLeft key) {
    // FreeImage widens such pictures to 8-bit grey palettes but marks the wrong entry transparent.
    if (!IsPlain(bitmap.get(), 8) || FreeImage_GetPalette(bitmap.get()) == nullptr) {
        return bitmap;
    }
    const RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    BYTE table[256];
    for (unsigned i = 0; i < 256; ++i) {
        const RGBQUAD& colour = palette[i];
        // Every entry with the key's grey turns transparent, duplicates included: for level 85
        // each (85, 85, 85) entry gets 0 and the others 255.
        const bool keyed = colour.rgbRed == key.level && colour.rgbGreen == key.level && colour.rgbBlue == key.level;
        table[i] = keyed ? 0 : 255;
    }
    FreeImage_SetTransparencyTable(bitmap.get(), table, 256);
    return bitmap;
}

// One channel of a bit-field word, widened or narrowed to 8 bits.
class Channel {
public:
    // Finds the lowest set bit and the run of ones above it: 0x07E0 gives shift 5 and 6 bits. The
    // mask must not be 0, since only a set bit ends the first loop.
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        while (((mask >> shift_) & 1u) == 0) {
            ++shift_;
        }
        // The bound of 32 comes first because shifting a 32-bit value by 32 is undefined;
        // 0xFF000000 reaches it after 8 bits.
        while (shift_ + bits_ < 32 && ((mask >> (shift_ + bits_)) & 1u) != 0) {
            ++bits_;
        }
    }
    BYTE operator()(std::uint32_t word) const {
        const std::uint32_t value = (word & mask_) >> shift_;
        if (bits_ >= 8) {
            // Wide channels keep their top 8 bits, so a 10-bit 1023 becomes 255.
            return static_cast<BYTE>(value >> (bits_ - 8));
        }
        // Scaling by the channel's maximum maps full intensity to exactly 255: in 5 bits, 31 gives
        // 255 and 16 gives 131. A plain left shift would stop at 248.
        return static_cast<BYTE>(value * 255u / ((1u << bits_) - 1u));
    }

private:
    std::uint32_t mask_;
    unsigned shift_ = 0;
    unsigned bits_ = 0;
};

// The word at pixel x of a row of 2- or 4-byte little-endian words.
std::uint32_t WordAt(const BYTE* row, unsigned x, unsigned wordBytes) {
    const BYTE* bytes = row + static_cast<std::size_t>(x) * wordBytes;
    std::uint32_t word = 0;
    for (unsigned i = 0; i < wordBytes; ++i) {
        // Building the word byte by byte makes the result independent of the host's byte order: E0
        // 07 reads as 0x07E0.
        word |= std::uint32_t{bytes[i]} << (8 * i);
    }
    return word;
}

// Whether the alpha mask gives some pixel a non-zero alpha.
bool AnyAlphaBits(FIBITMAP* words, std::uint32_t alphaMask, unsigned wordBytes) {
    const unsigned width = FreeImage_GetWidth(words);
    for (unsigned y = 0; y < FreeImage_GetHeight(words); ++y) {
        const BYTE* row = FreeImage_GetScanLine(words, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x) {
            if ((WordAt(row, x, wordBytes) & alphaMask) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Reads the bitmap as raw 16- or 32-bit words and unpacks them through the masks into a new 24-bit
// bitmap, or a 32-bit one when the alpha channel is in use.
BitmapPtr FinishBitFields(BitmapPtr bitmap, const BitFieldsLeft& fields) {
    FIBITMAP* words = bitmap.get();
    const unsigned bits = FreeImage_GetBPP(words);
    if (FreeImage_GetImageType(words) != FIT_BITMAP || (bits != 16 && bits != 32)) {
        return nullptr;
    }
    const unsigned wordBytes = bits / 8;
    // An alpha mask under which every pixel is 0 counts as no alpha; honouring it would make the
    // whole picture invisible.
    const bool alpha = fields.masks.alpha != 0 && AnyAlphaBits(words, fields.masks.alpha, wordBytes);
    const unsigned width = FreeImage_GetWidth(words);
    const unsigned height = FreeImage_GetHeight(words);
    const unsigned pixelBytes = alpha ? 4 : 3;
    BitmapPtr pixels(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 8 * pixelBytes));
    if (!pixels) {
        return nullptr;
    }
    const Channel red(fields.masks.red);
    const Channel green(fields.masks.green);
    const Channel blue(fields.masks.blue);
    // Without alpha this channel is never applied, but its constructor still needs a non-zero
    // mask.
    const Channel opacity(alpha ? fields.masks.alpha : 0xFFu);
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* source = FreeImage_GetScanLine(words, static_cast<int>(y));
        BYTE* target = FreeImage_GetScanLine(pixels.get(), static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, target += pixelBytes) {
            const std::uint32_t word = WordAt(source, x, wordBytes);
            target[FI_RGBA_RED] = red(word);
            target[FI_RGBA_GREEN] = green(word);
            target[FI_RGBA_BLUE] = blue(word);
            if (alpha) {
                target[FI_RGBA_ALPHA] = opacity(word);
            }
        }
    }
    return pixels;
}

// Bitmaps that are not plain 32-bit, or that carry some alpha, pass through unchanged.
BitmapPtr FinishAlphaByte(BitmapPtr bitmap) {
    if (!IsPlain(bitmap.get(), 32) || AnyAlpha(bitmap.get())) {
        return bitmap;
    }
    // Writers that fill the fourth byte with 0 mean "no alpha": the picture is opaque.
    return BitmapPtr(FreeImage_ConvertTo24Bits(bitmap.get()));
}

bool MaskHidesAny(ByteView mask) {
    return std::any_of(mask.data, mask.data + mask.size, [](std::uint8_t byte) { return byte != 0; });
}

// Alpha in the pixels takes precedence over the mask, and a mask of zeros leaves only the alpha
// byte to settle. Otherwise the mask alone decides each pixel's alpha.
BitmapPtr FinishIconMask(BitmapPtr bitmap, const IconMaskLeft& icon) {
    const bool ownAlpha = IsPlain(bitmap.get(), 32) && AnyAlpha(bitmap.get());
    if (ownAlpha) {
        return bitmap;
    }
    if (!MaskHidesAny(icon.mask)) {
        return FinishAlphaByte(std::move(bitmap));
    }
    BitmapPtr masked(FreeImage_ConvertTo32Bits(bitmap.get()));
    if (!masked) {
        return nullptr;
    }
    const unsigned width = FreeImage_GetWidth(masked.get());
    const unsigned height = FreeImage_GetHeight(masked.get());
    const auto maskRowBytes = static_cast<std::size_t>(BitmapRowBytes(width, 1));
    // The mask was measured from the icon's header, so a decoded picture of other sides would read
    // it out of step. A 48 x 48 icon needs 8 bytes per row, 384 in all.
    if (maskRowBytes * height != icon.mask.size) {
        return nullptr;
    }
    // Mask rows run bottom to top like FreeImage's scan lines; a set bit hides its pixel.
    for (unsigned y = 0; y < height; ++y) {
        const std::uint8_t* maskRow = icon.mask.data + maskRowBytes * y;
        BYTE* row = FreeImage_GetScanLine(masked.get(), static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x) {
            // The leftmost pixel is the top bit of its byte: x = 10 tests 0x20 in byte 1.
            const bool hidden = (maskRow[x / 8] & (0x80u >> (x % 8))) != 0;
            row[4 * x + FI_RGBA_ALPHA] = hidden ? 0 : 255;
        }
    }
    return masked;
}

BitmapPtr FinishScreen(BitmapPtr frame, const ScreenLeft& place) {
    const unsigned frameWidth = FreeImage_GetWidth(frame.get());
    const unsigned frameHeight = FreeImage_GetHeight(frame.get());
    if (place.left == 0 && place.top == 0 && frameWidth == place.screen.width && frameHeight == place.screen.height) {
        return frame;
    }
    // Both bitmaps have 32 bits per pixel, so rows can be copied as bytes whatever depth the frame
    // had.
    const BitmapPtr colours(FreeImage_ConvertTo32Bits(frame.get()));
    BitmapPtr screen(
        FreeImage_Allocate(static_cast<int>(place.screen.width), static_cast<int>(place.screen.height), 32));
    if (!colours || !screen) {
        return nullptr;
    }
    // The screen starts transparent; the part of the frame that lies on it is copied, the rest dropped.
    const unsigned pitch = FreeImage_GetPitch(screen.get());
    for (unsigned y = 0; y < place.screen.height; ++y) {
        std::memset(FreeImage_GetScanLine(screen.get(), static_cast<int>(y)), 0, pitch);
    }
    // Testing left first keeps the unsigned subtraction from wrapping. A frame 50 wide at left 80
    // on a screen of 100 shows 20 columns.
    const std::uint64_t visibleWidth =
        place.left < place.screen.width ? std::min<std::uint64_t>(frameWidth, place.screen.width - place.left) : 0;
    // Rows counted from the top of the frame and of the screen.
    for (std::uint64_t row = 0; visibleWidth > 0 && row < frameHeight && place.top + row < place.screen.height;
         ++row) {
        const BYTE* source = FreeImage_GetScanLine(colours.get(), static_cast<int>(frameHeight - 1 - row));
        BYTE* target =
            FreeImage_GetScanLine(screen.get(), static_cast<int>(place.screen.height - 1 - (place.top + row)));
        std::memcpy(target + 4u * place.left, source, 4u * visibleWidth);
    }
    return screen;
}

}  // namespace

Image::BitmapPtr FinishPicture(Image::BitmapPtr decoded, const Finish& finish) {
    struct Step {
        // A reference, so that the const call operators can still move the bitmap out; one visit
        // runs one overload, so it is moved once.
        BitmapPtr& bitmap;
        BitmapPtr operator()(NothingLeft) const { return std::move(bitmap); }
        BitmapPtr operator()(GreyKeyLeft key) const { return FinishGreyKey(std::move(bitmap), key); }
        BitmapPtr operator()(const BitFieldsLeft& fields) const { return FinishBitFields(std::move(bitmap), fields); }
        BitmapPtr operator()(AlphaByteLeft) const { return FinishAlphaByte(std::move(bitmap)); }
        BitmapPtr operator()(const IconMaskLeft& icon) const { return FinishIconMask(std::move(bitmap), icon); }
        BitmapPtr operator()(const ScreenLeft& place) const { return FinishScreen(std::move(bitmap), place); }
    };
    // Each kind of Finish needs an overload in Step, or this call does not compile.
    return std::visit(Step{decoded}, finish);
}

}  // namespace ondrel::image
