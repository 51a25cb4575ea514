#pragma once
// Orvo::Services::Launcher::IconLoader: the launcher's process-wide icon service. Requests by path are answered
// from a cache of converted icons when they can be, and otherwise queued for the icon thread, which asks the
// shell for the icon, draws it and caches its pixels. Every completion reaches the UI thread through the main
// dispatcher, where OnIconReady builds the task's image and fires its OnComplete: no engine image is made or
// changed off the UI thread.
//
// The icon thread starts with the loader and with any request that finds none, and ends itself after a spell
// without requests; it decides to end only after finding the queue empty and giving up its handle under the
// queue lock, so a request queued meanwhile either is taken by it or starts a new thread. Its state is shared
// with the loader, so a thread that outlives the loader's wait at destruction stays safe; no thread is ever
// terminated.

#include "icons/IconPixels.h"

#include "Bstrlib/BString.h"
#include "ondrel/Image.h"
#include "platform/Types.h"
#include "platform/Window.h"

#include <boost/intrusive_ptr.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Orvo::Services::Launcher {

class AsyncIconLoader;

// The icon loader's delays, in milliseconds on the process's clock, and its cache limit. The pauses end at once
// when the loader is destroyed, so a close during them waits for nothing.
struct IconLoaderSettings {
    platform::DWORD firstThreadDelay = 4000;  // before the first request of the loader's first icon thread
    platform::DWORD requestPause = 10;        // after every request the thread handles
    platform::DWORD idleTimeout = 10000;      // without requests before the thread ends itself
    std::size_t cacheLimit = 80;              // entries left after every request the thread handles
};

class IconLoader {
public:
    using Settings = IconLoaderSettings;

    // The process's loader, made (with the standard settings) on the first call. UI thread.
    static IconLoader& Instance();

    // Starts the icon thread and queues the icons of the program folder's items ("Preload Icons. count = %d"
    // and one "Icon : %s" line per item on the debug output). UI thread.
    explicit IconLoader(Settings settings = Settings());
    // Stops the thread, which ends at once from any of its waits (it is waited for up to 5 s while it draws an
    // icon, then left to end alone), and releases every task still queued without completing it.
    ~IconLoader();
    IconLoader(const IconLoader&) = delete;
    IconLoader& operator=(const IconLoader&) = delete;

    // Asks for the path's icon: a cached one is reported at once (through the dispatcher), another is queued
    // for the icon thread. A null task only fills the cache and reports nothing. Always true.
    bool RequestIcon(AsyncIconLoader* task, const Bstrlib::BString& path);

    // The completion the icon thread posts: the pixels (null when no icon could be made) become the task's new
    // image, then OnComplete fires with (task, whether the task holds an image). UI thread.
    static void OnIconReady(AsyncIconLoader& task, const SharedIconPixels& pixels);

    // The icon drawn at width x height pixels (colour pass, then transparency from the mask pass: alpha 0 where
    // the icon is transparent, 0xFF elsewhere) in a new image; empty when a bitmap cannot be made or the image
    // does not decode. The caller keeps the icon. Any thread; no state is kept between calls.
    static boost::intrusive_ptr<ondrel::Image> CreateImageFromIcon(platform::HICON icon, int width, int height);

    // Whether an icon thread holds its handle now.
    bool IsThreadRunning() const;
    // The cached paths now, in path order.
    std::vector<std::u16string> CachedPaths() const;

private:
    struct State;

    // Starts a thread when none runs; false only when one cannot be made (the queue is kept for the next try).
    bool StartThread();
    static void ThreadProc(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

}  // namespace Orvo::Services::Launcher
