/*
 * Builds whole JPEG and PNG files as byte vectors, without an image library. For a JPEG the
 * headers are appended to the output, then each 16 x 16 block's levels become differences from the
 * block before, which PutDifference codes and BitWriter packs onto the end of the same vector. For
 * a PNG the rows come from a callback, pass through one deflate stream and are framed as length,
 * type, data and checksum by PutChunk; the two-colour PNG is a callback over that general writer.
 * The JPEG's header tables and the codes used in its scan are written separately and have to
 * agree.
 */
#include "kit/GeneratedPhotos.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testkit {
namespace {

// ---- JPEG ------------------------------------------------------------------------------------------------------

// Writes the entropy-coded scan: bits from the top, a zero byte stuffed after every 0xFF, ones to pad.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Takes the low `count` bits, highest first; a count of 0 writes nothing.
    void Put(std::uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            current_ = static_cast<std::uint8_t>(current_ << 1 | ((bits >> i) & 1u));
            if (++filled_ == 8) Flush();
        }
    }
    // Has to run before anything else is appended to the output: up to seven bits may still wait
    // in current_. On a byte boundary it adds nothing.
    void Finish() {
        while (filled_ != 0) Put(1, 1);
    }

private:
    void Flush() {
        out_.push_back(current_);
        // A bare 0xFF would read as the start of a marker; the zero tells the decoder that it is
        // data.
        if (current_ == 0xFF) out_.push_back(0x00);
        current_ = 0;
        filled_ = 0;
    }
    std::vector<std::uint8_t>& out_;
    std::uint8_t current_ = 0;
    int filled_ = 0;
};

// The DC table of the standard's luminance example: codes of categories 0 to 11.
constexpr std::uint8_t kDcCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
// Code and length in bits, indexed by category. The decoder rebuilds these codes from kDcCounts
// (one of 2 bits, five of 3, one each of 4 to 9), so a change to either table needs the same
// change in the other.
constexpr std::array<std::pair<std::uint32_t, int>, 12> kDcCodes = {{{0b00, 2},
                                                                     {0b010, 3},
                                                                     {0b011, 3},
                                                                     {0b100, 3},
                                                                     {0b101, 3},
                                                                     {0b110, 3},
                                                                     {0b1110, 4},
                                                                     {0b11110, 5},
                                                                     {0b111110, 6},
                                                                     {0b1111110, 7},
                                                                     {0b11111110, 8},
                                                                     {0b111111110, 9}}};
// Every quantiser is 8, so a block of level L has the DC coefficient L - 128.
constexpr std::uint8_t kQuantiser = 8;

// Writes the category (the bit length of the magnitude), then that many value bits. A difference
// of 5 has category 3 and gives 100 then 101; 0 gives 00 and no value bits. Levels of 0 to 255
// keep the magnitude within 255, so category 8 is the highest reached here.
void PutDifference(BitWriter& bits, int difference) {
    int category = 0;
    for (int magnitude = std::abs(difference); magnitude != 0; magnitude >>= 1) ++category;
    bits.Put(kDcCodes[static_cast<std::size_t>(category)].first, kDcCodes[static_cast<std::size_t>(category)].second);
    if (category > 0) {
        // Negative values are shifted to start with a 0 bit, which is how the decoder tells the
        // sign: -5 in category 3 becomes -5 + 8 - 1 = 2, written 010.
        const int value = difference >= 0 ? difference : difference + (1 << category) - 1;
        bits.Put(static_cast<std::uint32_t>(value), category);
    }
    bits.Put(0, 1);  // end of block: the only AC code, "0"
}

// High byte first, as JPEG stores its sizes; only the low 16 bits survive.
void PutU16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

struct Ycc {
    int y, cb, cr;
};

// Full-range conversion, where a grey has cb and cr of 128. The clamp matters at the extremes:
// pure blue gives a cb of 255.5, which rounds to 256 and would not fit a byte.
Ycc ToYcc(PhotoColour c) {
    const double r = c.red, g = c.green, b = c.blue;
    const auto level = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return {level(0.299 * r + 0.587 * g + 0.114 * b), level(128 - 0.168736 * r - 0.331264 * g + 0.5 * b),
            level(128 + 0.5 * r - 0.418688 * g - 0.081312 * b)};
}

// ---- PNG -------------------------------------------------------------------------------------------------------

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data, so `start` is taken
// after the length is written. `type` must hold at least four characters.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, static_cast<std::uint32_t>(
                    crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::vector<std::uint8_t> GeneratedJpeg(int width, int height, PhotoColour colour, PhotoColour mark) {
    std::vector<std::uint8_t> out = {0xFF, 0xD8};
    // One quantisation table.
    out.insert(out.end(), {0xFF, 0xDB, 0x00, 0x43, 0x00});
    out.insert(out.end(), 64, kQuantiser);
    // The frame: 8-bit baseline, Y sampled 2 x 2, Cb and Cr once a 16 x 16 block.
    out.insert(out.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08});
    PutU16(out, height);
    PutU16(out, width);
    out.insert(out.end(), {0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00});
    // DC table 0 and an AC table 0 that holds the end-of-block code alone.
    out.insert(out.end(), {0xFF, 0xC4, 0x00, 0x1F, 0x00});
    out.insert(out.end(), std::begin(kDcCounts), std::end(kDcCounts));
    // The symbols in order of their codes, so category n gets entry n of kDcCodes.
    for (std::uint8_t category = 0; category < 12; ++category) out.push_back(category);
    out.insert(out.end(), {0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01});
    // The 0x01 before these counts one code of a single bit; the other 15 lengths have none. The
    // symbol 0x00 that follows, end of block, therefore gets the code "0" that PutDifference
    // writes.
    out.insert(out.end(), 15, 0x00);
    out.push_back(0x00);
    out.insert(out.end(), {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x3F, 0x00});

    const Ycc plain = ToYcc(colour);
    const Ycc marked = ToYcc(mark);
    // Rounded up, since a partly covered block is still coded whole: a width of 100 takes 7
    // columns (112 pixels), and the decoder crops to the frame's size.
    const int columns = (width + 15) / 16;
    const int rows = (height + 15) / 16;
    const int markColumns = std::max(1, width / 8 / 16);
    const int markRows = std::max(1, height / 8 / 16);
    BitWriter bits(out);
    // The last coefficient of each component, starting at 0 as the decoder's own prediction does.
    int previous[3] = {0, 0, 0};
    const auto put = [&](int component, int level) {
        const int coefficient = level - 128;
        PutDifference(bits, coefficient - previous[component]);
        previous[component] = coefficient;
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Ycc& c = row < markRows && column < markColumns ? marked : plain;
            // Four luminance blocks, then one of each chrominance: the order that the 2 x 2
            // sampling in the frame header fixes. The last three repeat the first's level, so each
            // codes a difference of 0.
            for (int block = 0; block < 4; ++block) put(0, c.y);
            put(1, c.cb);
            put(2, c.cr);
        }
    }
    bits.Finish();
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

std::vector<std::uint8_t> GeneratedPng(int width, int height, PhotoColour colour, PhotoColour mark) {
    const auto rowOf = [&](bool marked) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
        for (int x = 0; x < width; ++x) {
            const PhotoColour& c = marked && x < std::max(1, width / 8) ? mark : colour;
            row[3 * static_cast<std::size_t>(x)] = c.red;
            row[3 * static_cast<std::size_t>(x) + 1] = c.green;
            row[3 * static_cast<std::size_t>(x) + 2] = c.blue;
        }
        return row;
    };
    const std::vector<std::uint8_t> markedRow = rowOf(true);
    const std::vector<std::uint8_t> plainRow = rowOf(false);
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    // The source rows hold width x 3 bytes, which matches PngRowBytes only while the layout keeps
    // its defaults of 8 bits and RGB.
    return GeneratedPngOf(layout, [&](int y, std::uint8_t* row) {
        const std::vector<std::uint8_t>& source = y < std::max(1, height / 8) ? markedRow : plainRow;
        std::copy(source.begin(), source.end(), row);
    });
}

std::size_t PngRowBytes(const PngLayout& layout) {
    constexpr std::size_t kSamples[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
    const std::size_t samples = layout.colourType < std::size(kSamples) ? kSamples[layout.colourType] : 0;
    // Rounds up to whole bytes: 3 palette pixels of 4 bits are 12 bits, so 2 bytes. A colour type
    // without an entry in the table gives 0.
    return (static_cast<std::size_t>(layout.width) * samples * layout.bitDepth + 7) / 8;
}

std::vector<std::uint8_t> GeneratedPngOf(const PngLayout& layout,
                                         const std::function<void(int y, std::uint8_t* row)>& fillRow) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(layout.width));
    PutU32(header, static_cast<std::uint32_t>(layout.height));
    // Deflate, no filter method, not interlaced.
    header.insert(header.end(), {layout.bitDepth, layout.colourType, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    // PNG wants the palette before the transparency, and both before the image data.
    if (!layout.palette.empty()) PutChunk(out, "PLTE", layout.palette);
    if (!layout.transparency.empty()) PutChunk(out, "tRNS", layout.transparency);

    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("deflateInit");
    // One buffer serves all rows, so bytes that `fillRow` leaves alone keep the previous row's
    // values.
    std::vector<std::uint8_t> row(1 + PngRowBytes(layout));  // a filter byte of 0 (none), then the samples
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> buffer(1 << 16);
    // One pass more than there are rows: the last has no input and only finishes the stream.
    for (int y = 0; y <= layout.height; ++y) {
        const bool last = y == layout.height;
        if (!last) fillRow(y, row.data() + 1);
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int result = Z_OK;
        // A full output buffer may mean that more is pending, so deflate runs again until it
        // leaves room; the last pass also goes on until the stream's end is written.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    PutChunk(out, "IDAT", compressed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace testkit
