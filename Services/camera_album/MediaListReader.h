#pragma once
// Reading the media list that the album indexer writes: UTF-16LE text, read in 16-bit units. The byte-order
// mark (0xFEFF) and CR are dropped wherever they stand and LF ends a line; a line holds at most 1023 units, and
// the rest of a longer one is read as the next line. An empty line (nothing but LF, CR and byte-order marks)
// or the end of the file ends the list.
//
// A line has up to four fields separated by ":" (runs of separators count as one, leading ones are skipped):
// path, a, b and text, read from the line's first 779 units only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Parvel::Services::CameraAlbum {

class MediaListReader {
public:
    // Fills the buffer with up to count bytes of the file; 0 at its end (or on a read failure).
    using ReadBytes = std::function<std::size_t(std::uint8_t* buffer, std::size_t count)>;

    static constexpr std::size_t kLongestLine = 1023;

    explicit MediaListReader(ReadBytes read);

    // The next line's units, without LF, CR and byte-order marks; empty at the end of the list.
    std::u16string NextLine();

private:
    // The next unit of the file, nullopt at its end.
    std::optional<char16_t> Peek();
    void Refill();

    ReadBytes read_;
    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    bool ended_ = false;
};

struct MediaListLine {
    std::u16string path;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::u16string text;
};

// The fields of a line; nullopt for a line without a path. Path and text are cut to 259 units; a and b read
// as decimal integers (leading blanks and a sign allowed, reading stops at the first other character, no
// digits give 0, values beyond 32 bits stop at the nearest end) and are 0 when missing.
std::optional<MediaListLine> ParseMediaListLine(std::u16string_view line);

}  // namespace Parvel::Services::CameraAlbum
