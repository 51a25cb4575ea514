#include "IconLoader.h"

#include "AsyncIconLoader.h"
#include "icons/IconCache.h"
#include "icons/IconCanvas.h"
#include "managers/Managers.h"

#include "platform/ClockWait.h"
#include "platform/DebugOutput.h"
#include "platform/Gdi.h"
#include "platform/ShellFiles.h"
#include "platform/Threads.h"
#include "tarnwell/ProcessWide.h"
#include "tarnwell/ThreadDispatcher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace Orvo::Services::Launcher {
namespace {

using TaskHandle = boost::intrusive_ptr<AsyncIconLoader>;

// The loader's time to wait for its icon thread at destruction.
constexpr std::chrono::milliseconds kStopWait{5000};

struct IconRequest {
    TaskHandle task;  // may be null: the request only fills the cache
    std::u16string path;
};

template <class... Args>
void Trace(const char16_t* format, const Args&... args) {
    Bstrlib::BString line;
    line.format(format, args...);
    platform::OutputDebugString(Bstrlib::View(line));
}

// Hands the task and the pixels to the UI thread; the posted call holds the task's reference. Nothing is
// posted once the main dispatcher has gone (shutdown).
void PostIconReady(TaskHandle task, SharedIconPixels pixels) {
    // Held registered for the whole post: the application may be ending its dispatcher meanwhile.
    CThreadDispatcher::PostToMainDispatcher([task = std::move(task), pixels = std::move(pixels)] {
        IconLoader::OnIconReady(*task, pixels);
    });
}

// The shell's large icon of the path drawn on the canvas; null when the shell has none or drawing fails.
SharedIconPixels LoadShellIcon(IconCanvas& canvas, const std::u16string& path) {
    platform::SHFILEINFO info{};
    if (platform::SHGetFileInfo(path.c_str(), 0, &info, sizeof info, platform::SHGFI_ICON) == 0) return nullptr;
    SharedIconPixels pixels = canvas.Render(info.hIcon, platform::GetSystemMetrics(platform::SM_CXICON),
                                            platform::GetSystemMetrics(platform::SM_CYICON));
    platform::DestroyIcon(info.hIcon);
    return pixels;
}

}  // namespace

struct IconLoader::State {
    explicit State(const Settings& given) : settings(given) {}

    const Settings settings;

    std::mutex queueLock;
    std::condition_variable workQueued;  // a request was queued or the stop was asked for
    std::deque<IconRequest> queue;       // guarded by queueLock
    std::unique_ptr<platform::Thread> thread;  // guarded by queueLock; null when no thread runs
    bool stop = false;                         // guarded by queueLock

    // Set until the loader's first icon thread has started; only that one waits before its first request.
    std::atomic<bool> firstThread{true};

    // The cache's structure is changed only by the icon thread; the UI thread touches entries.
    mutable std::mutex cacheLock;
    IconCache cache;  // guarded by cacheLock

    // Waits until a request is queued, the stop is asked for or the idle time has passed on the clock in force.
    // True with a request at the front of the queue.
    bool WaitForRequest(std::unique_lock<std::mutex>& lock) {
        platform::WaitOnClock(workQueued, lock, settings.idleTimeout, [this] { return stop || !queue.empty(); });
        return !stop && !queue.empty();
    }

    // Pauses the thread on the clock in force; false, at once, when the stop is asked for before or meanwhile.
    bool Pause(platform::DWORD milliseconds) {
        std::unique_lock<std::mutex> lock(queueLock);
        return platform::PauseOnClock(workQueued, lock, milliseconds, [this] { return stop; });
    }

    // One request on the icon thread: the cached icon, or the shell's one converted and cached; the task (if
    // any) hears of it either way; then the cache is trimmed to its limit.
    void Handle(IconCanvas& canvas, IconRequest& request) {
        SharedIconPixels pixels;
        {
            std::lock_guard<std::mutex> lock(cacheLock);
            pixels = cache.Touch(request.path);
        }
        if (pixels == nullptr) {
            pixels = LoadShellIcon(canvas, request.path);
            if (pixels != nullptr) {
                std::lock_guard<std::mutex> lock(cacheLock);
                cache.Insert(request.path, pixels);
            }
        }
        if (request.task != nullptr) PostIconReady(std::move(request.task), std::move(pixels));
        std::lock_guard<std::mutex> lock(cacheLock);
        cache.Trim(settings.cacheLimit);
    }
};

IconLoader& IconLoader::Instance() {
    // Ends with the application (or with the exit-time destructors in a process without one), which stops its
    // thread before the main dispatcher it posts to goes.
    static tarnwell::process_wide::Holder<std::unique_ptr<IconLoader>> loader;
    return *loader.Get([] { return std::make_unique<IconLoader>(); });
}

IconLoader::IconLoader(Settings settings) : state_(std::make_shared<State>(settings)) {
    StartThread();
    const auto items = ProgramFolderManager_Instance().GetLaunchItems();
    const std::uint32_t count = items->GetCount();
    Trace(u"Preload Icons. count = %d\n", static_cast<int>(count));
    for (std::uint32_t index = 0; index < count; ++index) {
        const ProgramFolderItem* item = items->GetItem(index);
        Trace(u"Icon : %s\n", item->GetName());
        RequestIcon(nullptr, item->GetPath());
    }
}

IconLoader::~IconLoader() {
    std::unique_ptr<platform::Thread> thread;
    std::deque<IconRequest> dropped;
    {
        std::lock_guard<std::mutex> lock(state_->queueLock);
        state_->stop = true;
        thread = std::move(state_->thread);
        dropped.swap(state_->queue);
    }
    state_->workQueued.notify_all();
    if (thread != nullptr && !thread->JoinFor(kStopWait)) thread->Detach();
    // `dropped` releases the queued requests' tasks here, on this thread, without completions.
}

bool IconLoader::RequestIcon(AsyncIconLoader* task, const Bstrlib::BString& path) {
    std::u16string key(Bstrlib::View(path));
    SharedIconPixels cached;
    {
        std::lock_guard<std::mutex> lock(state_->cacheLock);
        cached = state_->cache.Touch(key);
    }
    if (cached != nullptr) {
        if (task != nullptr) PostIconReady(TaskHandle(task), std::move(cached));
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(state_->queueLock);
        state_->queue.push_back(IconRequest{TaskHandle(task), std::move(key)});
    }
    state_->workQueued.notify_one();
    StartThread();
    return true;
}

bool IconLoader::StartThread() {
    std::lock_guard<std::mutex> lock(state_->queueLock);
    if (state_->thread != nullptr) return true;
    state_->stop = false;
    std::unique_ptr<platform::Thread> thread =
        platform::CurrentThreadLauncher().CreateSuspended([state = state_] { ThreadProc(state); });
    // The thread looks at its handle only under the queue lock, so it sees the one stored here.
    if (thread == nullptr || !thread->Resume()) return false;
    state_->thread = std::move(thread);
    return true;
}

void IconLoader::ThreadProc(std::shared_ptr<State> state) {
    // A close in the first seconds must not wait out the start-up delay: a stopped pause ends the thread.
    if (state->firstThread.exchange(false) && !state->Pause(state->settings.firstThreadDelay)) return;
    IconCanvas canvas;
    std::unique_ptr<platform::Thread> self;
    for (;;) {
        IconRequest request;
        {
            std::unique_lock<std::mutex> lock(state->queueLock);
            if (!state->WaitForRequest(lock)) {
                // Stopped: the destructor holds the handle. Idle: the queue is empty now, and a request queued
                // after this point finds no thread and starts one.
                if (state->stop) return;
                self = std::move(state->thread);
                break;
            }
            request = std::move(state->queue.front());
            state->queue.pop_front();
        }
        state->Handle(canvas, request);
        if (!state->Pause(state->settings.requestPause)) return;
    }
    platform::OutputDebugString(u"IconThread: Stop thread automatically\n");
    if (self != nullptr) self->Detach();
}

void IconLoader::OnIconReady(AsyncIconLoader& task, const SharedIconPixels& pixels) {
    if (pixels != nullptr) {
        boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
        if (image->LoadMemory(reinterpret_cast<const unsigned char*>(pixels->pixels.data()), pixels->width,
                              pixels->height, 32)) {
            task.SetImage(std::move(image));
        }
    }
    const bool success = task.GetImage() != nullptr;
    task.OnComplete.Invoke(Parvel::IO::TaskReference(&task), success);
}

bool IconLoader::IsThreadRunning() const {
    std::lock_guard<std::mutex> lock(state_->queueLock);
    return state_->thread != nullptr;
}

std::vector<std::u16string> IconLoader::CachedPaths() const {
    std::lock_guard<std::mutex> lock(state_->cacheLock);
    return state_->cache.Paths();
}

}  // namespace Orvo::Services::Launcher
