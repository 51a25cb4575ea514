#pragma once
// An Xvfb of the test's own, started on a free display when made and ended with the object, or earlier when
// the test ends it (a display going away under a program that uses it).

#include <sys/types.h>

#include <string>

namespace testkit {

class XvfbServer {
public:
    // Starts Xvfb and waits until it serves (a guard of 10 s stops a server that never comes up).
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The display it serves (":N"); empty when Xvfb is missing or did not come up.
    const std::string& display() const { return display_; }
    // Ends the server and waits for it to go.
    void End();
    // Kills the server (SIGKILL, as when it crashes) and waits for it to go.
    void Kill();
    // Stops the server (SIGSTOP) and lets it go on (SIGCONT): stopped, it still takes connections on its socket
    // but answers none, as a hung server does.
    void Stop() const;
    void Continue() const;

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testkit
