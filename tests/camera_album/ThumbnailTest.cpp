// Thumbnails of pictures and videos: sizes and cuts by aspect ratio, the EXIF turn, the white frame on pictures
// only, 16-bit grey pictures, the BMP layout the engine loads, and the video-thumbnail component's answers.

#include "AlbumFixture.h"

#include "ExifOrientation.h"
#include "OrvoAlbumModule.h"
#include "ThumbnailPlan.h"

#include "kit/GeneratedPhotos.h"
#include "ondrel/Image.h"
#include "platform/VideoThumbnail.h"

#include <boost/intrusive_ptr.hpp>

#include <algorithm>

namespace albumtest {
namespace {

using Parvel::Services::CameraAlbum::BitmapFile;
using Parvel::Services::CameraAlbum::COrvoAlbumModule;
using Parvel::Services::CameraAlbum::PlanPictureThumbnail;
using platform::video_thumbnail_simulation::RecordingVideoThumbnailSource;

// Checks the thumbnail maker from its cutting rule up to the finished BMP bytes. A test writes a
// picture through the fixture, hands the device path to the module, and reads the returned file
// with the small BMP readers below, which trust the layout that one test compares field by field.
// The module also remembers the size of the last picture, so size checks come after the call that
// made the thumbnail. The video tests swap in a factory for the thumbnail source, and since a
// module creates that source once, each change of factory needs a new module.
constexpr std::uint16_t kWhite = 0xFFFF;
// Pixels are 5-6-5: red in the top five bits, green in the middle six, blue in the low five.
// Masking with 0xF800 or 0x001F therefore leaves the red or the blue field alone.
constexpr std::uint16_t kBlue = 0x001F;
constexpr std::uint16_t kRed = 0xF800;

// Joins four bytes, lowest first, so 00 01 00 00 reads as 256. The last byte is cast before its
// shift because a value of 0x80 or more moved up 24 bits would not fit a signed int. The caller
// must make sure that offset + 3 lies inside the file.
std::uint32_t Read32(const BitmapFile& file, std::size_t offset) {
    return file[offset] | file[offset + 1] << 8 | file[offset + 2] << 16 | static_cast<std::uint32_t>(file[offset + 3]) << 24;
}
// The info header follows the 14-byte file header and opens with its own 4-byte size, so the width
// is at 14 + 4 = 18 and the height at 22.
int Width(const BitmapFile& file) { return static_cast<int>(Read32(file, 18)); }
int Height(const BitmapFile& file) { return static_cast<int>(Read32(file, 22)); }
// The pixel at x, y counted from the top-left corner (the file keeps the bottom row first).
std::uint16_t Pixel(const BitmapFile& file, int x, int y) {
    // Pixel data starts at 66: 14 bytes of file header, 40 of info header and three 4-byte colour
    // masks. In a 256 x 128 file the top-left pixel is in the last stored row, at 66 + 127 * 256 *
    // 2 = 65090. There is no term for row padding: BMP rows are padded to four bytes, and an even
    // width of 2-byte pixels fills that exactly.
    const std::size_t offset = 66 + (static_cast<std::size_t>(Height(file) - 1 - y) * Width(file) + x) * 2;
    return static_cast<std::uint16_t>(file[offset] | file[offset + 1] << 8);
}

class ThumbnailTest : public AlbumFixture {
protected:
    // Writes the file below the host's Pictures folder and returns the path by which the module
    // knows it, with backslashes and in UTF-16. Tests reuse one name for several cases, so a
    // thumbnail has to be made before the next case is written.
    Bstrlib::BString Picture(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        WriteHostFile("Pictures/" + name, bytes);
        return Bstrlib::BString(platform::Utf8ToUtf16("\\Pictures\\" + name).c_str());
    }

    // googletest builds a new fixture object for each test, so the remembered picture size and the
    // video source do not carry over from one test to the next.
    COrvoAlbumModule module;
};

TEST_F(ThumbnailTest, PlanFollowsTheStandardRatios) {
    // The cut is given in source pixels and the output in thumbnail pixels. They are listed apart
    // because the output need not keep the shape of the cut.
    struct Case {
        int width, height;
        int left, top, cutWidth, cutHeight;
        int outputWidth, outputHeight;
    };
    // Sides are rounded down and the cut is centred. For 3000 x 1000 the ratio 3 is above 44:15,
    // so the width becomes 1000 * 44 / 15 = 2933 and the left edge (3000 - 2933) / 2 = 33. For 700
    // x 1000 the height becomes 700 * 4 / 3 = 933 and the top edge 67 / 2 = 33. For 1 x 1 the
    // height would be 3 / 4, rounded down to 0, which is why the whole picture is kept.
    const Case cases[] = {
        {1600, 1200, 0, 0, 1600, 1200, 256, 256},     // 4:3, no cut
        {1200, 1600, 0, 0, 1200, 1600, 256, 256},     // 3:4, no cut
        {1000, 1000, 0, 125, 1000, 750, 256, 256},    // height cut to 750
        {3000, 1000, 33, 0, 2933, 1000, 256, 128},    // width cut to 2933
        {400, 1000, 0, 170, 400, 660, 128, 256},      // height cut to 660
        {2000, 1000, 333, 0, 1333, 1000, 256, 128},   // r = 2: width cut to 4:3, yet 256 x 128
        {1000, 2000, 0, 175, 1000, 1650, 128, 256},   // r = 0.5: height cut to 20:33
        {1500, 1000, 83, 0, 1333, 1000, 256, 256},    // 4/3 < r < 44/15
        {900, 1000, 75, 0, 750, 1000, 256, 256},      // 3/4 < r < 1
        {700, 1000, 0, 33, 700, 933, 256, 256},       // 20/33 < r < 3/4
        {4400, 1500, 0, 0, 4400, 1500, 256, 128},     // 44:15 exactly
        {1, 1, 0, 0, 1, 1, 256, 256},                 // the cut would leave nothing: the whole picture
    };
    for (const Case& c : cases) {
        const auto plan = PlanPictureThumbnail(c.width, c.height);
        // Comparing all six numbers as one vector makes a failure print the whole plan beside the
        // expected one.
        EXPECT_EQ((std::vector<int>{plan.left, plan.top, plan.width, plan.height, plan.outputWidth, plan.outputHeight}),
                  (std::vector<int>{c.left, c.top, c.cutWidth, c.cutHeight, c.outputWidth, c.outputHeight}))
            << c.width << " x " << c.height;
    }
}

TEST_F(ThumbnailTest, PicturesBySizeAndOrientation) {
    // The picture size is what the module reports after the turn, while width and height are the
    // sides as stored in the file.
    struct Case {
        const char* name;
        int width, height, orientation;
        int pictureWidth, pictureHeight;
        int thumbnailWidth, thumbnailHeight;
    };
    // The turn comes before the choice of shape. A stored 1000 x 400 picture with orientation 8
    // counts as 400 x 1000, a ratio of 0.4, and gets the tall 128 x 256 thumbnail. Orientation 3
    // leaves the sides as they are.
    const Case cases[] = {
        {"4:3", 1600, 1200, 1, 1600, 1200, 256, 256},
        {"4:3 turned by orientation 6", 1600, 1200, 6, 1200, 1600, 256, 256},
        {"square", 1000, 1000, 1, 1000, 1000, 256, 256},
        {"panorama", 3000, 1000, 1, 3000, 1000, 256, 128},
        {"tall", 400, 1000, 1, 400, 1000, 128, 256},
        {"tall turned by orientation 8", 1000, 400, 8, 400, 1000, 128, 256},
        {"panorama turned half way", 3000, 1000, 3, 3000, 1000, 256, 128},
    };
    for (const Case& c : cases) {
        const auto path = Picture("p.jpg", WithOrientation(MakePicture(c.width, c.height), c.orientation));
        const std::optional<BitmapFile> file = module.MakePictureThumbnail(path);
        // An assertion, because the lines below dereference the optional.
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(Width(*file), c.thumbnailWidth) << c.name;
        EXPECT_EQ(Height(*file), c.thumbnailHeight) << c.name;
        // Two bytes a pixel after the 66 bytes of headers: 256 x 256 gives 131138 bytes and 256 x
        // 128 gives 65602.
        EXPECT_EQ(file->size(), static_cast<std::size_t>(c.thumbnailWidth * c.thumbnailHeight * 2 + 66)) << c.name;
        EXPECT_EQ(module.GetPictureWidth(), static_cast<std::uint32_t>(c.pictureWidth)) << c.name;
        EXPECT_EQ(module.GetPictureHeight(), static_cast<std::uint32_t>(c.pictureHeight)) << c.name;
    }
}

// Camera-sized photographs, made on the spot (kit/GeneratedPhotos.h): blue with a red top-left corner. JPEGs
// decode reduced; PNGs whole, within the larger budget of pictures shown small. The 50-megapixel PNG (150 MB
// decoded) is measured by hand in bench/camera_album/album_bench instead.
TEST_F(ThumbnailTest, CameraSizedPhotosGetTheirThumbnails) {
    struct Case {
        int width, height;
        FREE_IMAGE_FORMAT format;
    };
    // Each of these sizes ends as 256 x 256. 8160 x 6120 is exactly 4:3 and needs no cut, 4624 x
    // 3472 loses four rows (4624 * 3 / 4 = 3468), and the 3:2 sizes lose columns at both sides.
    const Case cases[] = {
        {4624, 3472, FIF_JPEG}, {5184, 3456, FIF_JPEG}, {6000, 4000, FIF_JPEG}, {8160, 6120, FIF_JPEG},
        {4624, 3472, FIF_PNG},  {5184, 3456, FIF_PNG},  {6000, 4000, FIF_PNG},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 (c.format == FIF_JPEG ? ".jpg" : ".png");
        SCOPED_TRACE(name);
        // The kit takes colours as red, green, blue, whereas MakePicture takes them blue first.
        // Here {0, 0, 255} is blue, but there it is red.
        const auto bytes = c.format == FIF_JPEG ? testkit::GeneratedJpeg(c.width, c.height, {0, 0, 255}, {255, 0, 0})
                                                : testkit::GeneratedPng(c.width, c.height, {0, 0, 255}, {255, 0, 0});
        const std::optional<BitmapFile> file = module.MakePictureThumbnail(Picture(name, bytes));
        ASSERT_TRUE(file);
        // The full size of the photograph is expected even where the decoder produced a reduced
        // picture.
        EXPECT_EQ(module.GetPictureWidth(), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(module.GetPictureHeight(), static_cast<std::uint32_t>(c.height));
        // Pixel works out its offset from the header, so a wrong size has to stop the test before
        // any pixel is read.
        ASSERT_EQ(Width(*file), 256);
        ASSERT_EQ(Height(*file), 256);
        EXPECT_EQ(Pixel(*file, 0, 0), kWhite) << "framed";
        // The red corner (an eighth of each side) stays in the corner; the middle is blue.
        EXPECT_EQ(Pixel(*file, 8, 8) & 0xF800, kRed);
        // The point 8, 8 stays inside the red corner even after a cut. For 6000 x 4000 the corner
        // is 750 wide and the cut takes 333 columns off the left, so 417 of 5333 remain, about 20
        // thumbnail pixels. Red and blue are checked through their own masks and green is left
        // out, since JPEG does not keep colours exactly.
        EXPECT_EQ(Pixel(*file, 8, 8) & 0x001F, 0);
        EXPECT_EQ(Pixel(*file, 128, 128) & 0x001F, kBlue);
        EXPECT_EQ(Pixel(*file, 128, 128) & 0xF800, 0);
    }
}

TEST_F(ThumbnailTest, TurnMovesTheMarkedCorner) {
    // The picture's stored top-left corner is red. Upright it is in the corner the turn takes it to.
    struct Case {
        int orientation;
        bool markRight, markBottom;
    };
    // Orientation 6 is a quarter turn clockwise, which takes the top-left corner to the top right;
    // 8 takes it to the bottom left and 3 to the bottom right. The value 0, which EXIF does not
    // define, and the mirrored orientation 2 leave the picture as stored.
    const Case cases[] = {{1, false, false}, {0, false, false}, {3, true, true}, {6, true, false}, {8, false, true},
                          {2, false, false}};
    // The tag is written in both byte orders, since an EXIF block states its own.
    for (const bool bigEndian : {false, true}) {
        for (const Case& c : cases) {
            // 400 x 300 is exactly 4:3, and 3:4 once turned, so nothing is cut and the marked
            // corner is whole in each case.
            const auto path = Picture("m.jpg", WithOrientation(MakePicture(400, 300), c.orientation, bigEndian));
            const std::optional<BitmapFile> file = module.MakePictureThumbnail(path);
            ASSERT_TRUE(file) << c.orientation;
            // 5 and 250 mirror each other in a side of 256 (255 - 5 = 250) and both lie inside the
            // white frame. The same numbers thus also give the opposite corner, which must be
            // blue.
            const int x = c.markRight ? 250 : 5;
            const int y = c.markBottom ? 250 : 5;
            EXPECT_EQ(Pixel(*file, x, y) & 0xF800, kRed) << c.orientation << (bigEndian ? " big-endian" : "");
            EXPECT_EQ(Pixel(*file, 255 - x, 255 - y), kBlue) << c.orientation;
        }
    }
}

TEST_F(ThumbnailTest, PicturesAreFramedInWhite) {
    // The colours are in FreeImage's order, blue first, so both are blue. With one colour
    // throughout and a PNG that loses nothing, neither the cut nor the scaling can change a pixel,
    // and exact comparison is possible.
    const auto path = Picture("f.png", MakePicture(512, 200, FIF_PNG, {255, 0, 0, 0}, {255, 0, 0, 0}));
    const std::optional<BitmapFile> file = module.MakePictureThumbnail(path);
    ASSERT_TRUE(file);
    ASSERT_EQ(Width(*file), 256);
    ASSERT_EQ(Height(*file), 128);
    EXPECT_EQ(file->size(), 65602u);
    // Walks all four edges. Assertions stop at the first wrong pixel instead of reporting
    // hundreds.
    for (int x = 0; x < 256; ++x) {
        ASSERT_EQ(Pixel(*file, x, 0), kWhite);
        ASSERT_EQ(Pixel(*file, x, 127), kWhite);
    }
    for (int y = 0; y < 128; ++y) {
        ASSERT_EQ(Pixel(*file, 0, y), kWhite);
        ASSERT_EQ(Pixel(*file, 255, y), kWhite);
    }
    // The frame is one pixel wide: the pixels diagonally inside two opposite corners already
    // belong to the picture.
    EXPECT_EQ(Pixel(*file, 1, 1), kBlue);
    EXPECT_EQ(Pixel(*file, 254, 126), kBlue);
}

// A 16-bit grey PNG, black above and grey below: each sample keeps its high byte, as the engine shows the
// picture (scaling to the picture's own range would make the grey white).
TEST_F(ThumbnailTest, SixteenBitGreyPicturesGetThumbnails) {
    constexpr int kSide = 200;
    FIBITMAP* grey = FreeImage_AllocateT(FIT_UINT16, kSide, kSide);
    ASSERT_NE(grey, nullptr);
    for (int row = 0; row < kSide; ++row) {  // the library keeps the bottom row first
        auto* samples = reinterpret_cast<std::uint16_t*>(FreeImage_GetScanLine(grey, row));
        // Rows 0 to 99 are the lower half of the picture and get 0x80FF, whose high byte is 128.
        // The rest stay black.
        std::fill(samples, samples + kSide, row < kSide / 2 ? 0x80FF : 0x0000);
    }
    FIMEMORY* stream = FreeImage_OpenMemory();
    ASSERT_TRUE(FreeImage_SaveToMemory(FIF_PNG, grey, stream, 0));
    FreeImage_Unload(grey);
    BYTE* data = nullptr;
    DWORD size = 0;
    // The pointer leads into the stream's own buffer, which goes away when the stream is closed.
    // That is why the bytes are copied into a vector first.
    FreeImage_AcquireMemory(stream, &data, &size);
    ASSERT_GT(size, 26u);
    // Makes sure the encoder really wrote 16-bit grey, without which the test would prove nothing
    // about such pictures. In a PNG the signature (8), the chunk's length and type (8), and the
    // width and height (8) put the bit depth at byte 24 and the colour type at 25.
    ASSERT_EQ(data[24], 16) << "bit depth";
    ASSERT_EQ(data[25], 0) << "grey";
    const std::vector<std::uint8_t> png(data, data + size);
    FreeImage_CloseMemory(stream);

    const std::optional<BitmapFile> file = module.MakePictureThumbnail(Picture("grey16.png", png));
    ASSERT_TRUE(file);
    ASSERT_EQ(Width(*file), 256);
    ASSERT_EQ(Height(*file), 256);
    constexpr std::uint16_t kBlack = 0x0000;
    // 128 becomes 16 in five bits and 32 in six, so the packed value is 0x8000 + 0x0400 + 0x0010 =
    // 0x8410.
    constexpr std::uint16_t kGrey128 = (128 >> 3) << 11 | (128 >> 2) << 5 | (128 >> 3);
    // The square is cut to 200 x 150 around its centre, so black still meets grey at y = 128. Rows
    // 64 and 192 are far enough away that the blending of scaling does not reach them.
    EXPECT_EQ(Pixel(*file, 128, 64), kBlack);
    EXPECT_EQ(Pixel(*file, 128, 192), kGrey128);
    EXPECT_EQ(Pixel(*file, 0, 0), kWhite) << "framed";
}

TEST_F(ThumbnailTest, BitmapLayoutAndTheEngineReadsIt) {
    const auto path = Picture("l.jpg", MakePicture(600, 200));
    const std::optional<BitmapFile> file = module.MakePictureThumbnail(path);
    ASSERT_TRUE(file);
    // Reading starts at offset 2 because the two signature letters come first, and they are
    // checked separately. The value at 26 holds two 16-bit fields: one plane in the low half and
    // 16 bits a pixel in the high half, hence 0x00100001. The compression value 3 at offset 30
    // means that colour masks follow the header, and these are the last three values.
    const std::vector<std::uint32_t> header = {Read32(*file, 2),  Read32(*file, 6),  Read32(*file, 10),
                                               Read32(*file, 14), Read32(*file, 18), Read32(*file, 22),
                                               Read32(*file, 26), Read32(*file, 30), Read32(*file, 34),
                                               Read32(*file, 38), Read32(*file, 42), Read32(*file, 46),
                                               Read32(*file, 50), Read32(*file, 54), Read32(*file, 58),
                                               Read32(*file, 62)};
    EXPECT_EQ(header, (std::vector<std::uint32_t>{65602, 0, 66, 40, 256, 128, 0x00100001, 3, 65536, 0, 0, 3, 0, 0xF800,
                                                  0x07E0, 0x001F}));
    EXPECT_EQ((*file)[0], 'B');
    EXPECT_EQ((*file)[1], 'M');

    // The engine's own loader has to accept the file as well, so an agreed mistake in the header
    // numbers would still show up here.
    const boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
    ASSERT_TRUE(image->LoadMemory(file->data(), static_cast<unsigned long>(file->size())));
    ASSERT_EQ(image->GetWidth(), 256);
    ASSERT_EQ(image->GetHeight(), 128);
    const ondrel::Image::BitmapPtr bitmap = image->TakeBitmap();
    ASSERT_TRUE(bitmap);
    // The conversion returns a bitmap of its own, so it gets its own owner beside the one taken
    // from the image.
    const ondrel::Image::BitmapPtr packed(FreeImage_ConvertTo16Bits565(bitmap.get()));
    ASSERT_TRUE(packed);
    for (int y = 0; y < 128; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(FreeImage_GetScanLine(packed.get(), 127 - y));
        for (int x = 0; x < 256; ++x) ASSERT_EQ(row[x], Pixel(*file, x, y)) << x << ", " << y;
    }
}

TEST_F(ThumbnailTest, WrapChecksItsSize) {
    // Six pixels do not fill 2 x 2. An empty picture is refused too, although its count of zero
    // pixels matches 0 x 0.
    EXPECT_FALSE(COrvoAlbumModule::WrapAsBitmapFile(std::vector<std::uint16_t>(6), 2, 2));
    EXPECT_FALSE(COrvoAlbumModule::WrapAsBitmapFile({}, 0, 0));
    // The pixels go in top row first and come out bottom row first, each low byte first: rows {1,
    // 2}, {3, 4}, {5, 6} are stored as 5, 6, 3, 4, 1, 2. The size is 66 + 6 * 2 = 78.
    const auto file = COrvoAlbumModule::WrapAsBitmapFile({1, 2, 3, 4, 5, 6}, 2, 3);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 78u);
    EXPECT_EQ((std::vector<std::uint8_t>(file->begin() + 66, file->end())),
              (std::vector<std::uint8_t>{5, 0, 6, 0, 3, 0, 4, 0, 1, 0, 2, 0}));
}

TEST_F(ThumbnailTest, UndecodablePicturesFail) {
    // Three kinds of bad input: an empty file, plain text, and the opening bytes of a JPEG with
    // nothing after them, which pass for a picture by signature alone.
    for (const std::string& bytes : {std::string(), std::string("not a picture"), std::string("\xFF\xD8\xFF\xE0", 4)}) {
        const auto path = Picture("bad.jpg", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_FALSE(module.MakePictureThumbnail(path));
        EXPECT_EQ(module.GetPictureWidth(), 0u);
    }
    EXPECT_FALSE(module.MakePictureThumbnail(Bstrlib::BString(u"\\Pictures\\missing.jpg")));
    // A file that is not there also leaves an error line naming its path.
    EXPECT_NE(Log().find("Album Gizmo: ERROR \\Pictures\\missing.jpg OrvoAlbumModule "), std::string::npos) << Log();
}

TEST(ExifOrientation, Reading) {
    // The smallest frame that can carry a tag: just the start and end markers of a JPEG, with no
    // picture between them.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    for (const int orientation : {1, 3, 6, 8, 5}) {
        const auto tagged = WithOrientation(jpeg, orientation);
        EXPECT_EQ(Parvel::Services::CameraAlbum::ReadExifOrientation(tagged.data(), tagged.size()), orientation);
        const auto big = WithOrientation(jpeg, orientation, true);
        EXPECT_EQ(Parvel::Services::CameraAlbum::ReadExifOrientation(big.data(), big.size()), orientation);
    }
    auto cut = WithOrientation(jpeg, 6);
    // Thirty bytes end the data before the tag can be read. The answer is then 1, upright, the
    // same as for a JPEG with no EXIF block at all.
    cut.resize(30);
    EXPECT_EQ(Parvel::Services::CameraAlbum::ReadExifOrientation(cut.data(), cut.size()), 1);
    EXPECT_EQ(Parvel::Services::CameraAlbum::ReadExifOrientation(jpeg.data(), jpeg.size()), 1);
    EXPECT_EQ(Parvel::Services::CameraAlbum::OrientationAngle(6), 90);
    EXPECT_EQ(Parvel::Services::CameraAlbum::OrientationAngle(8), 270);
    EXPECT_EQ(Parvel::Services::CameraAlbum::OrientationAngle(3), 180);
    // Orientation 5 is read back as 5 above but turns nothing: reading reports what is stored, and
    // only this step decides which values mean a turn.
    EXPECT_EQ(Parvel::Services::CameraAlbum::OrientationAngle(5), 0);
}

class VideoThumbnailTest : public ThumbnailTest {
protected:
    // Takes the factory out again so that later tests do not get this one's source. It runs before
    // the base class destroys the module, so a source the module created is still alive at this
    // point.
    ~VideoThumbnailTest() override { platform::video_thumbnail_simulation::InstallFactory(nullptr); }

    // Installs a recording source answering with a width x height picture of one 16-bit colour.
    std::shared_ptr<RecordingVideoThumbnailSource*> InstallPicture(std::optional<std::pair<int, int>> size) {
        // Stays empty when no size is given, and the source then answers with a failure.
        std::optional<platform::VideoThumbnailBitmap> answer;
        if (size) {
            platform::VideoThumbnailBitmap bitmap;
            bitmap.width = size->first;
            bitmap.height = size->second;
            bitmap.bitsPerPixel = 16;
            // The stride counts bytes and has no padding: 160 pixels make 320.
            bitmap.stride = size->first * 2;
            for (int i = 0; i < size->first * size->second; ++i) {
                // Low byte first, so red (0xF800) is stored as 00 F8. A size with a zero side adds
                // no bytes at all.
                bitmap.bits.push_back(static_cast<std::uint8_t>(kRed & 0xFF));
                bitmap.bits.push_back(static_cast<std::uint8_t>(kRed >> 8));
            }
            answer = bitmap;
        }
        // A shared slot for a pointer that does not exist yet: it holds null until the module
        // calls the factory. The source belongs to whoever asked for it, so the pointer may be
        // used only while that module lives.
        auto created = std::make_shared<RecordingVideoThumbnailSource*>(nullptr);
        // The factory runs after this method has returned, so it holds its own copies of the
        // answer and of the slot.
        platform::video_thumbnail_simulation::InstallFactory([answer, created] {
            auto source = std::make_unique<RecordingVideoThumbnailSource>(answer);
            *created = source.get();
            return source;
        });
        return created;
    }
};

TEST_F(VideoThumbnailTest, StretchedWithoutFrame) {
    const auto source = InstallPicture(std::make_pair(160, 120));
    const std::optional<BitmapFile> file = module.MakeVideoThumbnail(Bstrlib::BString(u"\\Pictures\\v.3gp"));
    ASSERT_TRUE(file);
    // Still null if the module never asked for a source, so check it before following it.
    ASSERT_NE(*source, nullptr);
    // One request is expected, with the device path unchanged and a wanted size of 256 x 256.
    EXPECT_EQ((*source)->Requests(),
              (std::vector<RecordingVideoThumbnailSource::Request>{{u"\\Pictures\\v.3gp", 256, 256}}));
    EXPECT_EQ(Width(*file), 256);
    EXPECT_EQ(Height(*file), 256);
    // Corners in the video's own colour show that no white frame was drawn.
    EXPECT_EQ(Pixel(*file, 0, 0), kRed);
    EXPECT_EQ(Pixel(*file, 255, 255), kRed);
    // The reported size is that of the bitmap the source returned, not of the stretched thumbnail.
    EXPECT_EQ(module.GetPictureWidth(), 160u);
    EXPECT_EQ(module.GetPictureHeight(), 120u);
}

TEST_F(VideoThumbnailTest, FailingSourceAndNone) {
    InstallPicture(std::nullopt);
    EXPECT_FALSE(module.MakeVideoThumbnail(Bstrlib::BString(u"\\Pictures\\v.3gp")));
    // The number is the failure code 0x80004005 (E_FAIL) written as an unsigned decimal.
    EXPECT_NE(Log().find("IGetThumbnail::get_Thumbnail  HRESULT = 2147500037  hBitmap = 0"), std::string::npos);

    // The component is created once per grabber: a new module meets a factory that makes none.
    platform::video_thumbnail_simulation::InstallFactory([] { return nullptr; });
    COrvoAlbumModule other;
    // Empties the log so that the first module's creation line does not count in the check below.
    ClearLog();
    EXPECT_FALSE(other.MakeVideoThumbnail(Bstrlib::BString(u"\\Pictures\\v.3gp")));
    EXPECT_FALSE(other.MakeVideoThumbnail(Bstrlib::BString(u"\\Pictures\\v.3gp")));
    const std::string log = Log();
    // The first and last occurrence are at the same place only if the text does not appear twice.
    // Two calls on one module must therefore not try to create the component again, even after a
    // failure.
    EXPECT_EQ(log.find("Init CLSID_GetThumbnail."), log.rfind("Init CLSID_GetThumbnail.")) << log;
    EXPECT_NE(log.find("ERROR \\Pictures\\v.3gp OrvoVideoThumnail "), std::string::npos) << log;

    // The source now succeeds but returns a bitmap 0 wide and 10 high, which has to be refused. A
    // third module is needed because the second has already made its one attempt.
    InstallPicture(std::make_pair(0, 10));
    COrvoAlbumModule third;
    EXPECT_FALSE(third.MakeVideoThumbnail(Bstrlib::BString(u"\\Pictures\\v.3gp"))) << "a zero side";
}

TEST_F(VideoThumbnailTest, TheDemoBackendReadsThePictureBesideTheVideo) {
    WriteHostFile("Pictures/v.3gp", std::string("video"));
    // The demo backend looks for the video's full name with .thumb.png added. No factory is
    // installed here, so that backend is the one that answers. The colour is red, given blue
    // first.
    WriteHostFile("Pictures/v.3gp.thumb.png", MakePicture(64, 48, FIF_PNG, {0, 0, 255, 0}, {0, 0, 255, 0}));
    const std::optional<BitmapFile> file = module.MakeVideoThumbnail(Bstrlib::BString(u"\\Pictures\\v.3gp"));
    ASSERT_TRUE(file);
    EXPECT_EQ(Pixel(*file, 128, 128), kRed);
    EXPECT_EQ(module.GetPictureWidth(), 64u);
    COrvoAlbumModule other;
    EXPECT_FALSE(other.MakeVideoThumbnail(Bstrlib::BString(u"\\Pictures\\w.3gp"))) << "no picture beside it";
}

}  // namespace
}  // namespace albumtest
