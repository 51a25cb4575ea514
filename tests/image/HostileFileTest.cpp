// Files that claim more than they hold, or what FreeImage cannot take, are refused before FreeImage decodes
// them; pictures that arrive cut short are refused; nothing crashes or reads outside its bytes. The ICO, JPEG
// and BMP rows also run under valgrind (scripts/test-valgrind), which sees inside FreeImage.

#include "PictureFixtures.h"

#include <zlib.h>

#include <chrono>

namespace imagetest {
namespace {

using ondrel::Image;

// One line of a test table. The file is built by calling bytes, not when the table is made, so
// whatever a callable captures by reference must still be alive when ExpectRows runs.
struct Row {
    std::string name;
    std::function<Bytes()> bytes;
    // The sides of the picture it decodes to; none when it must be refused.
    std::optional<std::pair<int, int>> decodes;
};

void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes bytes = row.bytes();
        Image image;
        const bool loaded = image.LoadMemory(bytes.data(), bytes.size());
        // A wrong outcome ends the table here, so the rows after it are not tried. For a refused
        // file the two checks below want sides of 0, not the sides its header claimed.
        ASSERT_EQ(loaded, row.decodes.has_value());
        EXPECT_EQ(image.GetWidth(), row.decodes ? row.decodes->first : 0);
        EXPECT_EQ(image.GetHeight(), row.decodes ? row.decodes->second : 0);
    }
}

// Builds an icon image whose pixel rows match the claimed depth, even for depths such as 48 that
// ICO does not have. The mask is all zeros, which in an ICO leaves the pixels opaque.
IconBitmap SolidIcon(int width, int height, int bits) {
    IconBitmap icon{width, height, static_cast<std::uint16_t>(bits), {}, {}, {}};
    icon.pixels = Rows(width, height, bits, [](int, int) { return 0x00FF8000u; });
    icon.mask = Rows(width, height, 1, [](int, int) { return 0u; });
    return icon;
}

Bytes IcoOf(const IconBitmap& icon) { return IcoFile({IcoEntry(IconBitmapBytes(icon))}); }

class HostileFileTest : public ImageTest {};

TEST_F(HostileFileTest, IcoDirectoriesAndImagesThatDoNotFitAreRefused) {
    // The 74 bytes of the 1x1 rows are 6 of file header, 16 of directory entry, 40 of bitmap
    // header, 8 of pixels and 4 of mask. A 48-bit pixel takes 6 bytes and its row is padded to 8,
    // so 48 and 64 bits come out equally long. Offset 6 in a later row points at the directory
    // entry itself, right behind the file header.
    ExpectRows({
        {"a sound 2x2 icon", [] { return IcoOf(SolidIcon(2, 2, 24)); }, std::pair{2, 2}},
        {"1x1 claiming 48 bits (74 bytes)", [] { return IcoOf(SolidIcon(1, 1, 48)); }, std::nullopt},
        {"1x1 claiming 64 bits (74 bytes)", [] { return IcoOf(SolidIcon(1, 1, 64)); }, std::nullopt},
        {"2x2 claiming 48 bits", [] { return IcoOf(SolidIcon(2, 2, 48)); }, std::nullopt},
        {"3 entries and no directory", [] { return Bytes{0, 0, 1, 0, 3, 0}; }, std::nullopt},
        {"an entry running past the end",
         [] {
             // The entry claims one byte more than is stored, the smallest possible overrun.
             const Bytes image = IconBitmapBytes(SolidIcon(2, 2, 24));
             return IcoFile({IcoEntry(image, std::nullopt, static_cast<std::uint32_t>(image.size() + 1))});
         },
         std::nullopt},
        {"an entry inside the directory",
         [] { return IcoFile({IcoEntry(IconBitmapBytes(SolidIcon(2, 2, 24)), 6u)}); },
         std::nullopt},
        {"a sound entry next to one past the end",
         [] {
             // The first entry would decode by itself, so this row shows that one bad entry is
             // enough to refuse the whole file.
             const Bytes image = IconBitmapBytes(SolidIcon(2, 2, 24));
             return IcoFile({IcoEntry(image), IcoEntry(image, 4000u)});
         },
         std::nullopt},
        {"65535 x 32767 in 198 bytes",
         [] {
             IconBitmap icon = SolidIcon(1, 1, 1);
             icon.width = 65535;
             icon.height = 32767;
             // The mask keeps the 4 bytes of the 1x1 icon, so 62 bytes of headers + 132 + 4 make
             // 198. The claimed sides would need rows of 8192 bytes, about 268 million bytes for
             // the pixels alone.
             icon.pixels.resize(132);
             return IcoOf(icon);
         },
         std::nullopt},
        {"pixels without their mask",
         [] {
             IconBitmap icon = SolidIcon(4, 4, 32);
             icon.mask.clear();
             return IcoOf(icon);
         },
         std::nullopt},
        {"a cut PNG image",
         [] {
             // An ICO entry may hold a PNG instead of a bitmap. The signature takes 8 bytes and
             // the IHDR chunk 25, so 30 bytes end inside the checksum of IHDR.
             const Bytes png = Encode(QuadrantBitmap(8, 8).get(), FIF_PNG);
             return IcoFile({IcoEntry(Bytes(png.begin(), png.begin() + 30))});
         },
         std::nullopt},
    });
}

// A PNG of one IHDR, one IDAT of `data` and IEND, every CRC right.
Bytes PngOf(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colourType, const Bytes& data) {
    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto chunk = [&out](const char* type, const Bytes& body) {
        PutU32BE(out, static_cast<std::uint32_t>(body.size()));
        // The checksum of a PNG chunk covers its type and body but not its length, so these two
        // are joined first and the length is written on its own.
        Bytes typed(type, type + 4);
        Append(typed, body);
        Append(out, typed);
        PutU32BE(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    };
    Bytes header;
    PutU32BE(header, width);
    PutU32BE(header, height);
    // The sides, depth and colour type go in unchecked, which lets a row claim impossible ones
    // under a valid checksum. The three zeros are the compression, filter and interlace methods.
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", data);
    chunk("IEND", {});
    return out;
}

Bytes Deflated(const Bytes& raw) {
    // compressBound gives the worst case, so the buffer is large enough for the result. compress
    // then overwrites size with the length really used, and the resize drops the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

TEST_F(HostileFileTest, PngHeadersBeyondTheBudgetOrTheFormatAreRefusedAtOnce) {
    // Each row starts with a filter byte of 0, followed by two grey samples: 10 and 20, then 30
    // and 40.
    const Bytes grey2x2 = Deflated({0, 10, 20, 0, 30, 40});
    ExpectRows({
        {"a sound 2x2 grey picture", [&] { return PngOf(2, 2, 8, 0, grey2x2); }, std::pair{2, 2}},
        {"100000 x 100000 in 92 bytes", [&] { return PngOf(100000, 100000, 8, 2, Deflated({0, 0, 0, 0})); },
         std::nullopt},
        {"a width of 0", [&] { return PngOf(0, 2, 8, 0, grey2x2); }, std::nullopt},
        {"a grey depth of 3", [&] { return PngOf(2, 2, 3, 0, grey2x2); }, std::nullopt},
        {"paletted without a palette", [&] { return PngOf(2, 2, 8, 3, grey2x2); }, std::nullopt},
        {"image data cut short",
         [&] {
             const Bytes whole = PngOf(64, 64, 8, 0, Deflated(Bytes(65 * 64, 7)));
             return Bytes(whole.begin(), whole.end() - 20);
         },
         std::nullopt},
    });
    // Refused before anything is allocated for it, so at once: filling 30 GB of pixels would take far longer than
    // this bound, which leaves a busy machine room to hold the thread back.
    const Bytes huge = PngOf(100000, 100000, 8, 2, Deflated({0, 0, 0, 0}));
    const auto start = std::chrono::steady_clock::now();
    Image image;
    EXPECT_FALSE(image.LoadMemory(huge.data(), huge.size()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// With full colour resolution and 16x16 pixels, each quadrant fills one 8x8 block. No progressive
// flag is passed, so the frame is a baseline one, whose SOF0 marker FrameOffset looks for.
Bytes PlainJpeg() { return Encode(QuadrantBitmap(16, 16).get(), FIF_JPEG, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444); }

// The offset of the JPEG's frame header (the byte after its SOF0 marker).
std::size_t FrameOffset(const Bytes& jpeg) {
    // Starts behind the two-byte start marker and searches plain bytes without following segment
    // lengths. That suits the output of PlainJpeg, but a file with metadata could hold the same
    // pair earlier. A hit returns at least 4, so 0 can mean that nothing was found.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            return i + 2;
        }
    }
    return 0;
}

// An EXIF block whose directory promises values far beyond the segment, as a camera that was cut off writes.
Bytes TruncatedExif() {
    Bytes exif{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    // The offset counts from the 'II' byte order mark, so 8 places the directory directly behind
    // this field.
    PutU32(exif, 8);
    PutU16(exif, 12);  // twelve entries, of which the block holds nine
    for (int i = 0; i < 9; ++i) {
        PutU16(exif, static_cast<std::uint32_t>(0x010F + i));  // make, model, ...
        PutU16(exif, 2);                                       // ASCII
        PutU32(exif, 400);                                     // 400 characters
        PutU32(exif, 4000);                                    // far past the block
    }
    // The bytes so far are 6 + 8 + 2 + 9 * 12 = 124, filled up with zeros to 147. Marker and
    // length add 4, giving the 151-byte segment named in the row below. Twelve entries would need
    // 160 bytes.
    exif.resize(147, 0);
    return exif;
}

TEST_F(HostileFileTest, JpegMetadataNeverReachesTheDecoderAndBrokenFramesAreRefused) {
    const Bytes plain = PlainJpeg();
    const std::size_t frame = FrameOffset(plain);
    ASSERT_GT(frame, 0u);
    // Overwrites bytes in place, so the file keeps its length and only the patched field is wrong.
    // Counted from frame, the sample precision is at 2, the height at 3 and the width at 5, while
    // frame - 1 is the second byte of the marker. Two pairs of 0xEA, 0x60 at 3 therefore set both
    // sides to 60000.
    const auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Bytes copy = plain;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    ExpectRows({
        {"the plain picture", [&] { return plain; }, std::pair{16, 16}},
        {"a truncated EXIF block (a 151-byte segment)", [&] { return WithSegment(plain, 0xE1, TruncatedExif()); },
         std::pair{16, 16}},
        {"XMP, ICC and comment segments",
         [&] {
             return WithSegment(WithSegment(WithSegment(plain, 0xE1, {'h', 't', 't', 'p', 0}), 0xE2, {'I', 'C', 'C'}),
                                0xFE, {'h', 'i'});
         },
         std::pair{16, 16}},
        {"a metadata segment longer than the file", [&] {
             Bytes cut = WithSegment(plain, 0xE1, TruncatedExif());
             // Byte 4 is the high byte of the first segment's length, behind the start marker and
             // the segment's own marker. With 0xFF there the segment claims at least 65280 bytes.
             cut[4] = 0xFF;
             return cut;
         },
         std::nullopt},
        {"a height of 0 (to be given by a DNL marker)", [&] { return patched(frame + 3, {0, 0}); }, std::nullopt},
        {"12-bit samples", [&] { return patched(frame + 2, {12}); }, std::nullopt},
        {"60000 x 60000", [&] { return patched(frame + 3, {0xEA, 0x60, 0xEA, 0x60}); }, std::nullopt},
        {"a lossless frame", [&] { return patched(frame - 1, {0xC3}); }, std::nullopt},
        {"cut inside the scan", [&] { return Bytes(plain.begin(), plain.end() - 40); }, std::nullopt},
        {"cut before its end marker", [&] { return Bytes(plain.begin(), plain.end() - 2); }, std::nullopt},
    });

    // The metadata changes nothing of the picture.
    Image withExif;
    const Bytes exif = WithSegment(plain, 0xE1, TruncatedExif());
    ASSERT_TRUE(withExif.LoadMemory(exif.data(), exif.size()));
    Image without;
    ASSERT_TRUE(without.LoadMemory(plain.data(), plain.size()));
    const Bitmap a = BitmapOf(withExif);
    const Bitmap b = BitmapOf(without);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Both files carry the same compressed scan, so the pixels must be equal exactly,
            // without the tolerance that comparing a JPEG with its source would need.
            const Colour p = PixelOf(a.get(), x, y);
            const Colour q = PixelOf(b.get(), x, y);
            ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b) << x << "," << y;
        }
    }
}

TEST_F(HostileFileTest, BmpHeadersAndRunLengthsThatDoNotFitAreRefused) {
    const auto solid = [](std::int32_t width, std::int32_t height, std::uint16_t bits) {
        BmpSpec spec{width, height, bits, 0, 0, {}, {}, {}};
        // A negative height marks a picture stored from the top down. The number of rows is its
        // absolute value.
        spec.pixels = Rows(width, std::abs(height), bits, [](int, int) { return 0x00336699u; });
        return spec;
    };
    // The palette has all 256 entries, so only the stream can be at fault. It is made of pairs: a
    // count and an index, or 0 followed by 0 for end of row, 1 for end of bitmap, 2 for a move, or
    // a larger number of literal bytes. {5, 1} thus overruns a row of 4, and {0, 4, 1, 2} promises
    // four literals but holds two.
    const auto rle8 = [](Bytes stream) {
        BmpSpec spec{4, 2, 8, 1, 0, {}, std::vector<std::uint32_t>(256, 0x00FF0000u), std::move(stream)};
        return BmpFile(spec);
    };
    ExpectRows({
        {"a sound 3x2 picture", [&] { return BmpFile(solid(3, 2, 24)); }, std::pair{3, 2}},
        {"a sound top-down picture", [&] { return BmpFile(solid(3, -2, 24)); }, std::pair{3, 2}},
        {"a width of 0", [&] { return BmpFile(solid(0, 2, 24)); }, std::nullopt},
        {"48 bits", [&] { return BmpFile(solid(3, 2, 48)); }, std::nullopt},
        {"rows past the end of the file",
         [&] {
             BmpSpec spec = solid(3, 2, 24);
             // A row of three 24-bit pixels takes 9 bytes and is padded to 12, so the byte removed
             // is only padding. The file must still be refused.
             spec.pixels.resize(spec.pixels.size() - 1);
             return BmpFile(spec);
         },
         std::nullopt},
        {"30000 x 30000 claimed",
         [&] {
             BmpSpec spec = solid(3, 2, 24);
             spec.width = spec.height = 30000;
             return BmpFile(spec);
         },
         std::nullopt},
        {"more colours than 8 bits index",
         [&] {
             BmpSpec spec = solid(3, 2, 8);
             spec.coloursUsed = 300;
             // All 300 entries are really stored, so the file is refused for the count alone: an
             // 8-bit index reaches 256 colours.
             spec.palette.assign(300, 0);
             return BmpFile(spec);
         },
         std::nullopt},
        {"bit fields that overlap",
         [&] {
             BmpSpec spec = solid(2, 2, 32);
             spec.compression = 3;
             // The first mask covers bits 8 to 23 and so contains the whole second mask, bits 8 to
             // 15.
             spec.masks = {0x00FFFF00u, 0x0000FF00u, 0x000000FFu};
             return BmpFile(spec);
         },
         std::nullopt},
        {"run lengths, sound", [&] { return rle8({4, 1, 0, 0, 4, 2, 0, 1}); }, std::pair{4, 2}},
        {"a run past its row", [&] { return rle8({5, 1, 0, 0, 4, 2, 0, 1}); }, std::nullopt},
        {"rows past the top", [&] { return rle8({4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1}); }, std::nullopt},
        {"a move past the top", [&] { return rle8({0, 2, 0, 5, 0, 1}); }, std::nullopt},
        {"no end of bitmap", [&] { return rle8({4, 1, 0, 0, 4, 2}); }, std::nullopt},
        {"literal bytes past the end", [&] { return rle8({0, 4, 1, 2}); }, std::nullopt},
    });
}

// Every header size the format defines, and what each may claim beyond its file or its format.
TEST_F(HostileFileTest, BmpHeadersOfEverySizeThatDoNotFitAreRefused) {
    const auto solid = [](std::uint16_t bits, std::uint32_t compression = 0, std::vector<std::uint32_t> masks = {}) {
        BmpSpec spec{3, 2, bits, compression, 0, std::move(masks), {}, {}};
        spec.pixels = Rows(3, 2, bits, [](int, int) { return 0x80336699u; });
        return spec;
    };
    // Takes the colour count written in the header apart from the number of entries stored, so the
    // two can disagree. A count of 0 stands for the full 256 colours, of which a row below stores
    // only 4.
    const auto paletted = [](std::uint32_t coloursUsed, std::size_t colours) {
        BmpSpec spec{3, 2, 8, 0, coloursUsed, {}, std::vector<std::uint32_t>(colours, 0x00FF0000u), {}};
        spec.pixels = Rows(3, 2, 8, [](int, int) { return 0u; });
        return spec;
    };
    const std::vector<std::uint32_t> argb4444{0x0F00u, 0x00F0u, 0x000Fu, 0xF000u};
    std::vector<Row> rows;
    for (const std::uint32_t size : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        const std::string header = std::to_string(size) + "-byte header";
        // Captures by copy because the row is called in ExpectRows, after size and header of this
        // loop pass are gone.
        rows.push_back({header + ", sound", [=] { return BmpFileWithHeader(solid(24), size); }, std::pair{3, 2}});
        rows.push_back({header + ", cut inside it",
                        [=] {
                            Bytes bytes = BmpFileWithHeader(solid(24), size);
                            // The file header before it takes 14 bytes, so this leaves the bitmap
                            // header one byte short.
                            bytes.resize(14 + size - 1);
                            return bytes;
                        },
                        std::nullopt});
        rows.push_back({header + ", rows past the end of the file",
                        [=] {
                            Bytes bytes = BmpFileWithHeader(solid(24), size);
                            bytes.pop_back();
                            return bytes;
                        },
                        std::nullopt});
        rows.push_back({header + ", 30000 x 30000 claimed",
                        [=] {
                            BmpSpec spec = solid(24);
                            // The 12-byte header stores its sides in 16 bits, where 65536 would
                            // become 0, so it claims 30000. The other headers have 32-bit sides,
                            // and 65536 * 65536 is 2^32, a product that wraps to 0 in 32 bits.
                            spec.width = spec.height = size == 12 ? 30000 : 65536;
                            return BmpFileWithHeader(spec, size);
                        },
                        std::nullopt});
    }
    const auto withHeader = [](BmpSpec spec, std::uint32_t size) { return [=] { return BmpFileWithHeader(spec, size); }; };
    // Masks are listed as red, green, blue, alpha. 0xFF0000FF shares its low byte with blue,
    // 0xA000 has a gap between its two bits, and 0x1F0000 starts at bit 16, beyond a 16-bit pixel.
    // The sound rows between them show that alpha masks and short palettes are not refused as
    // such.
    const std::vector<Row> more = {
        {"a header of 20 bytes", withHeader(solid(24), 20), std::nullopt},
        {"a header of 200 bytes", withHeader(solid(24), 200), std::nullopt},
        {"108-byte header, 4444 with alpha, sound", withHeader(solid(16, 3, argb4444), 108), std::pair{3, 2}},
        {"108-byte header, an alpha mask over blue", withHeader(solid(32, 3, {0xFF0000u, 0xFF00u, 0xFFu, 0xFF0000FFu}), 108),
         std::nullopt},
        {"124-byte header, an alpha mask in two runs", withHeader(solid(16, 3, {0x0F00u, 0x00F0u, 0x000Fu, 0xA000u}), 124),
         std::nullopt},
        {"124-byte header, 16-bit masks above 16 bits",
         withHeader(solid(16, 3, {0x1F0000u, 0x07E0u, 0x001Fu, 0u}), 124), std::nullopt},
        {"56-byte header, bit fields without masks", withHeader(solid(32, 3, {0u, 0u, 0u, 0u}), 56), std::nullopt},
        {"52-byte header, bit fields on 24 bits", withHeader(solid(24, 3, {0xFF0000u, 0xFF00u, 0xFFu}), 52),
         std::nullopt},
        {"64-byte header, compression 3 (Huffman there)", withHeader(solid(24, 3), 64), std::nullopt},
        {"108-byte header, JPEG compression", withHeader(solid(24, 4), 108), std::nullopt},
        {"124-byte header, PNG compression", withHeader(solid(24, 5), 124), std::nullopt},
        {"64-byte header, 300 colours for 8 bits", withHeader(paletted(300, 300), 64), std::nullopt},
        {"124-byte header, 4 colours used, sound", withHeader(paletted(4, 4), 124), std::pair{3, 2}},
        {"124-byte header, a full palette counted but 4 colours stored", withHeader(paletted(0, 4), 124),
         std::nullopt},
        {"16-byte header, a full palette counted but 4 colours stored", withHeader(paletted(0, 4), 16),
         std::nullopt},
        {"108-byte header, run lengths past their row",
         withHeader(BmpSpec{4, 2, 8, 1, 1, {}, {0x00FF0000u}, {5, 0, 0, 0, 4, 0, 0, 1}}, 108), std::nullopt},
        {"124-byte header, top-down run lengths",
         withHeader(BmpSpec{4, -2, 8, 1, 1, {}, {0x00FF0000u}, {4, 0, 0, 0, 4, 0, 0, 1}}, 124), std::nullopt},
        {"56-byte header, run lengths without their end",
         withHeader(BmpSpec{4, 2, 8, 1, 1, {}, {0x00FF0000u}, {4, 0, 0, 0, 4, 0}}, 56), std::nullopt},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    ExpectRows(rows);
}

TEST_F(HostileFileTest, GifScreensAndFramesThatDoNotFitAreRefused) {
    const std::vector<Colour> palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The frame stays 2x2 at the top left whatever screen is asked for, so only the screen size
    // differs between the first three rows.
    const auto gif = [&](std::uint16_t width, std::uint16_t height) {
        return GifFile({width, height, palette, {{0, 0, 2, 2, {0, 1, 2, 3}, std::nullopt}}});
    };
    // The sum is 35, the place of the byte giving the LZW code size: 6 + 7 bytes of header and
    // screen, 4 colours of 3 bytes, and 10 bytes of descriptor.
    const std::size_t codeSizeAt = 13 + 12 + 10;  // header, screen, palette, image descriptor
    ExpectRows({
        {"a sound 2x2 picture", [&] { return gif(2, 2); }, std::pair{2, 2}},
        {"a screen of 0 x 0", [&] { return gif(0, 0); }, std::nullopt},
        {"a 65535 x 65535 screen around a 2x2 frame", [&] { return gif(65535, 65535); }, std::nullopt},
        {"frame data without its terminator", [&] { Bytes b = gif(2, 2); b.resize(b.size() - 2); return b; },
         std::nullopt},
        {"a code size of 12", [&] { Bytes b = gif(2, 2); b[codeSizeAt] = 12; return b; }, std::nullopt},
        {"no frame at all", [&] { return GifFile({2, 2, palette, {}}); }, std::nullopt},
    });
}

// Pictures up to the budget decode; larger ones are refused, in every format.
TEST_F(HostileFileTest, ThePixelBudgetRefusesLargerPicturesInEveryFormat) {
    // The budget is shared by all images, so it must be put back even when an ASSERT leaves the
    // test early. The guard reads the old value when it is created and therefore has to stand
    // before SetPixelBudget.
    struct BudgetGuard {
        std::uint64_t previous = Image::GetPixelBudget();
        ~BudgetGuard() { Image::SetPixelBudget(previous); }
    } restore;
    EXPECT_EQ(Image::GetPixelBudget(), 16u * 1024u * 1024u);
    // 256 is exactly 16 * 16, so the first size of each format sits on the limit and must load,
    // while 17 * 17 = 289 is over it.
    Image::SetPixelBudget(256);
    const std::pair<FREE_IMAGE_FORMAT, int> formats[] = {
        {FIF_BMP, 24}, {FIF_ICO, 32}, {FIF_JPEG, 24}, {FIF_PNG, 24}, {FIF_GIF, 8}};
    for (const auto& [format, bits] : formats) {
        SCOPED_TRACE(format);
        for (const auto& [width, height, fits] : {std::tuple{16, 16, true}, {17, 17, false}}) {
            // MakeBitmap writes whole colour channels and cannot fill an 8-bit bitmap, so the GIF
            // picture is drawn at 24 bits and then reduced to a palette.
            Bitmap bitmap = QuadrantBitmap(width, height, bits == 8 ? 24 : bits);
            if (bits == 8) {
                bitmap.reset(FreeImage_ColorQuantize(bitmap.get(), FIQ_WUQUANT));
            }
            const Bytes bytes = Encode(bitmap.get(), format);
            // An encoder failure gives empty bytes. Without this check the 17x17 case could pass
            // just because there was nothing to load.
            ASSERT_FALSE(bytes.empty());
            Image image;
            EXPECT_EQ(image.LoadMemory(bytes.data(), bytes.size()), fits) << width << "x" << height;
        }
    }
}

}  // namespace
}  // namespace imagetest
