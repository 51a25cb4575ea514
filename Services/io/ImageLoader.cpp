#include "ImageLoader.h"

#include "AsyncImageLoader.h"

#include "platform/DebugOutput.h"
#include "tarnwell/ProcessWide.h"
#include "tarnwell/ThreadDispatcher.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Parvel::IO {

namespace {

using LoaderReference = boost::intrusive_ptr<AsyncImageLoader>;

struct PendingRequest {
    std::uint64_t id = 0;
    bool cancelled = false;
    LoaderReference loader;  // one reference, held while the request lives
    DecodeRequest request;
};

// Loader references are dropped on the UI thread: the last one destroys the loader, whose event may hold script
// references. Without a main dispatcher there is no UI thread left to hand it to.
void DropOnUiThread(LoaderReference loader) {
    if (!loader) return;
    CThreadDispatcher::PostToMainDispatcher([loader = std::move(loader)] {});
}

}  // namespace

struct ImageLoader::Shared {
    explicit Shared(Decoder decode) : decoder(std::move(decode)) {}

    const Decoder decoder;
    mutable std::mutex mutex;  // guards everything below and the loaders' request ids
    std::condition_variable work;
    std::deque<PendingRequest> pending;
    std::map<std::uint64_t, bool> inProgress;  // id -> cancelled
    std::uint64_t nextId = 1;
    bool stop = false;
    bool started = false;
};

namespace {

bool IsActiveLocked(const ImageLoader::Shared& shared, std::uint64_t id) {
    for (const PendingRequest& record : shared.pending) {
        if (record.id == id) return !record.cancelled;
    }
    const auto entry = shared.inProgress.find(id);
    return entry != shared.inProgress.end() && !entry->second;
}

void CancelLocked(ImageLoader::Shared& shared, std::uint64_t id) {
    for (PendingRequest& record : shared.pending) {
        if (record.id == id) {
            record.cancelled = true;
            return;
        }
    }
    const auto entry = shared.inProgress.find(id);
    if (entry != shared.inProgress.end()) entry->second = true;
}

}  // namespace

void ImageLoader::Serve(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        PendingRequest record;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->work.wait(lock, [&] { return shared->stop || !shared->pending.empty(); });
            if (shared->stop) return;
            record = std::move(shared->pending.front());
            shared->pending.pop_front();
            if (!record.cancelled) shared->inProgress.emplace(record.id, false);
        }
        if (record.cancelled) {
            DropOnUiThread(std::move(record.loader));
            continue;
        }
        DecodedPicture picture;
        const bool decoded = shared->decoder(record.request, picture);
        bool cancelled = false;
        bool stopped = false;
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            const auto entry = shared->inProgress.find(record.id);
            cancelled = entry != shared->inProgress.end() && entry->second;
            if (entry != shared->inProgress.end()) shared->inProgress.erase(entry);
            if (record.loader->m_RequestId.load() == record.id) record.loader->m_RequestId.store(0);
            stopped = shared->stop;
        }
        // After the shutdown the UI thread's dispatcher may be gone: nothing is handed to it any more.
        if (stopped) continue;
        if (!decoded || cancelled) {
            DropOnUiThread(std::move(record.loader));
            continue;
        }
        // The record's reference passes to the posted completion (dropped here when there is no UI thread).
        CThreadDispatcher::PostToMainDispatcher(
            [loader = std::move(record.loader), picture = std::move(picture)]() mutable {
                loader->OnLoadComplete(std::move(picture));
            });
    }
}

ImageLoader::ImageLoader(Decoder decoder, int threads)
    : shared_(std::make_shared<Shared>(std::move(decoder))), threadCount_(threads) {}

ImageLoader::~ImageLoader() { Shutdown(); }

ImageLoader& ImageLoader::Instance() {
    // Its threads post to the application's dispatcher: it ends with the application (or with the exit-time
    // destructors in a process without one), which stops and joins them while that dispatcher lives.
    static tarnwell::process_wide::Holder<std::unique_ptr<ImageLoader>> loader;
    return *loader.Get([] {
        return std::make_unique<ImageLoader>([](const DecodeRequest& request, DecodedPicture& picture) {
            return Decode(PlatformImageSource(), request, LargePicture::From512, picture);
        });
    });
}

void ImageLoader::StartThreads() {
    for (int index = 0; index < threadCount_; ++index) {
        std::unique_ptr<platform::Thread> thread =
            platform::CurrentThreadLauncher().CreateSuspended([shared = shared_] { Serve(shared); });
        if (!thread) continue;
        thread->SetPriority(kThreadPriority);
        if (thread->Resume()) threads_.push_back(std::move(thread));
    }
}

bool ImageLoader::Queue(AsyncImageLoader& loader, DecodeRequest request) {
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->stop) return false;
        const std::uint64_t current = loader.m_RequestId.load();
        if (current != 0 && IsActiveLocked(*shared_, current)) return false;
        if (current != 0) CancelLocked(*shared_, current);
        const std::uint64_t id = shared_->nextId++;
        shared_->pending.push_back(PendingRequest{id, false, LoaderReference(&loader), std::move(request)});
        loader.m_RequestId.store(id);
        first = !std::exchange(shared_->started, true);
        shared_->work.notify_one();
    }
    if (first) StartThreads();
    return true;
}

bool ImageLoader::IsActive(std::uint64_t id) const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return IsActiveLocked(*shared_, id);
}

void ImageLoader::Cancel(std::uint64_t id) {
    if (id == 0) return;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    CancelLocked(*shared_, id);
}

std::uint64_t ImageLoader::RequestIdOf(const AsyncImageLoader& loader) const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return loader.m_RequestId.load();
}

void ImageLoader::Shutdown(std::chrono::milliseconds deadline) {
    std::deque<PendingRequest> discarded;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stop = true;
        discarded.swap(shared_->pending);
        shared_->work.notify_all();
    }
    for (const std::unique_ptr<platform::Thread>& thread : threads_) {
        if (thread->JoinFor(deadline)) continue;
        thread->Detach();
        platform::OutputDebugString(u"ImageLoader: a loader thread did not end by the shutdown deadline and runs on\n");
    }
    threads_.clear();
    // A thread left running keeps the stopped state; a later request starts new threads on a fresh one, and
    // its ids go on counting.
    auto fresh = std::make_shared<Shared>(shared_->decoder);
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        fresh->nextId = shared_->nextId;
    }
    shared_ = std::move(fresh);
}

}  // namespace Parvel::IO
