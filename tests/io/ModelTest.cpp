// A model of scripts using all three loader classes at once on real threads: random begins, cancels and
// dropped script references, the UI thread pumping in between. Each request completes at most once and never
// after its Cancel returned, and every object is destroyed at the end. Run under ThreadSanitizer as well.

#include "IoFixture.h"

#include "AsyncImageFactoryLoader.h"
#include "AsyncImageLoader.h"
#include "ImageLoader.h"
#include "MusicAsyncImageLoader.h"

#include <atomic>
#include <random>
#include <string>
#include <thread>

namespace {

using Parvel::IO::AsyncImageFactoryLoader;
using Parvel::IO::AsyncImageLoader;
using Parvel::IO::AsyncTask;
using Parvel::IO::DecodedPicture;
using Parvel::IO::DecodeRequest;
using Parvel::IO::ImageLoader;
using Parvel::IO::ImageSource;
using Parvel::IO::MusicAsyncImageLoader;
using Parvel::IO::TaskReference;

std::atomic<int> g_Destroyed{0};

template <class Loader>
class Counted final : public Loader {
public:
    template <class... Arguments>
    explicit Counted(Arguments&... arguments) : Loader(arguments...) {}
    ~Counted() override { ++g_Destroyed; }
};

// Tiny pictures at once, from any thread: the probe finds nothing, so the engine's path is taken.
class InstantSource final : public ImageSource {
public:
    Imaging::BitmapPtr Probe(const Bstrlib::BString&) override { return nullptr; }
    bool LoadFile(const Bstrlib::BString&, ondrel::Image& image) override {
        std::this_thread::yield();
        const unsigned char pixels[4 * 2 * 2] = {};
        return image.LoadMemory(pixels, 2, 2, 32);
    }
    bool Convert(const Imaging::BitmapPtr&, ondrel::Image&) override { return false; }
};

enum class Kind { Async, Music, Factory };

struct Track {
    Kind kind = Kind::Async;
    int outstanding = 0;  // completions still allowed
    int accepted = 0;
    int completed = 0;
};

class ModelTest : public iotest::IoTest {};

TEST_F(ModelTest, EachRequestCompletesAtMostOnceAndNeverAfterCancel) {
    iotest::WritePicture(u"\\src.jpg", 16, 12, ondrel::Image::JPEG);
    ImageLoader images([](const DecodeRequest&, DecodedPicture& picture) {
        std::this_thread::yield();
        picture.image = iotest::Picture(2, 2);
        return true;
    });
    InstantSource source;
    g_Destroyed = 0;

    constexpr int kSlots = 9;
    std::vector<boost::intrusive_ptr<AsyncTask>> slots(kSlots);
    std::vector<AsyncTask*> slotTask(kSlots, nullptr);
    std::vector<int> slotTrack(kSlots, -1);
    std::vector<Track> tracks;
    int created = 0;
    std::mt19937 random(46);

    for (int step = 0; step < 600; ++step) {
        const int slot = static_cast<int>(random() % kSlots);
        const Kind kind = static_cast<Kind>(slot % 3);
        switch (random() % 4) {
        case 0:
        case 1: {  // begin, making the slot's object when it has none
            if (!slots[slot]) {
                AsyncTask* task = kind == Kind::Async   ? static_cast<AsyncTask*>(new Counted<AsyncImageLoader>(images))
                                  : kind == Kind::Music ? static_cast<AsyncTask*>(new Counted<MusicAsyncImageLoader>(source))
                                                        : static_cast<AsyncTask*>(new Counted<AsyncImageFactoryLoader>());
                slots[slot] = task;
                slotTask[slot] = task;
                ++created;
                slotTrack[slot] = static_cast<int>(tracks.size());
                tracks.push_back(Track{kind});
                const int index = slotTrack[slot];
                Listen(*task, [&tracks, index](const TaskReference&, int) {
                    Track& track = tracks[static_cast<std::size_t>(index)];
                    EXPECT_GT(track.outstanding, 0) << "completion " << track.completed << " of object " << index;
                    --track.outstanding;
                    ++track.completed;
                });
            }
            Track& track = tracks[static_cast<std::size_t>(slotTrack[slot])];
            const std::u16string destination = u"\\out" + std::u16string(1, static_cast<char16_t>(u'0' + slot)) + u".png";
            bool accepted = false;
            switch (kind) {
            case Kind::Async: accepted = static_cast<AsyncImageLoader*>(slotTask[slot])->BeginLoadFile(u"\\a"); break;
            case Kind::Music:
                accepted = static_cast<MusicAsyncImageLoader*>(slotTask[slot])->BeginLoadFile(u"\\m", false, true);
                break;
            case Kind::Factory:
                accepted = static_cast<AsyncImageFactoryLoader*>(slotTask[slot])
                               ->ResizeImage(u"\\src.jpg", Bstrlib::BString(destination.c_str()), 4, 8, 8, true, false);
                break;
            }
            if (accepted) {
                ++track.accepted;
                ++track.outstanding;
            }
            break;
        }
        case 2:  // cancel: nothing of that run may complete afterwards
            if (slots[slot]) {
                slotTask[slot]->Cancel();
                Track& track = tracks[static_cast<std::size_t>(slotTrack[slot])];
                if (track.kind != Kind::Async) track.outstanding = 0;
            }
            break;
        case 3:  // the script drops its handle; the object lives on while its work does
            slots[slot].reset();
            break;
        }
        if (random() % 3 == 0) ui_.Pump();
    }
    for (auto& slot : slots) slot.reset();
    PumpUntil([&] { return g_Destroyed.load() == created; });
    EXPECT_EQ(g_Destroyed.load(), created);
    for (const Track& track : tracks) {
        EXPECT_LE(track.completed, track.accepted);
        // Loads through the image loader always decode here, and nothing cancels them.
        if (track.kind == Kind::Async) {
            EXPECT_EQ(track.completed, track.accepted);
        }
    }
}

}  // namespace
