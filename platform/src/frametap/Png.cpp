/*
 * Builds a whole PNG in memory and writes it in one go. The pixel rows are prefixed with filter
 * bytes, compressed with zlib and wrapped, like the header and the end marker, in chunks that
 * carry their own length and checksum.
 */
#include "Png.h"

#include <zlib.h>

#include <fstream>
#include <string>

namespace platform::frame_tap {
namespace {

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void Chunk(std::string& out, const char type[4], const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data: the empty IEND
    // has length 0 but still a checksum over its four letters.
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& topDownRgba) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || topDownRgba.size() != stride * static_cast<std::size_t>(height)) return false;
    // Each row starts with its filter type (0: none).
    std::string raw;
    // One extra byte a row: a 2 by 3 picture has a stride of 8 and gives 27 bytes.
    raw.reserve((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(topDownRgba.data()) + stride * static_cast<std::size_t>(y), stride);
    }
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(compressedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    // compress2 has replaced the upper bound with the real size; the unused tail must not reach
    // the chunk.
    compressed.resize(compressedSize);

    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filtering, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", compressed);
    Chunk(png, "IEND", {});

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Flushing first brings out write errors that buffering would hide from the result.
    return static_cast<bool>(out.flush());
}

}  // namespace platform::frame_tap
