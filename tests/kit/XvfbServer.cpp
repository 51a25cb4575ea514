#include "kit/XvfbServer.h"

#include "kit/ChildSpawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char** environ;

namespace testkit {

XvfbServer::XvfbServer() {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    ChildStart start;
    start.descriptors = {
        ChildDescriptor::Copy(3, ready[1]),  // -displayfd 3: the number, once it serves
        ChildDescriptor::Open(2, "/dev/null", O_WRONLY),
    };
    start.searchPath = true;
    start.endSignal = SIGTERM;
    std::vector<std::string> arguments{"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const bool started = SpawnChild(&pid_, "Xvfb", argv.data(), environ, start) == 0;
    ::close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char digit = 0;
    // A guard against a server that never comes up, not a timing assumption.
    while (started && ::poll(&wait, 1, 10000) > 0 && ::read(ready[0], &digit, 1) == 1 && digit != '\n') {
        number.push_back(digit);
    }
    ::close(ready[0]);
    if (!started) pid_ = -1;
    if (!number.empty()) display_ = ":" + number;
}

XvfbServer::~XvfbServer() { End(); }

void XvfbServer::Stop() const {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void XvfbServer::Continue() const {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void XvfbServer::End() {
    if (pid_ <= 0) return;
    // Asked to end, the server removes its lock file and socket (killed, it would leave them).
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);  // a stopped server takes its SIGTERM only once it runs
    // Ended at a static's destruction too, where no test is left to fail.
    if (!CollectChild(pid_, std::chrono::seconds(30))) {
        std::fprintf(stderr, "Xvfb did not end within 30 s of SIGTERM: killed\n");
    }
    pid_ = -1;
}

void XvfbServer::Kill() {
    if (pid_ <= 0) return;
    KillChild(pid_);
    pid_ = -1;
}

}  // namespace testkit
