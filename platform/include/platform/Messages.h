#pragma once
// Message numbers, per-thread message queues and message retrieval.
//
// Every thread gets a queue on its first call into the window system. A queue is read in this order: sent
// messages (handled inside GetMessage/PeekMessage, never returned), posted messages, input messages, WM_PAINT
// for an invalid window, WM_TIMER for a due timer, and WM_QUIT last, once nothing else matches. Idle messages
// (PostIdleMessage, the stand-in's own) come after all of these, one after each turn that found nothing; one
// that has waited kIdleMessageOverdueMilliseconds comes right after the posted and input messages that were
// waiting when it fell due.
//
// The queue goes when its thread ends; the main thread's goes when the process exits, before the static objects
// are destroyed. Calls the thread makes after that (from a static object's destructor, say) are refused without
// touching it: nothing is queued, sent, created or waited for, timers answer 0, and retrieval finds nothing
// (GetMessage answers -1).

#include "platform/Types.h"

namespace platform {

// ---- Message numbers ---------------------------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT WM_HIBERNATE = 0x03FF;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;
// RegisterWindowMessage hands out numbers from here up to 0xFFFF.
constexpr UINT WM_REGISTERED_FIRST = 0xC000;
constexpr UINT WM_REGISTERED_LAST = 0xFFFF;

// WM_ACTIVATE low words; WM_SIZE kinds.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// PeekMessage options.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Waiting.
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// ---- Records -----------------------------------------------------------------------------------------------
struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;  // nullptr for thread messages
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // GetTickCount() when the message was queued or generated
    POINT pt;
};

// The data record of WM_COPYDATA (lParam points to it for the duration of the send). Sent to a window of another
// thread, the message carries its own copy of the record and the bytes, which is what the receiver reads.
struct COPYDATASTRUCT {
    UINT_PTR dwData;
    DWORD cbData;
    const void* lpData;
};

// Parameter packing as the platform does it.
constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high) {
    return static_cast<WPARAM>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr LPARAM MAKELPARAM(unsigned low, unsigned high) {
    return static_cast<LPARAM>(static_cast<std::int32_t>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16)));
}
constexpr unsigned LOWORD(std::uintptr_t value) { return static_cast<unsigned>(value & 0xFFFFu); }
constexpr unsigned HIWORD(std::uintptr_t value) { return static_cast<unsigned>((value >> 16) & 0xFFFFu); }
// Signed 16-bit x and y of a pointer message's lParam.
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(value))); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(value))); }

// ---- Threads -----------------------------------------------------------------------------------------------
// Small positive id of the calling thread, fixed for its lifetime; never reused within the process.
DWORD GetCurrentThreadId();

// ---- Sending and posting -----------------------------------------------------------------------------------
// Queues a message for the window's thread. Callable from any thread, never blocks on a window procedure,
// never merges messages. False for a window that does not exist. A null window posts to the calling thread.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a message for the window's thread to take when it is idle: after posted and input messages, WM_PAINT,
// due timers and WM_QUIT, and only on a turn after one that found nothing since the thread last took an idle
// message (a PeekMessage that answered 0; a GetMessage that would wait takes it at once). So between any two,
// the thread's waiting input, painting and timers get their turn, and a loop that draws whenever PeekMessage
// finds nothing draws. Under input that never stops the thread finds nothing on no turn, so an idle message
// falls due once it has waited kIdleMessageOverdueMilliseconds on the clock in force, counted from its post and
// from the thread's last take of one: it is then taken after the posted and input messages stamped before that
// moment and ahead of all else, whether or not a turn found nothing. Idle messages keep their order among
// themselves and count as waiting messages for MsgWaitForMessages. Not a call of the platform: the stand-in's
// way for work in pieces to yield to the user. Callable from any thread, never merges; false for a window that
// does not exist.
BOOL PostIdleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// How long an idle message waits for a turn that found nothing before it is taken without one.
constexpr DWORD kIdleMessageOverdueMilliseconds = 50;

// Queues a thread message (hwnd nullptr) for the thread with that id; false when that thread has no queue.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);

// Calls the window procedure and returns its result. On the owning thread a direct call; from another
// thread the message waits among the owner's sent messages and the caller blocks (still handling messages
// sent to its own thread) until the owner handles it. 0 when the window does not exist or dies meanwhile.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// As SendMessage, giving up after the milliseconds on the clock in force (a message that timed out is still
// handled later). Nonzero when the window answered; its answer goes to result. The flags are kept for the
// callers' shape. Windows of other processes take WM_COPYDATA only (platform/WindowSharing.h): such a send
// gives up after its milliseconds (at most 10 s) whether or not the other process runs, and a message it
// reports not taken is never handled; one the window took is nonzero, its answer 0 when it is not in within a
// short grace.
LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                           DWORD_PTR* result);

// Asks the calling thread's message loop to end: GetMessage returns 0 with WM_QUIT (wParam = exit code)
// once no other message matches.
void PostQuitMessage(int exitCode);

// Number for a message name shared between programs; names compare without case. 0 for an empty name or
// when the range is used up.
UINT RegisterWindowMessage(const char16_t* name);

// Feeds an input message (pointer or key) to the window's thread, as the input system would. A WM_MOUSEMOVE
// replaces a WM_MOUSEMOVE of the same window that is the last waiting input message. False for a window
// that does not exist.
BOOL SimulateInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Retrieval ---------------------------------------------------------------------------------------------
// Waits for the next message of the calling thread for hwnd (nullptr: any; (HWND)-1: thread messages only)
// within [filterMin, filterMax] (both 0: all). Returns 0 for WM_QUIT, -1 for a window that does not exist (or
// a thread whose queue has gone), else 1.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);

// As GetMessage without waiting: 0 when nothing matches, or when only an idle message does, it is not overdue
// and this turn is the one that must find nothing first (PostIdleMessage). With PM_NOREMOVE the message stays queued.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeOptions);

// Kept for the shape of message loops; no keystroke translation is done here. Returns 0.
BOOL TranslateMessage(const MSG* msg);

// Hands the message to its window procedure (or to the TIMERPROC of a WM_TIMER from a callback timer) and
// returns the result; 0 for thread messages and windows that no longer exist.
LRESULT DispatchMessage(const MSG* msg);

// Waits until the calling thread has a message to retrieve or the milliseconds pass on the clock in force
// (INFINITE: no limit). WAIT_OBJECT_0 when a message is there, WAIT_TIMEOUT otherwise; WAIT_FAILED at once for a
// thread whose queue has gone.
DWORD MsgWaitForMessages(DWORD milliseconds);

// Waits without limit until the calling thread has a message to retrieve.
BOOL WaitMessage();

namespace window_statistics {

// How often the thread's waits for a message ended: an idle thread wakes only for a message (a post, a
// send, input, a paint), a due timer or a change of the clock. 0 for a thread without a queue.
std::uint64_t WakeUps(DWORD threadId);
// Whether the thread is in a wait for a message now: what comes from then on wakes it.
bool Waiting(DWORD threadId);

}  // namespace window_statistics

}  // namespace platform
