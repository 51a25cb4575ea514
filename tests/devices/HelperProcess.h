#pragma once
// The device helper (tests/devicehelper) as a child process: started with arguments, read line by line from
// its standard output, told to end by closing its standard input, or killed.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace devicestest {

class HelperProcess {
public:
    explicit HelperProcess(const std::vector<std::string>& arguments);
    // Kills the helper when it still runs and collects it.
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // The next line of output without its line feed; nullopt at the end of output or after a guard of 30 s
    // that only stops a hung test.
    std::optional<std::string> ReadLine();
    // Writes one line (a line feed is added) to the helper's standard input.
    void Tell(const std::string& line);
    // Closes the helper's standard input (its sign to end) and returns its exit code (-1 when killed, or when it
    // still ran after a guard of 30 s that only stops a hung test).
    int Finish();
    // Kills it with SIGKILL and collects it.
    void Kill();
    // Stops it with SIGSTOP, as a debugger or a frozen session does; true once every thread of it has stopped.
    bool Stop();
    // Lets a stopped helper run again.
    void Resume();
    pid_t pid() const { return pid_; }

private:
    int Wait();

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
};

}  // namespace devicestest
