// Contact pictures: the stored stream decoded into a square texture with its texture coordinates, the size
// warnings, and image files stored as reduced JPEGs.

#include "ContactsFixture.h"

#include "ContactPicture.h"
#include "kit/HeadlessStage.h"
#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "platform/FastAlloc.h"
#include "platform/Files.h"

#include <FreeImage.h>
#include <boost/intrusive_ptr.hpp>

namespace contacts_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Channels are listed red first, so the braces in the tests read as r, g, b, while the pixel
// buffers below hold blue first.
struct Colour {
    std::uint8_t r, g, b;
    bool operator==(const Colour& other) const { return r == other.r && g == other.g && b == other.b; }
};

// A 24-bit picture whose colour at x, y (from the top) comes from `colourAt`.
template <class ColourAt>
boost::intrusive_ptr<ondrel::Image> Picture(int width, int height, ColourAt colourAt) {
    // Each row is padded to a multiple of four bytes. A width of 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives 16; a width of 40 needs 120 and stays at 120.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour colour = colourAt(x, y);
            // Rows go bottom first, pixels as blue, green, red.
            unsigned char* pixel = &pixels[static_cast<std::size_t>((height - 1 - y) * rowBytes + x * 3)];
            pixel[0] = colour.b;
            pixel[1] = colour.g;
            pixel[2] = colour.r;
        }
    }
    boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
    // This overload takes raw pixels with their size and depth. EXPECT is used because gtest's
    // ASSERT macros return without a value and cannot stand in a function that returns one.
    EXPECT_TRUE(image->LoadMemory(pixels.data(), width, height, 24));
    return image;
}

// A gradient encoded as a PNG file in memory. Colours wrap at 256, so x = 300 is stored as 44,
// which does not matter because the tests using it compare sizes and bytes, not colours.
Bytes Png(int width, int height) {
    const auto image = Picture(width, height, [](int x, int y) {
        return Colour{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90};
    });
    unsigned char* data = nullptr;
    unsigned long length = 0;
    EXPECT_TRUE(image->SaveMemory(&data, &length, ondrel::Image::PNG));
    Bytes bytes(data, data + length);
    // SaveMemory hands over a buffer that the caller has to release with fast_free, so the bytes
    // are copied into the vector first.
    fast_free(data);
    return bytes;
}

// FreeImage counts rows from the bottom, so the row is flipped: in a bitmap 128 high, row 0 from
// the top is scanline 127.
Colour PixelOf(FIBITMAP* bitmap, int x, int yFromTop) {
    RGBQUAD quad{};
    FreeImage_GetPixelColor(bitmap, static_cast<unsigned>(x), FreeImage_GetHeight(bitmap) - 1 - static_cast<unsigned>(yFromTop),
                            &quad);
    return Colour{quad.rgbRed, quad.rgbGreen, quad.rgbBlue};
}

class ContactPictureTest : public ContactsFixture {
protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        previousUiThread_ = ondrel::Movie::g_dwThreadId;
        // The movie code keeps the id of its UI thread in a global. The test's own thread takes
        // that role, and the previous value is kept for TearDown because the global outlives the
        // test.
        ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
        ASSERT_TRUE(stage_.initialized());
    }
    void TearDown() override {
        // The base fixture is torn down first, while this thread is still registered as the UI
        // thread.
        ContactsFixture::TearDown();
        ondrel::Movie::g_dwThreadId = previousUiThread_;
    }

    // Pump runs before the contact is opened, so the message about its creation is already handled
    // and cannot disturb what a test checks later.
    contacts::PoomContactPtr Contact(const store::ContactSpec& spec) {
        const pim::CEOID oid = store::AddContact(spec);
        Pump();
        return Database().GetContactByOid(oid);
    }

    std::uint32_t previousUiThread_ = 0;
    // As a member the stage is built before SetUp and destroyed after TearDown, so it exists for
    // as long as a test handles textures.
    testkit::HeadlessStage stage_{64, 64};
};

TEST_F(ContactPictureTest, TheLargestCentredSquareBecomesTheTexture) {
    const Colour blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0};
    struct Case {
        int width, height;
        int side;
    };
    // Wide, tall and square pictures: the middle third (or the whole square) is red.
    for (const Case c : {Case{300, 100, 100}, Case{100, 300, 100}, Case{64, 64, 64}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const auto image = Picture(c.width, c.height, [&](int x, int y) {
            // Colours change along the longer side only. For 300 x 100 a third is 100, so columns
            // 100 to 199 are red, which is exactly the centred square.
            const int along = c.width > c.height ? x : y;
            const int third = (c.width > c.height ? c.width : c.height) / 3;
            if (c.width == c.height) return red;
            return along < third ? blue : along < 2 * third ? red : green;
        });
        contacts::ContactPicture picture;
        ASSERT_TRUE(picture.SetFromImage(*image));
        ASSERT_TRUE(picture.HasTexture());
        // SetFromImage reworks the image it is given, so its width is now that of the texture: the
        // next power of two, 128 for a side of 100 and 64 for a side of 64.
        const int texture = ondrel::Image::NextPowerTwo(c.side);
        EXPECT_EQ(image->GetWidth(), texture);
        EXPECT_EQ(picture.GetUV(), (ondrel::RectF{tarnwell::fixed::FromInt(0), tarnwell::fixed::FromInt(0),
                                                   tarnwell::fixed::FromFloat(float(c.side) / float(texture)),
                                                   tarnwell::fixed::FromFloat(float(c.side) / float(texture))}));
        const ondrel::Image::BitmapPtr bitmap = image->TakeBitmap();
        // The two opposite corners catch a crop that is off by one pixel: in the wide picture,
        // starting at column 99 would put blue in the first corner, and starting at 101 would put
        // green in the last.
        EXPECT_EQ(PixelOf(bitmap.get(), 0, 0), red);
        EXPECT_EQ(PixelOf(bitmap.get(), c.side - 1, c.side - 1), red);
    }
    // 300 x 100: the texture is 128 wide, so the coordinates are 100 / 128.
    const auto wide = Picture(300, 100, [](int, int) { return Colour{1, 2, 3}; });
    contacts::ContactPicture picture;
    ASSERT_TRUE(picture.SetFromImage(*wide));
    // 100 / 128 is 0.78125, and in 16.16 fixed point that is 0.78125 * 65536 = 51200.
    EXPECT_EQ(picture.GetUV().width, tarnwell::fixed::FromRaw(51200));
    EXPECT_EQ(picture.GetUV().height, tarnwell::fixed::FromRaw(51200));
}

TEST_F(ContactPictureTest, GetPictureDecodesOnceAndLogsSizeAndTime) {
    const Bytes png = Png(40, 20);
    const contacts::PoomContactPtr contact = Contact(store::ContactSpec().Text(kFileAs, u"Ann").Stream(kPicture, png));
    const tarnwell::optional<contacts::ContactPicture> first = contact->GetPicture();
    ASSERT_TRUE(first.HasValue);
    EXPECT_TRUE(first.Value.HasTexture());
    // The size logged is that of the stored stream, not of the decoded pixels.
    EXPECT_TRUE(Logged("0 Contacts - Picture is " + std::to_string(png.size()) + " bytes large\n"));
    EXPECT_TRUE(Logged("0 Contacts - Retrieved contact picture in 0\n"));

    // The second call is served from the cache: no store read, the same texture.
    log.lines.clear();
    store::ClearJournal();
    const tarnwell::optional<contacts::ContactPicture> second = contact->GetPicture();
    ASSERT_TRUE(second.HasValue);
    EXPECT_EQ(second.Value.GetTexture(), first.Value.GetTexture());
    EXPECT_TRUE(store::Journal().empty());
    // The time is logged for a cached picture too, but the size line is missing because no stream
    // was read.
    EXPECT_EQ(log.lines, std::vector<std::string>{"0 Contacts - Retrieved contact picture in 0\n"});
}

TEST_F(ContactPictureTest, PicturesFromThirtyTwoKilobytesOnAreReportedAsTooLargeToSync) {
    const std::string warning = "3 Contacts - !!! Picture may be too large to sync !!!\n";
    const std::string advice = "3 Contacts - \tIf you are using an older build try re-saving the picture\n";
    // The two sizes lie on either side of the limit: 32767 bytes pass quietly, and 32768, which is
    // 32 * 1024, is the first size that warns.
    for (const std::size_t size : {std::size_t{32767}, std::size_t{32768}}) {
        SCOPED_TRACE(size);
        log.lines.clear();
        Bytes padded = Png(16, 16);
        // Zero bytes are appended after the complete PNG to reach the exact size. Whether the
        // padded stream decodes is left unchecked, as only the log matters here.
        padded.resize(size);
        const contacts::PoomContactPtr contact = Contact(store::ContactSpec().Stream(kPicture, padded));
        contact->GetPicture();
        EXPECT_TRUE(Logged("0 Contacts - Picture is " + std::to_string(size) + " bytes large\n"));
        // One expectation serves both rounds: the line has to be present for 32768 and absent for
        // 32767.
        EXPECT_EQ(Logged(warning), size == 32768);
        EXPECT_EQ(Logged(advice), size == 32768);
    }
}

TEST_F(ContactPictureTest, NoPictureOrOneThatDoesNotDecodeGivesNothing) {
    const contacts::PoomContactPtr without = Contact(store::ContactSpec().Text(kFileAs, u"Bob"));
    log.lines.clear();
    EXPECT_FALSE(without->GetPicture().HasValue);
    // Without a stream there is no size to report, so the time is the only line written.
    EXPECT_EQ(log.lines, std::vector<std::string>{"0 Contacts - Retrieved contact picture in 0\n"});

    const contacts::PoomContactPtr broken = Contact(store::ContactSpec().Stream(kPicture, Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(broken->GetPicture().HasValue);
    // Nothing was cached: the next call reads the store again.
    store::ClearJournal();
    EXPECT_FALSE(broken->GetPicture().HasValue);
    EXPECT_FALSE(store::Journal().empty());
}

TEST_F(ContactPictureTest, ImageFilesAreStoredWithTheShorterSideAt256AsJpeg) {
    struct Case {
        int width, height;
        int storedWidth, storedHeight;
    };
    // 640 x 480 gets the box 341 x 256; fitting into it by the smaller ratio gives 341 x 255.
    // Likewise 480 x 640 (box 256 x 341) gives 255 x 341 and 1000 x 257 (box 996 x 256) gives 996 x 255.
    const Case cases[] = {{640, 480, 341, 255}, {480, 640, 255, 341}, {200, 300, 200, 300}, {300, 256, 300, 256},
                          {1000, 257, 996, 255}};
    // For 640 x 480 the ratios are 341 / 640 = 0.5328 and 256 / 480 = 0.5333. The smaller one
    // gives a height of 480 * 0.5328 = 255.75, cut to 255. The sizes 200 x 300 and 300 x 256 have
    // a shorter side of at most 256 and are stored unscaled.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Bytes png = Png(c.width, c.height);
        // CreateAlways replaces the file of the previous round, so one path serves all the cases.
        ASSERT_TRUE(platform::File::Open(u"\\photo.png", platform::FileAccess::Write,
                                         platform::FileDisposition::CreateAlways)
                        ->Write(png.data(), png.size()));
        const pim::CEOID oid = store::AddContact(store::ContactSpec().Text(kFileAs, u"Cy"));
        Pump();
        const contacts::PoomContactPtr contact = Database().GetContactByOid(oid);
        EXPECT_EQ(contact->SetPictureByPath(Bstrlib::BString(u"\\photo.png")), 0);
        // Read straight from the store rather than through the contact, so the check covers what
        // was really saved.
        const Bytes stored = store::ContactStream(oid, kPicture);
        ASSERT_GE(stored.size(), 3u);
        EXPECT_EQ(stored[0], 0xFF);  // a JPEG
        EXPECT_EQ(stored[1], 0xD8);
        const boost::intrusive_ptr<ondrel::Image> decoded(new ondrel::Image);
        // Without width, height and depth this overload decodes an encoded file, so the sizes
        // below come from the stored JPEG itself.
        ASSERT_TRUE(decoded->LoadMemory(stored.data(), static_cast<unsigned long>(stored.size())));
        EXPECT_EQ(decoded->GetWidth(), c.storedWidth);
        EXPECT_EQ(decoded->GetHeight(), c.storedHeight);
    }
}

TEST_F(ContactPictureTest, StoringAPictureFailsWithTwoAndLeavesTheOldOne) {
    const Bytes old = Png(8, 8);
    const pim::CEOID oid = store::AddContact(store::ContactSpec().Stream(kPicture, old));
    Pump();
    const contacts::PoomContactPtr contact = Database().GetContactByOid(oid);
    // A missing file, a file that is no picture, a stream that cannot be opened, a save that fails.
    EXPECT_EQ(contact->SetPictureByPath(Bstrlib::BString(u"\\missing.png")), 2);
    const Bytes junk{'n', 'o', 't'};
    ASSERT_TRUE(platform::File::Open(u"\\junk.png", platform::FileAccess::Write, platform::FileDisposition::CreateAlways)
                    ->Write(junk.data(), junk.size()));
    EXPECT_EQ(contact->SetPictureByPath(Bstrlib::BString(u"\\junk.png")), 2);
    const Bytes png = Png(20, 20);
    ASSERT_TRUE(platform::File::Open(u"\\new.png", platform::FileAccess::Write, platform::FileDisposition::CreateAlways)
                    ->Write(png.data(), png.size()));
    // The new file is valid, so loading and encoding get through and the failure hits the opening
    // of the picture stream. The old bytes must still be there afterwards.
    store::InjectFailure(store::Call::OpenProperty, pim::E_FAIL);
    EXPECT_EQ(contact->SetPictureByPath(Bstrlib::BString(u"\\new.png")), 2);
    EXPECT_EQ(store::ContactStream(oid, kPicture), old);
    // This time the stream can be opened and the failure comes only when the item is saved.
    store::InjectFailure(store::Call::Save, pim::E_FAIL);
    EXPECT_EQ(contact->SetPictureByPath(Bstrlib::BString(u"\\new.png")), 2);

    // A contact that is not in the store stores nothing.
    contacts::PoomContact detached(nullptr);
    EXPECT_EQ(detached.SetPictureByPath(Bstrlib::BString(u"\\new.png")), 2);
}

TEST_F(ContactPictureTest, TheCachedPictureStaysUntilAFavouriteChanges) {
    // The contact is a favourite from the start, so it belongs to the favourites result, whose
    // contacts are told about store changes.
    const pim::CEOID oid =
        store::AddContact(store::ContactSpec().Text(kFileAs, u"Di").Bool(FavoriteId(), true).Stream(kPicture, Png(8, 8)));
    Pump();
    const auto favorites = Database().GetFavorite();
    ASSERT_EQ(favorites->GetCount(), 1u);
    // The result owns this contact, and a reset would replace it. The pointer stays usable below
    // because changing the picture keeps the count at 1, so no reset happens.
    contacts::PoomContact* favorite = favorites->GetItem(0);
    const auto before = favorite->GetPicture();
    ASSERT_TRUE(before.HasValue);
    EXPECT_EQ(before.Value.GetTexture().use_count(), 2);  // the cache and this copy

    // Storing a new picture does not touch the cache; the store's change message drops it.
    store::ChangeContact(oid, store::ContactSpec().Stream(kPicture, Png(16, 16)));
    Pump();
    // Only the test's own copy is left, which shows that the change message made the contact drop
    // its cached picture before anyone asked for it again.
    EXPECT_EQ(before.Value.GetTexture().use_count(), 1);
    const auto after = favorite->GetPicture();
    ASSERT_TRUE(after.HasValue);
    // The old copy is still held, so its texture cannot have been freed and its address reused;
    // different pointers really mean a newly decoded picture.
    EXPECT_NE(after.Value.GetTexture(), before.Value.GetTexture());
}

}  // namespace
}  // namespace contacts_test
