#pragma once
// The shell executable as a child process on a given device root and runtime folder, headless unless given an
// X display: its debug output (standard error) and standard output are read line by line.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace shellprocess {

// How a shell process starts, beyond its arguments, folders and display.
struct ShellStartOptions {
    // Ending signals it starts with ignored, as under nohup; every other starts at its default action.
    std::vector<int> ignoredSignals;
    // The GL driver as users run it: with its rasterizer threads and its shader cache (in a folder beside the
    // runtime folder), rather than quieted as the test kit's processes run it.
    bool usersGlDriver = false;
    // The start stops itself (SIGSTOP) just before it makes its stage, for the test to let it go on (SIGCONT).
    bool stopBeforeStage = false;
};

class ShellProcess {
public:
    ShellProcess(const std::vector<std::string>& arguments, const std::filesystem::path& deviceRoot,
                 const std::filesystem::path& runtimeFolder, const std::string& display = {},
                 const ShellStartOptions& options = {});
    // Kills the shell when it still runs, and whatever it started. The shell ends with the test's thread that
    // started it at the latest (testkit::SpawnChild), even when the test program is killed.
    ~ShellProcess();
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;

    // Reads lines until one contains the text; that line, or nullopt at the end of output or after a guard of
    // 60 s that only stops a hung test.
    std::optional<std::string> WaitForLine(const std::string& text);
    // Stops reading for good: the shell's next write to its output finds no reader (EPIPE), as after a closed
    // terminal or `| head -1`. Later reads find the end of output at once.
    void CloseOutput();
    // Fills the output's pipe through a description of the test's own and reads nothing more until WaitUnread:
    // the shell's next write meets a full pipe nobody reads, as under `| less` at its first screen.
    void FillOutput();
    // Collects the process without reading its output meanwhile, then reads what is left; as Wait otherwise.
    int WaitUnread();
    // Every line read so far.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Reads the rest of the output and collects the process: its exit code, -1 when it did not exit by itself
    // within the guard (it is killed then) or ended by a signal.
    int Wait();
    // The signal that ended the process, as Wait collected it; 0 when it exited by itself or was not collected.
    int EndingSignal() const { return endingSignal_; }
    // Sends the signal to the process, as a session, a service manager or a terminal does.
    void Signal(int signal) const;
    // The process id while it runs (collected: -1).
    pid_t Pid() const { return pid_; }
    // Raises a signal on the shell's main thread once that thread has gone idle (its CPU time stands still for a
    // while), as a fault in the shell's own code would. A signal that lands while the thread is inside the
    // allocator or holds a lock can deadlock the dump writer, which a real fault in the shell's code does not do.
    void SignalWhenIdle(int signal) const;

private:
    std::optional<std::string> NextLine();
    // Collects the process once it has exited, within the guard (killed then): its exit code as Wait says.
    int Collect();

    pid_t pid_ = -1;
    int endingSignal_ = 0;
    int output_ = -1;
    std::string buffered_;
    std::vector<std::string> lines_;
};

}  // namespace shellprocess
