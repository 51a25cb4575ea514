#include "AnimatedGif.h"

#include <cstring>
#include <optional>

namespace Parvel::Services::CameraAlbum {
namespace {

constexpr std::size_t kHeaderSize = 13;  // signature and logical screen descriptor
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImageDescriptor = 0x2C;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kGraphicControlBlockSize = 4;
constexpr std::uint8_t kColourTableFlag = 0x80;

// A forward-only reader that reports running out of data instead of reading past it.
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t size, std::size_t position)
        : data_(data), size_(size), position_(position) {}

    std::size_t position() const { return position_; }
    bool Byte(std::uint8_t& byte) {
        if (position_ >= size_) return false;
        byte = data_[position_++];
        return true;
    }
    bool Skip(std::size_t count) {
        if (count > size_ - position_) return false;
        position_ += count;
        return true;
    }
    // Skips data sub-blocks up to and including the zero-length one.
    bool SkipSubBlocks() {
        for (;;) {
            std::uint8_t length = 0;
            if (!Byte(length)) return false;
            if (length == 0) return true;
            if (!Skip(length)) return false;
        }
    }
    // Skips the colour table that a packed byte announces.
    bool SkipColourTable(std::uint8_t packed) {
        return (packed & kColourTableFlag) == 0 || Skip(std::size_t{3} << ((packed & 7) + 1));
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_;
};

}  // namespace

bool IsAnimatedGif(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < kHeaderSize || std::memcmp(data, "GIF8", 4) != 0 ||
        (data[4] != '7' && data[4] != '9') || data[5] != 'a') {
        return false;
    }
    Cursor cursor(data, size, kHeaderSize);
    if (!cursor.SkipColourTable(data[10])) return false;
    // The block-size byte of the last graphic control extension seen, if any.
    std::optional<std::uint8_t> controlBlockSize;
    int frames = 0;
    std::uint8_t block = 0;
    while (frames < 2 && cursor.Byte(block)) {
        if (block == kExtension) {
            std::uint8_t label = 0;
            if (!cursor.Byte(label)) break;
            if (label == kGraphicControlLabel) {
                std::uint8_t blockSize = 0;
                if (!cursor.Byte(blockSize)) break;
                controlBlockSize = blockSize;
                if (!cursor.Skip(blockSize) || !cursor.SkipSubBlocks()) break;
            } else if (!cursor.SkipSubBlocks()) {
                break;
            }
        } else if (block == kImageDescriptor) {
            if (controlBlockSize && *controlBlockSize != kGraphicControlBlockSize) break;
            std::uint8_t packed = 0;
            if (!cursor.Skip(8) || !cursor.Byte(packed) || !cursor.SkipColourTable(packed) || !cursor.Skip(1) ||
                !cursor.SkipSubBlocks()) {
                break;
            }
            ++frames;
        } else {
            break;  // the trailer (0x3B), or a block of no known kind
        }
    }
    return frames >= 2;
}

}  // namespace Parvel::Services::CameraAlbum
