#pragma once
// The serving side of the device-event socket: one thread reads the lines of all connected clients side by
// side, each within a deadline of its own, and carries out every complete line as it comes. A client that
// stays silent therefore holds back nothing but its own connection, and the clients open at once are capped:
// a further one pushes out the client open longest once that one has had a short grace to write its line,
// and while every client is younger than that, newcomers wait in the socket's backlog (their lines, once
// written, wait there with them and are answered as soon as they are accepted).

namespace platform::device_events {

// Serves the listening socket (non-blocking, bound and listening) until `stop` (an eventfd) becomes readable;
// then closes every client unanswered and returns. The listening socket stays open for the caller. `rebound` (an
// eventfd) becoming readable tells that the listening descriptor now names another socket (bound again in the
// place of one whose path was removed), which is served from then on.
void ServeEventClients(int listening, int stop, int rebound);

}  // namespace platform::device_events
