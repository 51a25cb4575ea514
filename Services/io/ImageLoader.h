#pragma once
// ImageLoader: the process-wide FIFO of AsyncImageLoader requests, served by two loader threads. Requests are
// numbered from 1 across all loaders; each decodes into a picture of its own, which the UI thread hands to its
// loader before OnComplete fires, so a new request of a loader never touches the picture scripts are reading.
//
// The threads start with the first request and stop in Shutdown (the application's shutdown, and the process's
// exit): the stop flag is raised, each thread is given the deadline to end and then detached and logged. A
// detached thread keeps what it shared with the loader, posts nothing and drops its reference of the loader
// itself. A request after Shutdown starts new threads.

#include "Decode.h"

#include "platform/Threads.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Parvel::IO {

class AsyncImageLoader;

class ImageLoader {
public:
    // The decoding of one request, on a loader thread.
    using Decoder = std::function<bool(const DecodeRequest& request, DecodedPicture& picture)>;

    static constexpr int kThreads = 2;
    static constexpr int kThreadPriority = 2;  // above normal
    static constexpr std::chrono::milliseconds kShutdownDeadline{5000};

    explicit ImageLoader(Decoder decoder, int threads = kThreads);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The process's loader, decoding through the imaging helpers and the engine's decoder; made on first use
    // and anew after the application ended it (tarnwell::process_wide::EndAll). UI thread.
    static ImageLoader& Instance();

    // Queues a request of `loader` unless its previous request is still queued or decoding (false). A request
    // that is no longer active is cancelled first. Starts the threads with the first request. UI thread.
    bool Queue(AsyncImageLoader& loader, DecodeRequest request);
    // Whether the request is queued or decoding and not cancelled.
    bool IsActive(std::uint64_t id) const;
    // Marks a queued or decoding request cancelled; 0 and unknown ids are ignored.
    void Cancel(std::uint64_t id);
    // The id a loader's current request has (0 for none).
    std::uint64_t RequestIdOf(const AsyncImageLoader& loader) const;

    // Stops the threads (see above) and discards the queued requests. UI thread.
    void Shutdown(std::chrono::milliseconds deadline = kShutdownDeadline);

    struct Shared;

private:
    // Starts the loader threads; one that cannot be made or resumed leaves the others to serve the queue.
    void StartThreads();
    // The loop of each loader thread.
    static void Serve(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_;
    std::vector<std::unique_ptr<platform::Thread>> threads_;
    const int threadCount_;
};

}  // namespace Parvel::IO
