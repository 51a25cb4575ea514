// 100 pictures of 640 x 480 (half JPEG, half PNG) loaded for use as textures through AsyncImageLoader and the
// process's two loader threads, against two bare threads that decode the same files with Image::LoadFile and
// ResizeForTexture. Both wait for the last picture; wall time is what counts (the goal: within 1.2x).

#include "AsyncImageLoader.h"
#include "Decode.h"
#include "ImageLoader.h"

#include "ondrel/Image.h"
#include "ondrel/Startup.h"
#include "platform/DevicePath.h"
#include "platform/FastAlloc.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tarnwell/ThreadDispatcher.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPictures = 100;

std::u16string PicturePath(int index) {
    return platform::Utf8ToUtf16("\\p" + std::to_string(index) + (index % 2 == 0 ? ".jpg" : ".png"));
}

// A device root of its own holding the pictures: a smooth pattern with some detail, as photos have.
void WritePictures() {
    static const bool written = [] {
        ondrelInitialize();
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        platform::SetDeviceRoot(pattern);
        constexpr int kWidth = 640;
        constexpr int kHeight = 480;
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                unsigned char* pixel = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 3];
                pixel[0] = static_cast<unsigned char>(x * 255 / kWidth);
                pixel[1] = static_cast<unsigned char>(y * 255 / kHeight);
                pixel[2] = static_cast<unsigned char>((x * y) % 251);
            }
        }
        ondrel::Image image;
        if (!image.LoadMemory(pixels.data(), kWidth, kHeight, 24)) std::abort();
        for (int index = 0; index < kPictures; ++index) {
            unsigned char* data = nullptr;
            unsigned long length = 0;
            if (!image.SaveMemory(&data, &length, index % 2 == 0 ? ondrel::Image::JPEG : ondrel::Image::PNG)) std::abort();
            auto file = platform::File::Open(PicturePath(index), platform::FileAccess::Write,
                                             platform::FileDisposition::CreateAlways);
            if (!file.ok() || !file->Write(data, length).ok()) std::abort();
            fast_free(data);
        }
        return true;
    }();
    (void)written;
}

// The benchmark's thread as the UI thread: it sleeps until the loader threads post, then runs what they posted.
class UiThread {
public:
    UiThread() {
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        connection_ = dispatcher_.RequestPosted.connect([this] {
            std::lock_guard<std::mutex> lock(mutex_);
            ++posted_;
            wake_.notify_one();
        });
    }
    ~UiThread() {
        connection_.disconnect();
        CThreadDispatcher::UnregisterMainDispatcher();
    }
    void RunUntil(const std::function<bool()>& done) {
        while (!done()) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return posted_ > taken_; });
                taken_ = posted_;
            }
            dispatcher_.ProcessAll();
        }
    }

private:
    CThreadDispatcher dispatcher_;
    boost::signals2::connection connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    long posted_ = 0;
    long taken_ = 0;
};

void BM_AsyncImageLoader(benchmark::State& state) {
    WritePictures();
    UiThread ui;
    Parvel::IO::ImageLoader images([](const Parvel::IO::DecodeRequest& request, Parvel::IO::DecodedPicture& picture) {
        return Parvel::IO::Decode(Parvel::IO::PlatformImageSource(), request, Parvel::IO::LargePicture::From512,
                                  picture);
    });
    std::vector<boost::intrusive_ptr<Parvel::IO::AsyncImageLoader>> loaders;
    for (int index = 0; index < kPictures; ++index) loaders.emplace_back(new Parvel::IO::AsyncImageLoader(images));
    int completed = 0;
    struct Counter {
        int* completed;
        void On(Parvel::IO::TaskReference, int) { ++*completed; }
    } counter{&completed};
    for (const auto& loader : loaders) loader->OnComplete.Connect(&counter, &Counter::On);
    for (auto _ : state) {
        completed = 0;
        for (int index = 0; index < kPictures; ++index) {
            if (!loaders[static_cast<std::size_t>(index)]->BeginLoadFile(
                    Bstrlib::BString(PicturePath(index).c_str()), false, true)) {
                state.SkipWithError("refused");
                return;
            }
        }
        ui.RunUntil([&] { return completed == kPictures; });
    }
    for (const auto& loader : loaders) loader->OnComplete.Disconnect(&counter, &Counter::On);
    images.Shutdown();
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_AsyncImageLoader)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine pads only pictures of at most 512 a side: for these 640 x 480 pictures ResizeForTexture refuses and
// the bare threads do no texture work at all. The second form scales them to their texture size instead, as the
// loader's pictures are (fitted into 512 x 512, then padded).
void BM_TwoBareThreads(benchmark::State& state) {
    WritePictures();
    const bool rescale = state.range(0) != 0;
    for (auto _ : state) {
        auto work = [rescale](int first) {
            for (int index = first; index < kPictures; index += 2) {
                boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
                if (image->LoadFile(Bstrlib::BString(PicturePath(index).c_str()))) {
                    benchmark::DoNotOptimize(rescale ? image->RescaleForTexture() : image->ResizeForTexture());
                }
            }
        };
        std::thread one(work, 0);
        std::thread two(work, 1);
        one.join();
        two.join();
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_TwoBareThreads)->ArgName("rescale")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
