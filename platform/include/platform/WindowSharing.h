#pragma once
// Windows across processes, for one user. Once a process shares its windows, each of its top-level windows
// listens on a socket in the private runtime folder (platform/Settings.h), one per class: the first window
// of a class answers for it. In another process, FindWindow with that class (and no title) then finds it
// when nothing of the class exists locally, and SendMessage with WM_COPYDATA carries the data record to it:
// the message arrives inside the owner's GetMessage or PeekMessage as a sent message, and the sender waits
// for the result. No listener, no window.
//
// The receiving side never waits for one peer: it accepts without blocking, reads the requests of all open
// connections as their bytes come, gives each peer about a second to send its request whole, and hands complete
// requests to the windows on a thread of its own. Peers that connect and stay silent thus hold up no sender.
//
// Only peers of the same user are served, on both ends. A sender gives up after its time-out (at most
// kCopyDataTimeoutMilliseconds, on the clock in force) when the window has not taken the message, whether the
// receiving process runs or not (stopped, say), and answers 0; a window that has not taken the message by then
// never gets it, so a receiver that is blocked (its display off, say) cannot hang the sender, and a sender told
// "not taken" is told the truth. A message the window took in time is answered once handled; the sender waits
// for the answer up to kAnswerGraceMilliseconds beyond its time-out, and a window still busy then counts as
// having taken it (the answer reads 0). Other messages do not cross.

#include "platform/Types.h"

#include <filesystem>

namespace platform {

constexpr DWORD kCopyDataTimeoutMilliseconds = 10000;

// Shares this process's top-level windows, present and future. False when the runtime folder is not private;
// nothing is shared then.
bool ShareWindowsWithOtherProcesses();

// Whether other processes reach the window: it listens at its class's path. A new window whose class another
// live process still listens for waits up to 10 s for that listener to withdraw, then is not shared (and says
// so on the debug output).
bool IsWindowShared(HWND hwnd);

// FindWindow(className, nullptr) for a caller with a time limit of its own: a window of another process is
// looked for at most the milliseconds (on the clock in force; 0 tries once without waiting), where FindWindow
// waits up to kCopyDataTimeoutMilliseconds for a place in the backlog of a listener slow to accept.
HWND FindWindowWithin(const char16_t* className, DWORD milliseconds);

// Stops other processes reaching this process's windows, at once, and shares no window made later: the paths
// are removed before this returns, so windows of these classes in another process can take them, and requests
// that have not reached their window yet never do (their senders hear "not taken"). A program that ends
// withdraws its windows before it gives up what makes it the one program of its kind, so a next start never
// finds the paths held.
void WithdrawSharedWindows();

// Ends sharing in this process: withdraws what is still shared (as WithdrawSharedWindows), stops the listener's
// and the delivery thread and joins them, so no thread of window sharing is left running when the process exits.
// Requests not yet handed to their windows are answered as not taken, and so is the one being handed over
// unless its window took it already (it is then answered once handled): the end waits for no request's
// time-out, even when the window is the caller's own. ShareWindowsWithOtherProcesses
// shares again afterwards. Not concurrently with ShareWindowsWithOtherProcesses.
void EndWindowSharing();

namespace window_sharing {

// Where the window of a class listens (the class name folded to upper case and escaped).
std::filesystem::path SocketPath(const char16_t* className);

// The bytes that carry one WM_COPYDATA request: a 24-byte head (magic "PCD1", message, kind as 64 bits,
// byte count, the sender's time-out in milliseconds (0 for kCopyDataTimeoutMilliseconds); all little-endian),
// then the bytes. The receiver writes one byte (kTakenMark) the moment its window takes the request, or closes
// the connection unanswered; after the byte, the 64-bit result once the window handled it. The sender, its time
// up without the byte, shuts the connection down and then looks once more: a byte written before is there, and
// a receiver's write after fails, so its window never takes the request.
constexpr std::uint32_t kRequestMagic = 0x31444350;
constexpr std::uint32_t kLargestCopyData = 1 << 20;
constexpr std::uint8_t kTakenMark = 1;
// How long a sender whose request was taken waits for the answer beyond its time-out.
constexpr DWORD kAnswerGraceMilliseconds = 2000;

}  // namespace window_sharing

}  // namespace platform
