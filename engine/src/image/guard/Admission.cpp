#include "image/guard/Admission.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace ondrel::image {
namespace {

std::atomic<std::uint64_t> g_pixelBudget{kDefaultPixelBudget};

// What a picture may declare, and how it is to be decoded.
struct Limits {
    std::uint64_t pixels;        // the most pixels a picture (a GIF's screen, a frame) may declare
    std::uint64_t bytes;         // the most bytes its decoded pixels may take
    std::uint32_t shortSide = 0; // not 0: a JPEG is decoded reduced as far as its shorter side stays this long
};

Limits WholeLimits() { return {PixelBudget(), UINT64_MAX}; }

bool Within(PictureSize size, std::uint64_t bytesPerPixel, const Limits& limits) {
    return size.pixels() <= limits.pixels && size.pixels() <= limits.bytes / bytesPerPixel;
}

bool WithinBudget(PictureSize size) { return size.pixels() <= PixelBudget(); }

// The most bytes a pixel of a PNG takes once decoded: its samples, 8 or 16 bits each.
std::uint64_t PngBytesPerPixel(const PngHeader& header) {
    constexpr std::uint8_t kChannels[] = {1, 0, 3, 1, 4, 0, 4};  // by colour type; grey with alpha becomes RGBA
    const std::uint64_t channels = header.colourType < sizeof kChannels ? kChannels[header.colourType] : 4;
    return std::max<std::uint64_t>(channels, 1) * (header.bitDepth == 16 ? 2 : 1);
}

void Append(std::vector<std::uint8_t>& out, ByteView bytes) {
    out.insert(out.end(), bytes.data, bytes.data + bytes.size);
}

void AppendU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendU16(out, value & 0xFFFFu);
    AppendU16(out, value >> 16);
}

std::optional<Admission> AdmitPng(ByteView bytes, const Limits& limits) {
    const std::optional<PngHeader> header = ReadPngHeader(bytes);
    if (!header || !Within(header->size, PngBytesPerPixel(*header), limits)) {
        return std::nullopt;
    }
    // Samples are taken as stored: no format's gamma is applied (see docs/architecture.md).
    Finish finish;
    if (header->greyKey && header->bitDepth < 16) {
        const std::uint32_t maximum = (1u << header->bitDepth) - 1u;
        finish = GreyKeyLeft{static_cast<std::uint8_t>(*header->greyKey * 255u / maximum)};
    }
    return Admission(FIF_PNG, PNG_IGNOREGAMMA, bytes, header->size, finish);
}

// How far a JPEG is reduced: by the largest of 1, 2, 4 and 8 that leaves its shorter side at least `shortSide`.
std::uint32_t ReductionOf(PictureSize size, std::uint32_t shortSide) {
    std::uint32_t denominator = 1;
    while (denominator < 8 && shortSide > 0 && std::min(size.width, size.height) / (denominator * 2) >= shortSide) {
        denominator *= 2;
    }
    return denominator;
}

std::optional<Admission> AdmitJpeg(ByteView bytes, const Limits& limits) {
    const std::optional<JpegLayout> layout = ReadJpegLayout(bytes);
    if (!layout || !Within(layout->size, 3, limits) || (layout->progressive && !WithinBudget(layout->size))) {
        return std::nullopt;
    }
    // The decoder scales by 1/denominator, rounding sides up. FreeImage's size hint picks the largest
    // denominator that leaves the longer side at least the hint.
    const std::uint32_t denominator = ReductionOf(layout->size, limits.shortSide);
    const PictureSize decoded{(layout->size.width + denominator - 1) / denominator,
                              (layout->size.height + denominator - 1) / denominator};
    if (!WithinBudget(decoded)) {
        return std::nullopt;
    }
    const int flags = denominator == 1 ? 0 : static_cast<int>(std::max(layout->size.width, layout->size.height) /
                                                              denominator) << 16;
    std::optional<Admission> admission;
    if (layout->metadata.empty()) {
        admission.emplace(FIF_JPEG, flags, bytes, decoded);
        admission->SetFull(layout->size);
        return admission;
    }
    // The same file without its metadata segments (they all lie before the first scan, in file order).
    std::vector<std::uint8_t> copy;
    copy.reserve(bytes.size);
    const std::uint8_t* next = bytes.data;
    for (const ByteView segment : layout->metadata) {
        copy.insert(copy.end(), next, segment.data);
        next = segment.data + segment.size;
    }
    copy.insert(copy.end(), next, bytes.data + bytes.size);
    admission.emplace(FIF_JPEG, flags, std::move(copy), decoded);
    admission->SetFull(layout->size);
    return admission;
}

std::optional<Admission> AdmitGif(ByteView bytes, const Limits& limits) {
    // The frame is placed on a screen of 32-bit pixels.
    const std::optional<GifLayout> layout = ReadGifLayout(bytes);
    if (!layout || !Within(layout->screen, 4, limits) || !Within(layout->frame, 4, limits)) {
        return std::nullopt;
    }
    // A GIF of the first frame alone: FreeImage never walks the rest of the file.
    std::vector<std::uint8_t> copy;
    copy.reserve(layout->head.size + layout->control.size + layout->image.size + 1);
    Append(copy, layout->head);
    Append(copy, layout->control);
    Append(copy, layout->image);
    copy.push_back(0x3B);  // trailer
    return Admission(FIF_GIF, 0, std::move(copy), layout->frame,
                     ScreenLeft{layout->screen, layout->frameLeft, layout->frameTop});
}

// A mask is usable when it is one run of set bits.
bool Contiguous(std::uint32_t mask) {
    if (mask == 0) {
        return false;
    }
    while ((mask & 1u) == 0) {
        mask >>= 1;
    }
    return (mask & (mask + 1u)) == 0;
}

std::optional<Finish> BitFieldsFinish(const BmpHeader& header) {
    const BitFields& masks = *header.bitFields;
    const std::uint32_t used = header.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    const bool alpha = masks.alpha != 0;
    if (!Contiguous(masks.red) || !Contiguous(masks.green) || !Contiguous(masks.blue) ||
        (alpha && !Contiguous(masks.alpha)) || ((masks.red | masks.green | masks.blue | masks.alpha) & ~used) != 0 ||
        (masks.red & masks.green) != 0 || (masks.red & masks.blue) != 0 || (masks.green & masks.blue) != 0 ||
        ((masks.red | masks.green | masks.blue) & masks.alpha) != 0) {
        return std::nullopt;
    }
    // FreeImage applies the two usual 16-bit layouts itself; with 32 bits, or with alpha, it ignores the masks.
    const bool rgb565 = masks.red == 0xF800u && masks.green == 0x07E0u && masks.blue == 0x001Fu;
    const bool rgb555 = masks.red == 0x7C00u && masks.green == 0x03E0u && masks.blue == 0x001Fu;
    if (header.bitCount == 16 && !alpha && (rgb565 || rgb555)) {
        return Finish{};
    }
    return Finish{BitFieldsLeft{masks}};
}

// The picture as a file with a 40-byte info header (bit-field masks after it, then the palette and the pixels):
// FreeImage reads only the two headers whose reading the guard was built and tested against, whatever header
// the file has.
std::vector<std::uint8_t> WithInfoHeader(const BmpHeader& header) {
    constexpr std::uint32_t kFileHeaderBytes = 14;
    constexpr std::uint32_t kInfoHeaderBytes = 40;
    const std::uint32_t maskBytes = header.bitFields ? 12u : 0u;
    const auto pixelOffset = static_cast<std::uint32_t>(kFileHeaderBytes + kInfoHeaderBytes + maskBytes +
                                                        header.palette.size);
    std::vector<std::uint8_t> copy;
    copy.reserve(pixelOffset + header.pixels.size);
    copy.push_back('B');
    copy.push_back('M');
    AppendU32(copy, static_cast<std::uint32_t>(pixelOffset + header.pixels.size));
    AppendU32(copy, 0);  // reserved
    AppendU32(copy, pixelOffset);
    AppendU32(copy, kInfoHeaderBytes);
    AppendU32(copy, header.size.width);
    AppendU32(copy, header.topDown ? 0u - header.size.height : header.size.height);
    AppendU16(copy, 1);  // planes
    AppendU16(copy, header.bitCount);
    AppendU32(copy, header.compression);
    AppendU32(copy, static_cast<std::uint32_t>(header.pixels.size));
    AppendU32(copy, header.pixelsPerMetreX);
    AppendU32(copy, header.pixelsPerMetreY);
    AppendU32(copy, static_cast<std::uint32_t>(header.palette.size / 4));  // colours used
    AppendU32(copy, 0);                                                      // important colours
    if (header.bitFields) {
        AppendU32(copy, header.bitFields->red);
        AppendU32(copy, header.bitFields->green);
        AppendU32(copy, header.bitFields->blue);
    }
    Append(copy, header.palette);
    Append(copy, header.pixels);
    return copy;
}

std::optional<Admission> AdmitBmp(ByteView bytes, const Limits& limits) {
    const std::optional<BmpHeader> header = ReadBmpHeader(bytes);
    if (!header || !Within(header->size, 4, limits)) {
        return std::nullopt;
    }
    Finish finish;
    if (header->bitFields) {
        const std::optional<Finish> channels = BitFieldsFinish(*header);
        if (!channels) {
            return std::nullopt;
        }
        finish = *channels;
    } else if (header->rgbWithAlphaByte) {
        finish = AlphaByteLeft{};
    }
    constexpr std::uint32_t kCoreHeaderBytes = 12;
    constexpr std::uint32_t kInfoHeaderBytes = 40;
    if (header->headerBytes == kCoreHeaderBytes || header->headerBytes == kInfoHeaderBytes) {
        return Admission(FIF_BMP, 0, bytes, header->size, finish);
    }
    return Admission(FIF_BMP, 0, WithInfoHeader(*header), header->size, finish);
}

std::optional<Admission> AdmitIco(ByteView bytes, const Limits& limits) {
    const std::optional<IconImage> icon = ReadIcoChoice(bytes);
    if (!icon || !Within(icon->size, 4, limits)) {
        return std::nullopt;
    }
    if (icon->png) {
        return AdmitPng(icon->image, limits);
    }
    // An ICO of the chosen icon alone, its directory entry written from the image's own header.
    std::vector<std::uint8_t> copy;
    copy.reserve(22 + icon->image.size);
    AppendU16(copy, 0);  // reserved
    AppendU16(copy, 1);  // icon
    AppendU16(copy, 1);  // one entry
    copy.push_back(static_cast<std::uint8_t>(icon->size.width));   // 256 and above are written as 0
    copy.push_back(static_cast<std::uint8_t>(icon->size.height));
    copy.push_back(static_cast<std::uint8_t>(icon->bitCount < 8 ? 1u << icon->bitCount : 0u));
    copy.push_back(0);
    AppendU16(copy, 1);  // planes
    AppendU16(copy, icon->bitCount);
    AppendU32(copy, static_cast<std::uint32_t>(icon->image.size));
    AppendU32(copy, 22);
    Append(copy, icon->image);
    return Admission(FIF_ICO, 0, std::move(copy), icon->size, IconMaskLeft{icon->mask});
}

}  // namespace

std::uint64_t PixelBudget() { return g_pixelBudget.load(std::memory_order_relaxed); }

void SetPixelBudget(std::uint64_t pixels) { g_pixelBudget.store(pixels, std::memory_order_relaxed); }

FREE_IMAGE_FORMAT FormatOfSignature(ByteView bytes) {
    const auto startsWith = [bytes](std::initializer_list<std::uint8_t> signature) {
        return bytes.size >= signature.size() && std::memcmp(bytes.data, signature.begin(), signature.size()) == 0;
    };
    if (HasPngSignature(bytes)) {
        return FIF_PNG;
    }
    if (startsWith({0xFF, 0xD8, 0xFF})) {
        return FIF_JPEG;
    }
    if (startsWith({'G', 'I', 'F', '8'})) {
        return FIF_GIF;
    }
    if (startsWith({'B', 'M'})) {
        return FIF_BMP;
    }
    if (startsWith({0, 0, 1, 0})) {
        return FIF_ICO;
    }
    return FIF_UNKNOWN;
}

namespace {

std::optional<Admission> AdmitWithin(FREE_IMAGE_FORMAT format, ByteView bytes, const Limits& limits) {
    switch (format) {
    case FIF_PNG:
        return AdmitPng(bytes, limits);
    case FIF_JPEG:
        return AdmitJpeg(bytes, limits);
    case FIF_GIF:
        return AdmitGif(bytes, limits);
    case FIF_BMP:
        return AdmitBmp(bytes, limits);
    case FIF_ICO:
        return AdmitIco(bytes, limits);
    default:
        return std::nullopt;
    }
}

// A product that saturates instead of wrapping.
std::uint64_t Times(std::uint64_t value, std::uint64_t factor) {
    return value > UINT64_MAX / factor ? UINT64_MAX : value * factor;
}

}  // namespace

std::optional<Admission> Admit(FREE_IMAGE_FORMAT format, ByteView bytes) {
    return AdmitWithin(format, bytes, WholeLimits());
}

std::optional<Admission> AdmitReduced(FREE_IMAGE_FORMAT format, ByteView bytes, std::uint32_t shortSide) {
    const std::uint64_t budget = PixelBudget();
    return AdmitWithin(format, bytes,
                       {Times(budget, kReducedPixelFactor), Times(budget, kReducedByteFactor), shortSide});
}

}  // namespace ondrel::image
