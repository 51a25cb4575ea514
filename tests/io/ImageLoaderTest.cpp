// The image loader with a gated fake decoder on one and two real threads, the test's thread pumping the UI
// thread's requests.

#include "Gate.h"
#include "IoFixture.h"

#include "AsyncImageLoader.h"
#include "ImageLoader.h"

#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"

#include <atomic>
#include <future>
#include <vector>

namespace {

using Parvel::IO::AsyncImageLoader;
using Parvel::IO::DecodedPicture;
using Parvel::IO::DecodeRequest;
using Parvel::IO::ImageLoader;
using Parvel::IO::TaskReference;

// Each decode waits at the gate, then gives a picture as wide as the request's number (from 1) and as high as
// its path is long; paths beginning with "bad" fail.
class GatedDecoder {
public:
    ImageLoader::Decoder Function() {
        return [this](const DecodeRequest& request, DecodedPicture& picture) {
            const int number = ++decodes_;
            gate.Pass();
            if (request.path.length() >= 3 && request.path[0] == u'b' && request.path[1] == u'a') return false;
            picture.image = iotest::Picture(number, static_cast<int>(request.path.length()));
            return true;
        };
    }
    iotest::Gate gate;

private:
    std::atomic<int> decodes_{0};
};

// A loader whose completions are recorded as the picture width its Image shows at that moment.
class RecordingLoader {
public:
    explicit RecordingLoader(ImageLoader& loader)
        : loader_(new AsyncImageLoader(loader)), listener_(*loader_, [this](const TaskReference&, int result) {
              EXPECT_EQ(result, 1);
              widths.push_back(loader_->GetImage()->GetWidth());
          }) {}
    ~RecordingLoader() { loader_->OnComplete.Disconnect(&listener_, &iotest::CompletionListener::On); }
    RecordingLoader(const RecordingLoader&) = delete;
    RecordingLoader& operator=(const RecordingLoader&) = delete;

    AsyncImageLoader& operator*() const { return *loader_; }
    AsyncImageLoader* operator->() const { return loader_.get(); }

    std::vector<int> widths;

private:
    boost::intrusive_ptr<AsyncImageLoader> loader_;
    iotest::CompletionListener listener_;
};

class ImageLoaderTest : public iotest::IoTest {
protected:
    GatedDecoder decoder_;
};

TEST_F(ImageLoaderTest, RefusedWhileQueuedOrDecodingAcceptedOnceDecoded) {
    ImageLoader images(decoder_.Function(), 1);
    RecordingLoader loader(images);
    RecordingLoader other(images);
    ASSERT_TRUE(other->BeginLoadFile(u"\\busy.png"));  // holds the only thread
    ASSERT_TRUE(loader->BeginLoadFile(u"\\a.png"));
    EXPECT_FALSE(loader->BeginLoadFile(u"\\a.png"));  // queued
    decoder_.gate.Release();
    decoder_.gate.WaitForArrivals(2);
    EXPECT_FALSE(loader->BeginLoadFile(u"\\b.png"));  // decoding
    EXPECT_FALSE(loader->IsRunning());                // the loader threads do the work
    decoder_.gate.Release();
    while (images.RequestIdOf(*loader) != 0) std::this_thread::yield();
    // Decoded: a new request is accepted whether or not the completion has run yet.
    ASSERT_TRUE(loader->BeginLoadFile(u"\\c.png"));
    decoder_.gate.Release();
    PumpUntil([&] { return loader.widths.size() == 2; });
    EXPECT_EQ(loader.widths, (std::vector<int>{2, 3}));
    EXPECT_EQ(other.widths, std::vector<int>{1});
}

TEST_F(ImageLoaderTest, TheOldCompletionShowsTheOldPictureWhileTheNextDecodes) {
    ImageLoader images(decoder_.Function(), 1);
    RecordingLoader loader(images);
    ASSERT_TRUE(loader->BeginLoadFile(u"\\first.png"));
    decoder_.gate.Release();
    while (images.RequestIdOf(*loader) != 0) std::this_thread::yield();  // decoded, completion not yet run
    ASSERT_TRUE(loader->BeginLoadFile(u"\\second.png"));
    decoder_.gate.WaitForArrivals(2);  // the second request is decoding now
    ui_.Pump();
    EXPECT_EQ(loader.widths, std::vector<int>{1});
    EXPECT_EQ(loader->GetImage()->GetHeight(), 10);  // "\first.png"
    decoder_.gate.Release();
    PumpUntil([&] { return loader.widths.size() == 2; });
    EXPECT_EQ(loader->GetImage()->GetHeight(), 11);
}

TEST_F(ImageLoaderTest, AnEmptyPathIsRefusedAndStartsNothing) {
    ImageLoader images(decoder_.Function(), 1);
    RecordingLoader loader(images);
    EXPECT_FALSE(loader->BeginLoadFile(u""));
    EXPECT_EQ(images.RequestIdOf(*loader), 0u);
    EXPECT_EQ(decoder_.gate.Arrived(), 0);
}

TEST_F(ImageLoaderTest, RequestIdsCountFromOneAcrossLoaders) {
    ImageLoader images(decoder_.Function(), 1);
    RecordingLoader first(images);
    RecordingLoader second(images);
    RecordingLoader third(images);
    ASSERT_TRUE(first->BeginLoadFile(u"\\1"));
    ASSERT_TRUE(second->BeginLoadFile(u"\\2"));
    ASSERT_TRUE(third->BeginLoadFile(u"\\3"));
    EXPECT_EQ(images.RequestIdOf(*first), 1u);
    EXPECT_EQ(images.RequestIdOf(*second), 2u);
    EXPECT_EQ(images.RequestIdOf(*third), 3u);
    decoder_.gate.Release(3);
    PumpUntil([&] { return first.widths.size() + second.widths.size() + third.widths.size() == 3; });
    ASSERT_TRUE(first->BeginLoadFile(u"\\4"));
    EXPECT_EQ(images.RequestIdOf(*first), 4u);  // held at the gate, so still in progress
    decoder_.gate.Release();
    PumpUntil([&] { return first.widths.size() == 2; });
}

TEST_F(ImageLoaderTest, TwoThreadsDecodeTwoRequestsAtOnce) {
    ImageLoader images(decoder_.Function(), 2);
    RecordingLoader first(images);
    RecordingLoader second(images);
    ASSERT_TRUE(first->BeginLoadFile(u"\\1"));
    ASSERT_TRUE(second->BeginLoadFile(u"\\2"));
    decoder_.gate.WaitForArrivals(2);  // both wait at the gate together
    decoder_.gate.Release(2);
    PumpUntil([&] { return first.widths.size() + second.widths.size() == 2; });
}

TEST_F(ImageLoaderTest, AFailedLoadFiresNothingAndFreesTheLoader) {
    ImageLoader images(decoder_.Function(), 1);
    RecordingLoader loader(images);
    decoder_.gate.Open();
    ASSERT_TRUE(loader->BeginLoadFile(u"bad.png"));
    PumpUntil([&] { return images.RequestIdOf(*loader) == 0; });
    EXPECT_TRUE(loader.widths.empty());
    EXPECT_EQ(loader->GetImage()->GetWidth(), 0);  // still the empty image
    ASSERT_TRUE(loader->BeginLoadFile(u"\\good.png"));
    PumpUntil([&] { return loader.widths.size() == 1; });
}

TEST_F(ImageLoaderTest, ALoaderDroppedByItsScriptStillCompletesThenGoes) {
    ImageLoader images(decoder_.Function(), 1);
    int fired = 0;
    {
        boost::intrusive_ptr<AsyncImageLoader> loader(new AsyncImageLoader(images));
        Listen(*loader, [&](const TaskReference&, int) { ++fired; });
        ASSERT_TRUE(loader->BeginLoadFile(u"\\x"));
        EXPECT_EQ(loader->GetReferenceCount(), 2);  // the queued record's
    }
    decoder_.gate.Open();
    PumpUntil([&] { return fired == 1; });
}

TEST_F(ImageLoaderTest, ShutdownWithABlockedDecodeEndsAtItsDeadline) {
    testkit::FakeClock clock;
    auto images = std::make_unique<ImageLoader>(decoder_.Function(), 1);
    boost::intrusive_ptr<AsyncImageLoader> loader(new AsyncImageLoader(*images));
    ASSERT_TRUE(loader->BeginLoadFile(u"\\blocked"));
    ASSERT_TRUE(loader->GetReferenceCount() == 2);
    decoder_.gate.WaitForArrivals(1);
    testkit::DebugOutputCapture output;
    auto shutdown = std::async(std::launch::async, [&] { images->Shutdown(); });
    // However late the shutdown began to wait, its deadline is 5000 ms of the clock after it.
    for (int step = 0; step < 49; ++step) {
        clock.AdvanceMilliseconds(100);
        EXPECT_EQ(shutdown.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout) << step;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (shutdown.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
        clock.AdvanceMilliseconds(100);
    }
    EXPECT_NE(output.utf8().find("ImageLoader: a loader thread did not end by the shutdown deadline"),
              std::string::npos);
    // The detached thread finishes its decode, posts nothing and drops its reference itself.
    decoder_.gate.Open();
    PumpUntil([&] { return loader->GetReferenceCount() == 1; });
    EXPECT_EQ(loader->GetImage()->GetWidth(), 0);
    // A later request starts new threads.
    ASSERT_TRUE(loader->BeginLoadFile(u"\\later"));
    PumpUntil([&] { return loader->GetImage()->GetWidth() != 0; });
    images.reset();
}

}  // namespace
