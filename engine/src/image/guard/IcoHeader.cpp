#include "image/guard/Headers.h"

#include "image/BitmapRows.h"

namespace ondrel::image {
namespace {

constexpr std::uint32_t kDirectoryHeaderBytes = 6;
constexpr std::uint32_t kEntryBytes = 16;
constexpr std::uint32_t kBitmapHeaderBytes = 40;

// A bitmap image of an icon: an info header whose height counts the pixels and the mask, no compression, and
// a full palette (or none), pixels and mask inside the entry.
std::optional<IconImage> ReadBitmapImage(ByteView image) {
    ByteReader reader(image);
    const std::uint32_t headerBytes = reader.U32LE();
    const auto width = static_cast<std::int32_t>(reader.U32LE());
    const auto doubledHeight = static_cast<std::int32_t>(reader.U32LE());
    reader.Skip(2);  // planes
    const std::uint16_t bits = reader.U16LE();
    const std::uint32_t compression = reader.U32LE();
    reader.Skip(12);  // image size and resolution
    const std::uint32_t coloursUsed = reader.U32LE();
    if (!reader.ok() || headerBytes != kBitmapHeaderBytes || width <= 0 || doubledHeight <= 0 ||
        doubledHeight % 2 != 0 || compression != 0) {
        return std::nullopt;
    }
    if (!IsBitmapDepth(bits)) {
        return std::nullopt;
    }
    // The decoder reads a full palette whatever the header says, so anything else would shift the pixels.
    const std::uint32_t paletteColours = bits <= 8 ? 1u << bits : 0u;
    if (coloursUsed != 0 && coloursUsed != paletteColours) {
        return std::nullopt;
    }
    IconImage icon;
    icon.image = image;
    icon.size = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(doubledHeight / 2)};
    icon.bitCount = bits;
    const std::uint64_t pixelsOffset = kBitmapHeaderBytes + 4u * std::uint64_t{paletteColours};
    const std::uint64_t maskOffset = pixelsOffset + BitmapRowBytes(icon.size.width, bits) * icon.size.height;
    const std::uint64_t maskBytes = BitmapRowBytes(icon.size.width, 1) * icon.size.height;
    if (maskOffset + maskBytes > image.size) {
        return std::nullopt;
    }
    icon.mask = image.Slice(static_cast<std::size_t>(maskOffset), static_cast<std::size_t>(maskBytes));
    return icon;
}

std::optional<IconImage> ReadImage(ByteView image) {
    if (!HasPngSignature(image)) {
        return ReadBitmapImage(image);
    }
    const std::optional<PngHeader> png = ReadPngHeader(image);
    if (!png) {
        return std::nullopt;
    }
    IconImage icon;
    icon.image = image;
    icon.png = true;
    icon.size = png->size;
    return icon;
}

// Whether `candidate` is shown rather than `chosen`: larger, or as large and deeper (PNG deepest).
bool Preferred(const IconImage& candidate, const IconImage& chosen) {
    if (candidate.size.pixels() != chosen.size.pixels()) {
        return candidate.size.pixels() > chosen.size.pixels();
    }
    const auto depth = [](const IconImage& icon) { return icon.png ? 64u : unsigned{icon.bitCount}; };
    return depth(candidate) > depth(chosen);
}

}  // namespace

std::optional<IconImage> ReadIcoChoice(ByteView bytes) {
    ByteReader reader(bytes);
    const std::uint16_t reserved = reader.U16LE();
    const std::uint16_t type = reader.U16LE();
    const std::uint16_t count = reader.U16LE();
    const std::uint64_t directoryEnd = kDirectoryHeaderBytes + std::uint64_t{kEntryBytes} * count;
    if (!reader.ok() || reserved != 0 || type != 1 || count == 0 || directoryEnd > bytes.size) {
        return std::nullopt;
    }
    std::optional<IconImage> chosen;
    for (std::uint16_t i = 0; i < count; ++i) {
        reader.Skip(8);  // the directory's sides, colours and planes; the image's own header rules
        const std::uint32_t size = reader.U32LE();
        const std::uint32_t offset = reader.U32LE();
        if (!reader.ok() || offset < directoryEnd || !bytes.Contains(offset, size)) {
            return std::nullopt;
        }
        const std::optional<IconImage> icon = ReadImage(bytes.Slice(offset, size));
        if (!icon) {
            return std::nullopt;
        }
        if (!chosen || Preferred(*icon, *chosen)) {
            chosen = icon;
        }
    }
    return chosen;
}

}  // namespace ondrel::image
