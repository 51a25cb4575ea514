// The decoding steps on real picture files, and the two task-thread loaders on the manual launcher.

#include "IoFixture.h"

#include "AsyncImageFactoryLoader.h"
#include "AsyncImageLoader.h"
#include "Decode.h"
#include "ImageLoader.h"
#include "MusicAsyncImageLoader.h"

#include "kit/ManualThreadLauncher.h"

#include <string>
#include <vector>

namespace {

using Parvel::IO::AsyncImageFactoryLoader;
using Parvel::IO::AsyncImageLoader;
using Parvel::IO::Decode;
using Parvel::IO::DecodedPicture;
using Parvel::IO::DecodeRequest;
using Parvel::IO::ImageLoader;
using Parvel::IO::ImageSource;
using Parvel::IO::LargePicture;
using Parvel::IO::MusicAsyncImageLoader;
using Parvel::IO::PlatformImageSource;
using Parvel::IO::TaskReference;

// Builds a 16.16 fixed-point value, dropping any bits below 1/65536. The shares used here are
// exact: 300/512 becomes raw 38400 and 200/256 becomes raw 51200, so they can be compared for
// equality.
tarnwell::fixed Ratio(float ratio) { return tarnwell::fixed::FromRaw(static_cast<std::int32_t>(ratio * 65536.0f)); }

// Pictures that the engine's decoder would not give: LoadFile hands out a prepared picture (and can run a hook
// before it returns); the probe and conversion are the real ones.
class PreparedSource final : public ImageSource {
public:
    explicit PreparedSource(int width, int height) : width_(width), height_(height) {}
    Imaging::BitmapPtr Probe(const Bstrlib::BString& path) override { return PlatformImageSource().Probe(path); }
    // The path is ignored, so the picture returned can differ in size from the file that Probe
    // reads. The prepared picture goes through an in-memory BMP because the result must be loaded
    // into the Image object the caller passed in.
    bool LoadFile(const Bstrlib::BString&, ondrel::Image& image) override {
        const auto prepared = iotest::Picture(width_, height_);
        unsigned char* data = nullptr;
        unsigned long length = 0;
        if (!prepared->SaveMemory(&data, &length, ondrel::Image::BMP)) return false;
        const bool loaded = image.LoadMemory(data, length);
        fast_free(data);
        // The intrusive_ptr adds a reference, so the image outlives the caller's own use of it.
        loaded_.emplace_back(&image);  // kept, to see what was done to it afterwards
        // Runs after decoding but before control returns to the caller, so a hook can act between
        // the decode and the texture steps.
        if (onLoad) onLoad();
        return loaded;
    }
    bool Convert(const Imaging::BitmapPtr& probe, ondrel::Image& image) override {
        return PlatformImageSource().Convert(probe, image);
    }
    // Empty unless a test sets it, hence the check before the call.
    std::function<void()> onLoad;
    std::vector<boost::intrusive_ptr<ondrel::Image>> loaded_;

private:
    int width_;
    int height_;
};

class DecodeTest : public iotest::IoTest {
protected:
    // The path is copied into a u16string first because a string_view need not end in a null,
    // which c_str() guarantees. The picture is returned even when decoding fails, so pass `ok`
    // wherever the outcome matters.
    DecodedPicture DecodeFile(std::u16string_view path, bool rescale, bool resize, LargePicture large,
                              bool useFactory = false, bool* ok = nullptr) {
        DecodedPicture picture;
        const bool decoded =
            Decode(PlatformImageSource(), DecodeRequest{Bstrlib::BString(std::u16string(path).c_str()), rescale, resize,
                                                        useFactory},
                   large, picture);
        if (ok != nullptr) *ok = decoded;
        return picture;
    }
};

// Padding grows the sides to the next powers of two, 300 to 512 and 200 to 256, and the texture
// coordinates then give the part the picture covers. Rescaling stretches the picture over the
// whole texture, so its share is 1.
TEST_F(DecodeTest, A300By200PicturePaddedGetsItsShareOfTheTexture) {
    iotest::WritePicture(u"\\p.png", 300, 200, ondrel::Image::PNG);
    bool ok = false;
    const DecodedPicture picture = DecodeFile(u"\\p.png", false, true, LargePicture::From512, false, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(picture.image->GetWidth(), 512);
    EXPECT_EQ(picture.image->GetHeight(), 256);
    EXPECT_EQ(picture.textureCoords.x, tarnwell::fixed());
    EXPECT_EQ(picture.textureCoords.width, Ratio(300.0f / 512.0f));
    EXPECT_EQ(picture.textureCoords.height, Ratio(200.0f / 256.0f));
    // Rescaled instead: the whole texture.
    const DecodedPicture scaled = DecodeFile(u"\\p.png", true, false, LargePicture::From512);
    EXPECT_EQ(scaled.image->GetWidth(), 512);
    EXPECT_EQ(scaled.textureCoords.width, tarnwell::fixed::FromInt(1));
}

// Which decoder a picture goes through shows in its depth: the imaging helpers give 32 bits, the engine's
// decoder keeps the file's 24.
TEST_F(DecodeTest, LargePicturesGoThroughTheImagingHelpersByEachClassRule) {
    struct Row {
        int width;
        LargePicture rule;
        bool useFactory;
        int depth;
    };
    // The rows sit on both sides of each limit: 511 and 512 for From512, 512 and 513 for Above512.
    // The 100-wide row shows that useFactory picks the imaging helpers whatever the width.
    const Row rows[] = {
        {511, LargePicture::From512, false, 24},  {512, LargePicture::From512, false, 32},
        {512, LargePicture::Above512, false, 24}, {513, LargePicture::Above512, false, 32},
        {100, LargePicture::Above512, true, 32},  {600, LargePicture::From512, false, 32},
    };
    for (const Row& row : rows) {
        // The height stays at 8 so that the width alone decides. The file is created anew for each
        // row under the same name.
        iotest::WritePicture(u"\\w.png", row.width, 8, ondrel::Image::PNG);
        bool ok = false;
        const DecodedPicture picture = DecodeFile(u"\\w.png", false, false, row.rule, row.useFactory, &ok);
        ASSERT_TRUE(ok) << row.width;
        EXPECT_EQ(picture.image->GetDepth(), row.depth) << row.width;
        // Even with rescale and resize both off, a side over the limit is brought down: 513 and
        // 600 both come out as 512.
        EXPECT_EQ(picture.image->GetWidth(), std::min(row.width, 512)) << row.width;
    }
}

TEST_F(DecodeTest, MissingOrDamagedFilesFail) {
    MakeHostFile("junk.png", "not a picture");
    for (const char16_t* path : {u"\\none.png", u"\\junk.png"}) {
        for (const bool useFactory : {false, true}) {
            // Starts as the opposite of the expected value, so the check passes only if Decode
            // really reported a failure.
            bool ok = true;
            DecodeFile(path, false, false, LargePicture::From512, useFactory, &ok);
            EXPECT_FALSE(ok);
        }
    }
}

TEST_F(DecodeTest, ARescaleFollowsAFailedResize) {
    // The probe sees this 20-wide file, which keeps the request on the engine's path and so on
    // PreparedSource::LoadFile. A 600-wide file would go to the imaging helpers under Above512.
    iotest::WritePicture(u"\\s.png", 20, 10, ondrel::Image::PNG);
    PreparedSource source(600, 200);  // too wide to pad
    DecodedPicture picture;
    ASSERT_TRUE(Decode(source, DecodeRequest{u"\\s.png", false, true, false}, LargePicture::Above512, picture));
    // The request asked for padding, not rescaling, yet the 600 by 200 picture is stretched to 512
    // by 256 and fills the texture.
    EXPECT_EQ(picture.image->GetWidth(), 512);
    EXPECT_EQ(picture.image->GetHeight(), 256);
    EXPECT_EQ(picture.textureCoords.width, tarnwell::fixed::FromInt(1));
    EXPECT_EQ(picture.textureCoords.height, tarnwell::fixed::FromInt(1));
}

TEST_F(DecodeTest, TheAsyncLoaderUsesTheRuleFrom512AndTheMusicLoaderAbove512) {
    // 512 is the one width on which the two rules disagree, so the depth tells them apart: 32 bits
    // under From512, 24 under Above512.
    iotest::WritePicture(u"\\edge.png", 512, 8, ondrel::Image::PNG);
    // The rule is fixed by this decoder function. The ImageLoader is declared before the loader
    // that refers to it, so it is destroyed after it.
    ImageLoader images([](const DecodeRequest& request, DecodedPicture& picture) {
        return Decode(PlatformImageSource(), request, LargePicture::From512, picture);
    });
    boost::intrusive_ptr<AsyncImageLoader> async(new AsyncImageLoader(images));
    int asyncFired = 0;
    Listen(*async, [&](const TaskReference&, int) { ++asyncFired; });
    ASSERT_TRUE(async->BeginLoadFile(u"\\edge.png"));
    PumpUntil([&] { return asyncFired == 1; });
    EXPECT_EQ(async->GetImage()->GetDepth(), 32);

    testkit::ManualThreadLauncher launcher;
    boost::intrusive_ptr<MusicAsyncImageLoader> music(new MusicAsyncImageLoader);
    std::vector<int> results;
    Listen(*music, [&](const TaskReference&, int result) { results.push_back(result); });
    ASSERT_TRUE(music->BeginLoadFile(u"\\edge.png", false, true));
    EXPECT_FALSE(music->BeginLoadFile(u"\\edge.png"));  // unreported
    // The load waits for RunNext, and its completion then waits for the pump. With no real thread
    // involved, one Pump is enough, unlike the PumpUntil above.
    EXPECT_TRUE(launcher.RunNext());
    ui_.Pump();
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(music->GetImage()->GetDepth(), 24);
    EXPECT_EQ(music->GetTextureCoords().width, tarnwell::fixed::FromInt(1));
    // 512 and 8 are already powers of two, so nothing is padded and both shares are 1.
    EXPECT_EQ(music->GetTextureCoords().height, Ratio(8.0f / 8.0f));
    // A failed run fires 0 and keeps the picture it had.
    ASSERT_TRUE(music->BeginLoadFile(u"\\none.png"));
    EXPECT_TRUE(launcher.RunNext());
    ui_.Pump();
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
    EXPECT_EQ(music->GetImage()->GetWidth(), 512);
    // The previous run has been reported by now, so the refusal is due to the empty path.
    EXPECT_FALSE(music->BeginLoadFile(u""));
}

TEST_F(DecodeTest, ACancelledMusicLoadFiresNothingAndSkipsTheTextureWork) {
    iotest::WritePicture(u"\\m.png", 30, 20, ondrel::Image::PNG);
    testkit::ManualThreadLauncher launcher;
    // A size that padding would change to 512 by 256, so an untouched 300 by 200 proves the step
    // was skipped.
    PreparedSource source(300, 200);
    boost::intrusive_ptr<MusicAsyncImageLoader> music(new MusicAsyncImageLoader(source));
    int fired = 0;
    Listen(*music, [&](const TaskReference&, int) { ++fired; });
    source.onLoad = [&] { music->Cancel(); };  // while the picture is decoded
    ASSERT_TRUE(music->BeginLoadFile(u"\\m.png", false, true));
    EXPECT_TRUE(launcher.RunNext());
    // Zero means that no completion was even queued for the UI thread.
    EXPECT_EQ(ui_.Pump(), 0);
    EXPECT_EQ(fired, 0);
    ASSERT_EQ(source.loaded_.size(), 1u);
    EXPECT_EQ(source.loaded_[0]->GetWidth(), 300);  // not padded to 512
    EXPECT_EQ(source.loaded_[0]->GetHeight(), 200);
    EXPECT_EQ(music->GetImage()->GetWidth(), 0);
    // The run has given back its own reference, leaving just the one held by `music`.
    EXPECT_EQ(music->GetReferenceCount(), 1);
}

TEST_F(DecodeTest, TheFactoryLoaderWritesByEncoderTypeAndFailsOutsideThem) {
    iotest::WritePicture(u"\\src.jpg", 64, 48, ondrel::Image::JPEG);
    testkit::ManualThreadLauncher launcher;
    boost::intrusive_ptr<AsyncImageFactoryLoader> factory(new AsyncImageFactoryLoader);
    EXPECT_EQ(factory->GetQuality(), 100);
    std::vector<int> results;
    Listen(*factory, [&](const TaskReference&, int result) { results.push_back(result); });
    struct Row {
        int encoderType;
        unsigned width;
        bool allowEnlarging;
        int result;
    };
    // A bad encoder type (7 or -1) does not make ResizeImage refuse: the run is accepted and
    // reports 0. The last row has a valid type but fails on its huge size.
    const Row rows[] = {{4, 32, false, 1}, {1, 32, false, 1}, {7, 32, false, 0}, {-1, 32, false, 0},
                        {4, 100000, true, 0}};
    for (const Row& row : rows) {
        ASSERT_TRUE(factory->ResizeImage(u"\\src.jpg", u"\\out.img", row.encoderType, row.width, row.width, true,
                                         row.allowEnlarging));
        // Refused because the accepted run has not been reported yet.
        EXPECT_FALSE(factory->ResizeImage(u"\\src.jpg", u"\\out.img", 4, 1, 1, true, false));
        EXPECT_TRUE(launcher.RunNext());
        ui_.Pump();
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back(), row.result) << row.encoderType << " " << row.width;
    }
    // One result per accepted run; the refused calls added none.
    EXPECT_EQ(results.size(), 5u);
    ondrel::Image written;
    EXPECT_TRUE(written.LoadFile(u"\\out.img"));
    // 64 by 48 fitted into 32 by 32 with its proportions kept is halved to 32 by 24. The three
    // failing rows came later and left this file readable.
    EXPECT_EQ(written.GetWidth(), 32);
    EXPECT_EQ(written.GetHeight(), 24);
    EXPECT_FALSE(factory->ResizeImage(u"", u"\\out.img", 4, 1, 1, true, false));
}

}  // namespace
