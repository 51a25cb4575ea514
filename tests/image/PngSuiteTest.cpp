// The PngSuite pictures in data/pngsuite (see its README for the licence): every one decodes to exactly the
// samples it stores, as libpng reads them without any gamma, since no format's gamma is applied; the
// suite's corrupt cases, rebuilt here from its valid pictures, are refused.

#include "PictureFixtures.h"

#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace imagetest {
namespace {

using ondrel::Image;

// PARVEL_TEST_DATA is a macro the build must define as a string, or this file does not compile.
const std::filesystem::path kSuite = std::filesystem::path(PARVEL_TEST_DATA) / "pngsuite";

// Binary mode keeps every byte as stored; a text-mode read on Windows would turn 0D 0A into 0A and
// break the PNG signature. A file that cannot be opened gives an empty result rather than an
// error.
Bytes ReadSuiteFile(const std::string& name) {
    std::ifstream file(kSuite / name, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The picture as libpng reads it with no gamma: 8-bit RGBA rows from the top, 16-bit samples cut to their
// high byte, transparency keys expanded to alpha.
struct Reference {
    int width = 0;
    int height = 0;
    Bytes rgba;
};

// Runs libpng over a picture held in memory. libpng reports an error by jumping back to the setjmp
// below, which then returns non-zero, so the reading steps are skipped and control goes straight
// to the clean-up.
Reference ReadReference(const Bytes& png) {
    struct Source {
        const Bytes* bytes;
        std::size_t offset;
    } source{&png, 0};
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    Reference reference;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(reader)) == 0) {
        // libpng expects exactly `count` bytes from each call, so a request past the end must
        // raise png_error, which does not return. The lambda captures nothing, as it has to
        // convert to a plain function pointer; the Source reaches it through the io pointer
        // instead.
        png_set_read_fn(reader, &source, [](png_structp png, png_bytep out, png_size_t count) {
            auto* from = static_cast<Source*>(png_get_io_ptr(png));
            if (from->offset + count > from->bytes->size()) {
                png_error(png, "cut short");
            }
            std::memcpy(out, from->bytes->data() + from->offset, count);
            from->offset += count;
        });
        png_read_info(reader, info);
        // Together these calls bring every PNG colour type to four bytes a pixel: palettes and
        // low-depth greys are widened, 16-bit samples cut, grey tripled, and an opaque alpha added
        // where the picture has none. They must all come before png_read_update_info, which
        // settles the row layout that the buffer below relies on.
        png_set_expand(reader);
        png_set_strip_16(reader);
        png_set_gray_to_rgb(reader);
        png_set_add_alpha(reader, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(reader);
        png_read_update_info(reader, info);
        reference.width = static_cast<int>(png_get_image_width(reader, info));
        reference.height = static_cast<int>(png_get_image_height(reader, info));
        // The rows point into this buffer, so it gets its full size first and must not grow
        // afterwards. A 32 x 32 picture takes 4096 bytes, and its row 1 starts at byte 128.
        reference.rgba.resize(static_cast<std::size_t>(reference.width * reference.height * 4));
        for (int y = 0; y < reference.height; ++y) {
            rows.push_back(&reference.rgba[static_cast<std::size_t>(y * reference.width * 4)]);
        }
        png_read_image(reader, rows.data());
    }
    // Reached after success and after an error alike, so the libpng structures are freed on both
    // paths.
    png_destroy_read_struct(&reader, &info, nullptr);
    return reference;
}

class PngSuiteTest : public ImageTest {};

TEST_F(PngSuiteTest, EveryPictureDecodesToItsStoredSamplesWithoutGamma) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSuite)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++pictures;
        const Bytes png = ReadSuiteFile(name);
        const Reference reference = ReadReference(png);
        // The width stays 0 when libpng fails before the header is taken, so an unreadable
        // reference fails here and is not compared.
        ASSERT_GT(reference.width, 0);
        Image image;
        ASSERT_TRUE(image.LoadMemory(png.data(), png.size()));
        ASSERT_EQ(image.GetWidth(), reference.width);
        ASSERT_EQ(image.GetHeight(), reference.height);
        const Bitmap shown = BitmapOf(image);
        ASSERT_NE(shown, nullptr);
        for (int y = 0; y < reference.height; ++y) {
            for (int x = 0; x < reference.width; ++x) {
                const std::uint8_t* want = &reference.rgba[static_cast<std::size_t>((y * reference.width + x) * 4)];
                const Colour got = PixelOf(shown.get(), x, y);
                ASSERT_EQ(got, (Colour{want[0], want[1], want[2], want[3]})) << "at " << x << "," << y;
            }
        }
    }
    // Without this count a folder holding no PNG at all would pass, since the loop would have
    // nothing to check.
    EXPECT_GT(pictures, 0);
}

// The file with its IHDR's byte `at` (counted in the chunk's data) set to `value`, the CRC made right again.
Bytes WithHeaderByte(Bytes png, std::size_t at, std::uint8_t value) {
    // The 8-byte signature, 4-byte length and 4-byte type put the chunk's data at 16: `at` 8, the
    // bit depth, is byte 24, and `at` 9, the colour type, is byte 25. The CRC covers the type and
    // the 13 data bytes, 17 bytes from offset 12, and is stored at 29 with its high byte first.
    png[16 + at] = value;
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &png[12], 17));
    for (int i = 0; i < 4; ++i) {
        png[29 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    return png;
}

// Toggles the lowest bit of one byte and leaves the checksums alone, so that data and CRC no
// longer agree.
Bytes Flipped(Bytes png, std::size_t at) {
    png[at] ^= 0x01;
    return png;
}

// Copies the signature and then each chunk of another type whole. A chunk takes 12 bytes besides
// its data (length, type and CRC), and the CRCs of the copied chunks stay right, so the missing
// chunk is the only defect.
Bytes Without(const Bytes& png, const std::string& type) {
    Bytes out(png.begin(), png.begin() + 8);
    for (const PngChunk& chunk : PngChunks(png)) {
        if (chunk.type != type) {
            out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(chunk.offset),
                       png.begin() + static_cast<std::ptrdiff_t>(chunk.offset + 12 + chunk.length));
        }
    }
    return out;
}

// PngSuite's corrupt files (x*.png), made again from its valid ones.
TEST_F(PngSuiteTest, TheSuitesCorruptCasesAreRefused) {
    const Bytes grey = ReadSuiteFile("basn0g01.png");
    const Bytes colour = ReadSuiteFile("basn2c08.png");
    const auto signature = [&](std::size_t at, std::uint8_t value) {
        Bytes png = grey;
        png[at] = value;
        return png;
    };
    // Inserting moves all later bytes up by one: a 0D put at 5 turns the signature's 0D 0A into 0D
    // 0D 0A, as a faulty line-end conversion would.
    const auto inserted = [&](std::size_t at, std::uint8_t value) {
        Bytes png = grey;
        png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), value);
        return png;
    };
    // The IDAT is taken to be the second chunk, or the third when one other chunk stands between
    // it and IHDR. Its CRC starts 8 + length bytes after the chunk's offset.
    const PngChunk idat = PngChunks(grey)[1].type == "IDAT" ? PngChunks(grey)[1] : PngChunks(grey)[2];
    // Cases that change a header value go through WithHeaderByte, so their checksum is right and
    // the value itself has to be refused; the two checksum cases keep their data and spoil only
    // the CRC.
    const std::pair<const char*, Bytes> corrupt[] = {
        {"xs1n0g01: signature byte 1 changed", signature(0, 0x88)},
        {"xs2n0g01: signature byte 2 changed", signature(1, 'Q')},
        {"xs4n0g01: signature byte 4 lower case", signature(3, 'g')},
        {"xs7n0g01: signature byte 7 a space", signature(6, ' ')},
        {"xcrn0g04: carriage returns added", inserted(5, 0x0D)},
        {"xlfn0g04: line feeds added", inserted(6, 0x0A)},
        {"xhdn0g08: wrong IHDR checksum", Flipped(grey, 29)},
        {"xc1n0g08: colour type 1", WithHeaderByte(grey, 9, 1)},
        {"xc9n2c08: colour type 9", WithHeaderByte(colour, 9, 9)},
        {"xd0n2c08: bit depth 0", WithHeaderByte(colour, 8, 0)},
        {"xd3n2c08: bit depth 3", WithHeaderByte(colour, 8, 3)},
        {"xd9n2c08: bit depth 99", WithHeaderByte(colour, 8, 99)},
        {"xdtn0g01: no IDAT", Without(grey, "IDAT")},
        {"xcsn0g01: wrong IDAT checksum", Flipped(grey, idat.offset + 8 + idat.length)},
    };
    for (const auto& [name, png] : corrupt) {
        SCOPED_TRACE(name);
        Image image;
        EXPECT_FALSE(image.LoadMemory(png.data(), png.size()));
        // The same bytes are tried again through a file, which each case overwrites, so both ways
        // of loading must refuse them.
        WriteFile("corrupt.png", png);
        EXPECT_FALSE(image.LoadFile(u"\\corrupt.png"));
    }
}

}  // namespace
}  // namespace imagetest
