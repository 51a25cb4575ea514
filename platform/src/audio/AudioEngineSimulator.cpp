/*
 * Runs a simulated audio engine behind a mapped program image. A launch starts playback and
 * watches the registry value "command"; each change is queued by OnCommand and carried out later
 * by runPending. In live mode a thread with a message loop runs the commands and advances time
 * every second. Otherwise nothing moves until the owner calls Step and AdvanceSeconds. One mutex
 * guards the playback and the command queue in both modes.
 */
#include "platform/AudioEngineSimulator.h"

#include "EnginePlayback.h"
#include "platform/Clock.h"
#include "platform/Launch.h"
#include "platform/Messages.h"
#include "platform/RegistryNotify.h"
#include "platform/ThreadStart.h"
#include "platform/Timers.h"
#include "platform/Window.h"

#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace platform::audio_engine_simulation {
namespace {

constexpr const char16_t* kImage = u"\\Windows\\Melvane_eng.exe";
constexpr const char16_t* kWindowClass = u"MELVANE_ENG";
constexpr UINT kCommandsWaiting = WM_APP + 1;  // to the live thread: commands are queued
constexpr UINT kSecondMilliseconds = 1000;

}  // namespace

class AudioEngine::Program {
public:
    explicit Program(Options options) : options_(std::move(options)), playback_(options_) {}

    ~Program() {
        // The watch is closed first so that the source of new commands goes before the thread.
        // WM_QUIT then ends the message loop, and the join keeps the members alive until the
        // thread is done. The live thread destroys its own window, because a window must be
        // destroyed by the thread that made it.
        if (watch_ != nullptr) RegistryCloseNotification(watch_);
        if (live_.joinable()) {
            PostThreadMessage(liveThreadId_, WM_QUIT, 0, 0);
            live_.join();
        } else if (window_ != nullptr) {
            DestroyWindow(window_);
        }
    }

    // The launch: runs on the launching thread.
    bool launch() {
        {
            // A second launch finds started_ set and succeeds without starting again. The lock
            // ends with this block because runLive takes it too: holding it while waiting for the
            // thread below would deadlock.
            std::lock_guard<std::mutex> lock(mutex_);
            if (started_) return true;
            started_ = true;
        }
        if (options_.live) {
            std::promise<DWORD> threadId;
            std::future<DWORD> ready = threadId.get_future();
            live_ = platform::StartThread([this, &threadId] { runLive(threadId); });
            // Waits until the live thread has its message queue and has started playback.
            // OnCommand posts to this id, so the registration comes afterwards.
            liveThreadId_ = ready.get();
        } else {
            std::lock_guard<std::mutex> lock(mutex_);
            playback_.start();
            if (options_.window == WindowFailure::None) {
                openWindow();
            } else if (options_.window == WindowFailure::Late) {
                // The delay is turned into a clock counter that step compares with. A window
                // setting other than None or Late opens no window at all.
                windowDue_ = CurrentClock().Counter() + MillisecondsToTicks(options_.windowDelayMilliseconds);
            }
        }
        RegistryNotifyCallback(HKEY_LOCAL_MACHINE, kInformationKey, u"command", &Program::OnCommand,
                               reinterpret_cast<DWORD_PTR>(this), &watch_);
        return true;
    }

    bool started() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return started_;
    }

    void step() {
        // Lets changes already written reach the queue before it is run. This wait must stay
        // outside the lock, since OnCommand needs the lock to queue.
        WaitForRegistryNotifications();
        if (options_.live) return;
        std::lock_guard<std::mutex> lock(mutex_);
        runPending();
        if (windowDue_ >= 0 && CurrentClock().Counter() >= windowDue_) {
            // Back to -1, meaning nothing is due, so the window opens once.
            windowDue_ = -1;
            openWindow();
        }
    }

    void advanceSeconds(DWORD seconds) {
        std::lock_guard<std::mutex> lock(mutex_);
        playback_.advanceSeconds(seconds);
    }

    void companionPlay(std::u16string_view path, std::u16string_view message) {
        std::lock_guard<std::mutex> lock(mutex_);
        playback_.assignPlayMediaPath(path, message);
    }

private:
    // On the broker's thread: queue the command word for the program's own thread.
    static void OnCommand(HREGNOTIFY, DWORD_PTR userData, const BYTE* data, UINT size) {
        // A notification without data, or with data that is not DWORD-sized, is dropped.
        if (data == nullptr || size != sizeof(DWORD)) return;
        auto* program = reinterpret_cast<Program*>(userData);
        DWORD word = 0;
        std::memcpy(&word, data, sizeof word);
        std::lock_guard<std::mutex> lock(program->mutex_);
        program->pending_.push_back(word);
        // One message may cover several commands, since runPending empties the queue; a later
        // message then finds nothing to do.
        if (program->options_.live) PostThreadMessage(program->liveThreadId_, kCommandsWaiting, 0, 0);
    }

    // Under the lock.
    void runPending() {
        while (!pending_.empty()) {
            const DWORD word = pending_.front();
            pending_.pop_front();
            playback_.command(word);
        }
    }

    // On the thread that is to own the window.
    void openWindow() {
        WNDCLASS windowClass{};
        // The window has no behaviour of its own: commands come through the registry.
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = kWindowClass;
        RegisterClass(&windowClass);
        window_ = CreateWindow(kWindowClass, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }

    void runLive(std::promise<DWORD>& threadId) {
        MSG message{};
        PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
        UINT_PTR lateWindow = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            playback_.start();
            if (options_.window == WindowFailure::None) openWindow();
        }
        if (options_.window == WindowFailure::Late) {
            // A timer without a window posts WM_TIMER to this thread's queue, with the id returned
            // here in wParam; the loop tells the two timers apart by it.
            lateWindow = SetTimer(nullptr, 0, options_.windowDelayMilliseconds, nullptr);
        }
        const UINT_PTR ticker = SetTimer(nullptr, 0, kSecondMilliseconds, nullptr);
        threadId.set_value(GetCurrentThreadId());
        // Stops on WM_QUIT, which gives 0, and on an error, which gives -1. The lock is taken per
        // message, so it is not held while waiting.
        while (GetMessage(&message, nullptr, 0, 0) > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (message.message == kCommandsWaiting) {
                runPending();
            } else if (message.message == WM_TIMER && message.wParam == ticker) {
                playback_.advanceSeconds(1);
            } else if (message.message == WM_TIMER && message.wParam == lateWindow) {
                // The timer would repeat, so it is stopped before the window opens.
                KillTimer(nullptr, lateWindow);
                openWindow();
            }
        }
        KillTimer(nullptr, ticker);
        if (window_ != nullptr) DestroyWindow(window_);
    }

    // Declared ahead of playback_ so that it is initialised before being passed to playback_'s
    // constructor.
    const Options options_;
    mutable std::mutex mutex_;
    audio::EnginePlayback playback_;
    std::deque<DWORD> pending_;
    bool started_ = false;
    std::int64_t windowDue_ = -1;  // clock counter at which a late window opens (deterministic mode)
    HWND window_ = nullptr;
    HREGNOTIFY watch_ = nullptr;
    std::thread live_;
    DWORD liveThreadId_ = 0;
};

AudioEngine::AudioEngine(Options options) : program_(std::make_unique<Program>(std::move(options))) {
    // The callback holds a bare pointer to the program. The destructor's body unmaps it before the
    // member program_ is destroyed.
    launch_simulation::MapInProcessProgram(kImage, [program = program_.get()](std::u16string_view) {
        return program->launch();
    });
}

AudioEngine::~AudioEngine() { launch_simulation::UnmapInProcessProgram(kImage); }

bool AudioEngine::started() const { return program_->started(); }

void AudioEngine::Step() { program_->step(); }

void AudioEngine::AdvanceSeconds(DWORD seconds) { program_->advanceSeconds(seconds); }

void AudioEngine::CompanionPlay(std::u16string_view path, std::u16string_view message) {
    program_->companionPlay(path, message);
}

}  // namespace platform::audio_engine_simulation
