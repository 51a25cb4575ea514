#include "kit/XvfbServer.h"

#include "kit/ChildSpawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace testkit {

XvfbServer::XvfbServer() {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);  // -displayfd 3: the number, once it serves
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const bool started = SpawnChild(&pid_, "Xvfb", &actions, argv.data(), environ, {}, true) == 0;
    posix_spawn_file_actions_destroy(&actions);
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
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);  // a stopped server takes its SIGTERM only once it runs
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void XvfbServer::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace testkit
