#pragma once
// Hands complete requests to their windows as sent messages, one after another on a thread of its own, and
// answers each peer with the window's result. A request its window has not taken within
// kCopyDataTimeoutMilliseconds of its arrival is taken back, never handled, and its peer is left unanswered (the
// connection closes); one the window took in time is answered once handled. The thread that reads connections
// never waits for a window.

#include "Incoming.h"

namespace platform::window::sharing {

// How many complete requests may wait for their windows; a request beyond them is dropped unanswered.
constexpr std::size_t kMostWaitingDeliveries = 16;

// Queues a complete request (its socket goes with it); false when too many wait already (it is then closed).
bool Deliver(Incoming request);

// Stops the delivery thread and joins it at once: the request it hands over is taken back unless its window has
// taken it already (then it is answered once handled), so no ending waits for a request's time-out, even when
// the window is the caller's own. Requests taken back or still waiting are closed unanswered, so their senders
// hear "not taken". A later request starts the thread again. Call only once nothing delivers any more (the
// listener's thread is joined).
void EndDeliveries();

}  // namespace platform::window::sharing
