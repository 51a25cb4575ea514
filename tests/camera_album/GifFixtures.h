#pragma once
// GIF files written byte by byte: a 1 x 1 screen with a two-colour global table and the given frames.

#include <cstdint>
#include <string>

namespace albumtest {

struct GifShape {
    int frames = 1;
    int controlBlockSize = 4;      // of each frame's graphic control extension
    bool withControl = true;       // a graphic control extension before each frame
    bool truncateLastFrame = false;  // the file ends inside the last frame's data
    bool comment = false;          // a comment extension before the first frame
};

inline std::string MakeGif(const GifShape& shape) {
    std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    if (shape.comment) gif += std::string("\x21\xFE\x03" "abc" "\x00", 7);
    for (int frame = 0; frame < shape.frames; ++frame) {
        if (shape.withControl) {
            gif += std::string("\x21\xF9", 2);
            gif += static_cast<char>(shape.controlBlockSize);
            gif += std::string(static_cast<std::size_t>(shape.controlBlockSize), '\0');
            gif += '\0';
        }
        gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        const std::string data("\x02\x02\x44\x01\x00", 5);
        gif += shape.truncateLastFrame && frame == shape.frames - 1 ? data.substr(0, 3) : data;
    }
    if (!shape.truncateLastFrame) gif += '\x3B';
    return gif;
}

}  // namespace albumtest
