// Putting messages into queues: posting, thread messages, quit, simulated input, and sending.

#include "WindowSystem.h"
#include "sharing/Sharing.h"

namespace platform {

using namespace window;

namespace {

void Enqueue(ThreadQueue& queue, std::deque<MSG>& messages, const MSG& message) {
    messages.push_back(message);
    Wake(queue);
}

}  // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    const MSG queued = MakeMessage(hwnd, message, wParam, lParam);
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    Enqueue(*record->owner, record->owner->posted, queued);
    return 1;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (threadId == GetCurrentThreadId()) CurrentQueue();  // the caller's own queue always exists
    const MSG queued = MakeMessage(nullptr, message, wParam, lParam);
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto found = system.queues.find(threadId);
    if (found == system.queues.end()) return 0;
    Enqueue(*found->second, found->second->posted, queued);
    return 1;
}

void PostQuitMessage(int exitCode) {
    ThreadQueue& queue = *CurrentQueue();
    std::lock_guard<std::mutex> lock(System().mutex);
    queue.quitPosted = true;
    queue.exitCode = exitCode;
    Wake(queue);
}

BOOL SimulateInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG queued = MakeMessage(hwnd, message, wParam, lParam);
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    std::deque<MSG>& input = record->owner->input;
    // Only the newest pointer position matters, but a move is merged only with a move that is the last
    // waiting input, so that it never jumps ahead of a button message queued after it.
    if (message == WM_MOUSEMOVE && !input.empty() && input.back().message == WM_MOUSEMOVE &&
        input.back().hwnd == hwnd) {
        input.back() = queued;
        return 1;
    }
    Enqueue(*record->owner, input, queued);
    return 1;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    WindowSystem& system = System();
    std::unique_lock<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) {
        lock.unlock();
        return sharing::SendToRemoteWindow(hwnd, message, wParam, lParam);
    }
    if (record->owner == self) {
        const WNDPROC procedure = record->procedure;
        lock.unlock();
        return procedure(hwnd, message, wParam, lParam);
    }
    auto sent = std::make_shared<SentMessage>(SentMessage{hwnd, message, wParam, lParam, self});
    record->owner->sent.push_back(sent);
    Wake(*record->owner);
    // While waiting, handle what other threads send to this one, so that two threads sending to each other
    // do not wait forever.
    while (!sent->done) {
        if (!HandleNextSentMessage(lock, *self)) self->wake.wait(lock);
    }
    return sent->result;
}

}  // namespace platform
