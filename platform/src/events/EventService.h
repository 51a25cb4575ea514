#pragma once
// The serving side of the device-event socket: one thread reads the lines of all connected clients side by
// side, each within a deadline of its own, and carries out every complete line as it comes. A client that
// stays silent therefore holds back nothing but its own connection, and the clients open at once are capped:
// a further one pushes out the client open longest once that one has had a short grace to write its line,
// and while every client is younger than that, newcomers wait in the socket's backlog (their lines, once
// written, wait there with them and are answered as soon as they are accepted). Push-outs are spaced over the
// grace, so the places come free one at a time and connects waiting in the kernel's queue get them in turn.
// The same thread keeps its socket at its path: every 2 s (every 100 ms while the runtime folder is missing) it
// looks whether the path still names the socket, and when it does not (removed with the folder, moved away,
// replaced) binds a new one there once nothing lies there but a stale socket; anything else there is left alone
// and told once on the debug output.

#include "../window/sharing/Binding.h"

#include <filesystem>
#include <optional>

namespace platform::device_events {

// Connections the kernel queues while the serving thread is not accepting.
constexpr int kBacklog = 16;

// Serves device-event clients at the path until `stop` (an eventfd) becomes readable, on `listening` when it was
// bound already and otherwise as soon as the path is free; then closes every client unanswered, removes the path
// while it still names the socket (a listener started since keeps the path it took) and closes the socket.
void ServeEventClients(const std::filesystem::path& path, std::optional<window::sharing::ListeningSocket> listening,
                       int stop);

}  // namespace platform::device_events
