/*
 * Runs a child program over two pipes, one into its standard input and one out of its standard
 * output. The constructor spawns it, Tell and ReadLine exchange whole lines with it, and Finish or
 * Kill ends the exchange. Both set pid_ to -1, which makes a later Kill, Stop or Resume do
 * nothing, so the destructor can call Kill in every case.
 */
#include "HelperProcess.h"

#include "kit/ChildSpawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace devicestest {

HelperProcess::HelperProcess(const std::vector<std::string>& arguments) {
    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps the parent's ends out of the child: holding toChild[1] itself, it would
    // never see its input end.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    testkit::ChildStart start;
    start.descriptors = {testkit::ChildDescriptor::Copy(0, toChild[0]),
                         testkit::ChildDescriptor::Copy(1, fromChild[1])};
    std::vector<std::string> all{DEVICE_HELPER};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, which must stay unchanged until the spawn
    // returns.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int failed = testkit::SpawnChild(&pid_, argv[0], argv.data(), environ, start);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    if (failed != 0) throw std::runtime_error("the device helper did not start");
}

HelperProcess::~HelperProcess() {
    Kill();
    if (input_ >= 0) ::close(input_);
    ::close(output_);
}

std::optional<std::string> HelperProcess::ReadLine() {
    for (;;) {
        const std::size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            // One read may bring several lines: from "a\nb\nc" this call returns "a", the next "b"
            // without reading, and "c" waits for its line feed.
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd ready{output_, POLLIN, 0};
        if (::poll(&ready, 1, 30000) <= 0) return std::nullopt;
        char chunk[256];
        const ssize_t count = ::read(output_, chunk, sizeof chunk);
        if (count <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(count));
    }
}

void HelperProcess::Tell(const std::string& line) {
    const std::string written = line + "\n";
    // A partial write counts as a failure too.
    if (input_ < 0 || ::write(input_, written.data(), written.size()) != static_cast<ssize_t>(written.size())) {
        throw std::runtime_error("the device helper does not listen");
    }
}

int HelperProcess::Finish() {
    ::close(input_);
    // Keeps the destructor from closing the descriptor again and makes a later Tell throw.
    input_ = -1;
    return Wait();
}

void HelperProcess::Kill() {
    if (pid_ <= 0) return;
    testkit::KillChild(pid_);
    pid_ = -1;
}

bool HelperProcess::Stop() {
    int status = 0;
    // The signal is sent at once, but threads running on other processors stop a moment later: the wait returns
    // when the last of them has.
    return pid_ > 0 && ::kill(pid_, SIGSTOP) == 0 && ::waitpid(pid_, &status, WUNTRACED) == pid_ &&
           WIFSTOPPED(status);
}

void HelperProcess::Resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

int HelperProcess::Wait() {
    if (pid_ <= 0) return -1;
    const std::optional<int> status = testkit::CollectChild(pid_);
    // Once collected, the number may go to another process, so it must not be signalled again.
    pid_ = -1;
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

}  // namespace devicestest
