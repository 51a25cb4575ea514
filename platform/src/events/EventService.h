#pragma once
// The serving side of the device-event socket: one thread reads the lines of all connected clients side by
// side, each within a deadline of its own, and carries out every complete line as it comes. A client that
// stays silent therefore holds back nothing but its own connection, and the clients open at once are capped.

namespace platform::device_events {

// Serves the listening socket (non-blocking, bound and listening) until the process ends.
[[noreturn]] void ServeEventClients(int listening);

}  // namespace platform::device_events
