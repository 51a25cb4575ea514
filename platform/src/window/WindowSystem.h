#pragma once
// Shared state of the window system. One process-wide mutex guards the window table, the class table and
// every thread's queue; it is a leaf lock: nothing else is locked and no window procedure or timer callback
// runs while it is held.

#include "platform/Window.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::window {

struct ThreadQueue;

// A message sent across threads: the sender waits until `done`. `result` is written before `done` is set
// (under the lock), so a sender that sees `done` reads it without the lock. A WM_COPYDATA carries its own
// copy of the data record and its bytes, as on the platform, and lParam points to that copy: a sender that
// gave up waiting may free its own before the receiver runs.
struct SentMessage {
    SentMessage(HWND window, UINT number, WPARAM w, LPARAM l, std::shared_ptr<ThreadQueue> from);
    SentMessage(const SentMessage&) = delete;
    SentMessage& operator=(const SentMessage&) = delete;

    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<ThreadQueue> sender;
    LRESULT result = 0;
    bool refused = false;  // answered without any procedure running: its window or thread went first
    std::atomic<bool> done{false};
    // Asked on the receiving thread as it takes the message, under the lock, before any procedure runs: false
    // refuses the message (no procedure runs). A forwarder whose own peer may have given up asks it there.
    std::function<bool()> confirmTaken;

private:
    COPYDATASTRUCT carriedRecord_{};
    std::vector<std::uint8_t> carriedBytes_;
};

struct TimerRecord {
    HWND hwnd;  // nullptr for a timer of the thread
    UINT_PTR id;
    TIMERPROC callback;
    std::int64_t intervalTicks;
    std::int64_t dueTicks;
};

struct ThreadQueue {
    explicit ThreadQueue(DWORD id) : threadId(id) {}
    ~ThreadQueue();

    const DWORD threadId;
    std::condition_variable wake;  // the owning thread waits here, for messages and for replies
    // Set once the thread owns a window on the X server: it then waits in poll on this eventfd (written by
    // Wake) and the X connection instead of on the condition.
    int wakeDescriptor = -1;
    std::uint64_t wakeUps = 0;  // waits for a message that ended
    bool waiting = false;       // in a wait for a message now
    // Counts Wake calls, so that a thread polling for a wake-up sees one without taking the lock.
    std::atomic<std::uint64_t> wakeCount{0};
    // How long this thread's waits for messages spin before they sleep (SetMessageWaitSpin).
    std::chrono::microseconds waitSpin{0};
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::vector<TimerRecord> timers;
    bool quitPosted = false;
    int exitCode = 0;
    // Messages for when the thread is idle (PostIdleMessage), and whether a turn of the thread has found nothing
    // since it last took one: only then is the next one handed out, unless it is overdue. The tick count of the
    // last take, from which the wait of those that were queued then counts too; none while none is queued.
    std::deque<MSG> idle;
    bool foundNothing = false;
    std::optional<DWORD> idleTakenTime;
};

struct WindowRecord {
    std::u16string className;
    std::u16string title;
    WNDPROC procedure;
    std::shared_ptr<ThreadQueue> owner;
    HWND parent;
    DWORD processId = 0;  // 0: this process; else a simulated program's
    int x;
    int y;
    int width;
    int height;
    LONG_PTR userData = 0;
    DWORD exStyle = 0;  // WS_EX_TOPMOST follows SetWindowPos
    bool visible = false;
    bool destroying = false;  // WM_DESTROY has been sent; the handle stays valid until the record goes
    bool invalid = false;     // needs WM_PAINT
    bool erase = false;
    RECT update{};
};

struct ClassRecord {
    std::u16string name;  // as registered
    WNDPROC procedure;
};

struct WindowSystem {
    std::mutex mutex;
    std::map<HWND, std::unique_ptr<WindowRecord>> windows;  // ordered by handle, i.e. by creation
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    std::map<std::u16string, ClassRecord> classes;  // by folded name
    std::map<std::u16string, UINT> registeredMessages;  // by folded name
    UINT nextRegisteredMessage = WM_REGISTERED_FIRST;
    ATOM nextAtom = 0xC000;
    std::uintptr_t nextHandleSerial = 1;
    UINT_PTR nextThreadTimerId = 1;
    HWND foreground = nullptr;
    HWND capture = nullptr;
    std::map<DWORD, std::u16string> foreignModules;  // simulated programs by process id
};

// The process-wide state; never destroyed, so exit-time destructors may still use the window system.
WindowSystem& System();

// The calling thread's queue, created (and entered in the queue table) on first use; null once the thread's
// queue has gone at its end (or, for the main thread, at the process's), when every call that needs it is
// refused. Call without the lock.
const std::shared_ptr<ThreadQueue>& CurrentQueue();

// A new window handle. Handles come from a serial that only grows, so no two windows of a process ever share
// one; the low bits stay clear because callers may set the lowest bit as a flag. Lock held.
HWND NewHandle(WindowSystem& system);

// The live window for a handle, or nullptr. Lock held.
WindowRecord* FindWindowRecord(WindowSystem& system, HWND hwnd);

// Removes a window's record with its queued messages and timers and answers its pending sent messages
// with 0. Lock held.
void RemoveWindowRecord(WindowSystem& system, HWND hwnd);

// Marks a sent message answered and wakes its sender. Lock held.
void Reply(SentMessage& sent, LRESULT result);

// Answers a sent message that no procedure will handle (its window or thread went): 0, and its sender learns
// that nothing ran. Lock held.
void Refuse(SentMessage& sent);

// Case-insensitive key for class and message names.
std::u16string FoldName(const char16_t* name);

// A MSG stamped with the current tick count.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Wakes the queue's thread: for a new message, a reply, a new deadline or a clock change. Lock held.
void Wake(ThreadQueue& queue);

// Wakes every thread waiting in its queue so that it re-reads the clock.
void WakeAllQueues();

// Runs one sent message on the calling (owning) thread and answers it. Lock held on entry and exit;
// released around the window procedure.
void HandleSentMessage(std::unique_lock<std::mutex>& lock, const std::shared_ptr<SentMessage>& sent);

// Takes the oldest message sent to queue and handles it as HandleSentMessage does; false when none waits.
// Lock held on entry and exit.
bool HandleNextSentMessage(std::unique_lock<std::mutex>& lock, ThreadQueue& queue);

// Marks the whole client area for a WM_PAINT with erase. Lock held.
void InvalidateWholeWindow(WindowRecord& record);

// Waits on the queue's condition (or in poll, for a thread with X windows) until woken or until the clock
// reaches deadlineTicks (none: until woken), and counts the wake-up. Under a manual clock only a wake ends
// the wait. A queue with a wait spin spins for a wake-up that long first. Lock held; released while waiting.
void WaitForQueue(std::unique_lock<std::mutex>& lock, ThreadQueue& queue, std::optional<std::int64_t> deadlineTicks);

// Spins for a wake-up of the queue for at most `spin` of host time, without the lock; true when one came. A
// wake that comes while it spins is never lost: the caller, holding the lock again, finds what it was for.
// Lock held on entry and exit.
bool SpinForWake(std::unique_lock<std::mutex>& lock, ThreadQueue& queue, std::chrono::microseconds spin);

}  // namespace platform::window
