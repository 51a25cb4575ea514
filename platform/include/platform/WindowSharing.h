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
// Only peers of the same user are served, on both ends. A window that has not taken a message within
// kCopyDataTimeoutMilliseconds (on the clock in force) of its arrival never gets it: the receiver takes it back
// and closes the connection, and the sender answers 0, so a receiver that is blocked (its display off, say)
// cannot hang the sender, and a sender told "not taken" is told the truth. A message the window took in time
// is answered once handled; the sender waits for that verdict up to one time-out beyond its own. Other
// messages do not cross.

#include "platform/Types.h"

#include <filesystem>

namespace platform {

constexpr DWORD kCopyDataTimeoutMilliseconds = 10000;

// Shares this process's top-level windows, present and future. False when the runtime folder is not private;
// nothing is shared then.
bool ShareWindowsWithOtherProcesses();

namespace window_sharing {

// Where the window of a class listens (the class name folded to upper case and escaped).
std::filesystem::path SocketPath(const char16_t* className);

// The bytes that carry one WM_COPYDATA request: a 24-byte head (magic "PCD1", message, kind as 64 bits,
// byte count, 0; all little-endian), then the bytes. The answer is the 64-bit result.
constexpr std::uint32_t kRequestMagic = 0x31444350;
constexpr std::uint32_t kLargestCopyData = 1 << 20;

}  // namespace window_sharing

}  // namespace platform
