/*
 * Starts the shell executable with standard output and error on one pipe, splits what arrives into
 * lines, and signals and collects the process. The constructor builds the argument and environment
 * lists and spawns the child; after that NextLine is the one reader of the pipe, and the public
 * waits go through it, so lines_ keeps the lines in the order they came. A pid_ of -1 means
 * collected and an output_ of -1 means closed.
 */
#include "ShellProcess.h"

#include "kit/ChildSpawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace shellprocess {

namespace {

// Applies to each poll and each collection, not to a whole test: every chunk that arrives starts a
// new 60 s.
constexpr int kGuardMilliseconds = 60000;

// The test's environment with the shell's folders set and the X display given (none: the shell stays headless).
std::vector<std::string> Environment(const std::filesystem::path& deviceRoot,
                                     const std::filesystem::path& runtimeFolder, const std::string& display,
                                     const ShellStartOptions& options) {
    std::vector<std::string> entries;
    // The shell terminates its EGL display on the way out, and Mesa then unloads its driver module, whose own
    // allocations the leak checker would report as ours. The in-process tests keep the driver loaded and check
    // for leaks; here the memory errors and the exit code count, in any environment (the leak checker is on
    // by default).
    std::string sanitizerOptions = "ASAN_OPTIONS=detect_leaks=0";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // Dropped even when nothing replaces them: with an empty display the child must have no
        // DISPLAY at all.
        if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("PARVEL_", 0) == 0) continue;
        // The test kit quiets the driver for its own processes (kit/QuietGlDriver.cpp) through the environment.
        const bool quietsTheDriver = text.rfind("LP_NUM_THREADS=", 0) == 0 || text.rfind("MESA_SHADER_CACHE", 0) == 0;
        if (options.usersGlDriver && quietsTheDriver) continue;
        if (text.rfind("ASAN_OPTIONS=", 0) == 0) {
            // Of two settings for one option the sanitizer takes the last, so this overrides an
            // inherited detect_leaks=1 and keeps the other options.
            sanitizerOptions = text + ":detect_leaks=0";
            continue;
        }
        entries.push_back(text);
    }
    entries.push_back(sanitizerOptions);
    entries.push_back("PARVEL_DEVICE_ROOT=" + deviceRoot.string());
    entries.push_back("PARVEL_RUNTIME_DIR=" + runtimeFolder.string());
    if (!display.empty()) entries.push_back("DISPLAY=" + display);
    if (options.stopBeforeStage) entries.push_back("PARVEL_TEST_STOP_BEFORE_STAGE=1");
    if (options.usersGlDriver) {
        // Beside the runtime folder, so /x/run gives /x/shader-cache and the cache adds no entries
        // where tests list the runtime folder.
        entries.push_back("MESA_SHADER_CACHE_DIR=" + (runtimeFolder.parent_path() / "shader-cache").string());
    }
    return entries;
}

}  // namespace

ShellProcess::ShellProcess(const std::vector<std::string>& arguments, const std::filesystem::path& deviceRoot,
                           const std::filesystem::path& runtimeFolder, const std::string& display,
                           const ShellStartOptions& options) {
    int fromChild[2];
    // Close-on-exec keeps other children from inheriting the write end, which would hold off the
    // end of output after the shell has gone.
    if (::pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    testkit::ChildStart start;
    start.descriptors = {testkit::ChildDescriptor::Open(0, "/dev/null", O_RDONLY),
                         testkit::ChildDescriptor::Copy(1, fromChild[1]),
                         testkit::ChildDescriptor::Copy(2, fromChild[1])};
    start.ignored = options.ignoredSignals;
    std::vector<std::string> all{PARVEL_EXECUTABLE};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, which must therefore be complete by now and
    // outlive the spawn.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = Environment(deviceRoot, runtimeFolder, display, options);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // The parent's write end is closed right after, whether or not the spawn worked; left open,
    // reads would never meet the end of output.
    const int failed = testkit::SpawnChild(&pid_, argv[0], argv.data(), envp.data(), start);
    ::close(fromChild[1]);
    output_ = fromChild[0];
    if (failed != 0) throw std::runtime_error("the shell did not start");
}

ShellProcess::~ShellProcess() {
    if (pid_ > 0) testkit::KillChild(pid_);
    if (output_ >= 0) ::close(output_);
}

// Serves whole lines from buffered_ before reading more. If the chunk "ab\ncd" is the last output,
// the calls return "ab", then "cd", then nullopt.
std::optional<std::string> ShellProcess::NextLine() {
    for (;;) {
        const std::size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            lines_.push_back(line);
            return line;
        }
        // poll ignores a negative descriptor and would sit out the whole guard.
        if (output_ < 0) return std::nullopt;
        pollfd ready{output_, POLLIN, 0};
        if (::poll(&ready, 1, kGuardMilliseconds) <= 0) return std::nullopt;
        char chunk[512];
        const ssize_t count = ::read(output_, chunk, sizeof chunk);
        if (count <= 0) {
            if (buffered_.empty()) return std::nullopt;
            // Ends an unfinished last line, so the next pass returns it like any other.
            buffered_.push_back('\n');
            continue;
        }
        buffered_.append(chunk, static_cast<std::size_t>(count));
    }
}

std::optional<std::string> ShellProcess::WaitForLine(const std::string& text) {
    // Lines passed over are consumed: a later wait starts behind the match, and only lines_ still
    // has them.
    while (const std::optional<std::string> line = NextLine()) {
        if (line->find(text) != std::string::npos) return line;
    }
    return std::nullopt;
}

int ShellProcess::Wait() {
    // Reading first keeps the shell from blocking on a full pipe while it is waited for.
    while (NextLine().has_value()) {
    }
    return Collect();
}

int ShellProcess::WaitUnread() {
    const int exitCode = Collect();
    while (NextLine().has_value()) {
    }
    return exitCode;
}

void ShellProcess::FillOutput() {
    // Opening through /proc gives a new open file description, so O_NONBLOCK holds for this
    // descriptor alone and the shell's own writes still block.
    const int own = ::open(("/proc/self/fd/" + std::to_string(output_)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0) throw std::runtime_error("the output's pipe cannot be opened for writing");
    // Large blocks fill most of the pipe, single newlines the rest. The filling is read back later
    // as lines of dots or empty lines.
    for (const std::size_t size : {std::size_t{4096}, std::size_t{1}}) {
        const std::string block(size - 1, '.');
        while (::write(own, (block + "\n").data(), size) > 0) {
        }
    }
    ::close(own);
}

int ShellProcess::Collect() {
    int status = 0;
    for (int waited = 0; waited < kGuardMilliseconds; waited += 10) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            endingSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10000);
    }
    // pid_ stays set here, so the destructor still kills the shell.
    return -1;
}

void ShellProcess::CloseOutput() {
    if (output_ >= 0) ::close(output_);
    output_ = -1;
    // Otherwise NextLine would still hand out lines buffered before the close.
    buffered_.clear();
}

void ShellProcess::Signal(int signal) const {
    // Once collected, pid_ is -1, and kill would take that as every process this user may signal.
    if (pid_ > 0) ::kill(pid_, signal);
}

namespace {

// The main thread's user and system time in clock ticks, or -1 when it cannot be read (the process has ended:
// no entry, or an empty or cut one).
long long MainThreadTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name may itself hold spaces and parentheses, so only the last one ends it.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos || end + 2 > text.size()) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) utime = std::stoll(field);
        if (index == 15) stime = std::stoll(field);
    }
    return utime + stime;
}

}  // namespace

// Samples the thread's CPU time every 100 ms and signals after five unchanged samples in a row.
// Ticks of 40, then 42 six times, signal after 0.6 s. If the guard runs out first, the signal is
// sent anyway. tgkill picks the main thread, whose id equals the process id, where kill could pick
// another.
void ShellProcess::SignalWhenIdle(int signal) const {
    if (pid_ <= 0) return;
    constexpr int kQuietSamples = 5;
    long long last = MainThreadTicks(pid_);
    int quiet = 0;
    for (int waited = 0; waited < kGuardMilliseconds && quiet < kQuietSamples; waited += 100) {
        ::usleep(100000);
        const long long now = MainThreadTicks(pid_);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    ::syscall(SYS_tgkill, pid_, pid_, signal);
}

}  // namespace shellprocess
