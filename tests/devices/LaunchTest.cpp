// Program launches: the journal, the launch map and the argument vector.

#include "HelperProcess.h"
#include "TempRuntime.h"
#include "kit/FreshProcess.h"
#include "kit/ThreadCount.h"

#include "platform/Errors.h"
#include "platform/Launch.h"

#include <gmock/gmock.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>

#include <fstream>
#include <iterator>
#include <thread>

namespace devicestest {
namespace {

using namespace platform;
using launch_simulation::Launch;
using testing::ElementsAre;

class Launches : public TempRuntime {
protected:
    void SetUp() override {
        TempRuntime::SetUp();
        launch_simulation::ClearLaunches();
    }
    void TearDown() override {
        EndLaunchReaper();
        launch_simulation::ClearLaunches();
        TempRuntime::TearDown();
    }
    void WriteMap(const std::string& content) {
        const auto map = base() / "launch.map";
        std::ofstream(map) << content;
        ::setenv("PARVEL_LAUNCH_MAP", map.c_str(), 1);
    }
    // The file the mapped helper writes, once it exists and is complete (the helper ends after writing).
    std::string WaitForFile(const std::filesystem::path& file, DWORD pid) {
        int status = 0;
        // The launch's own reaper may collect the child first; then the file is already complete.
        ::waitpid(static_cast<pid_t>(pid), &status, 0);
        for (int guard = 0; guard < 3000 && !std::filesystem::exists(file); ++guard) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST(CommandLineToArgv, SplitsAsThePlatformsProgramsDo) {
    const struct {
        std::u16string line;
        std::vector<std::u16string> arguments;
    } cases[] = {
        {u"", {}},
        {u"  a\tb  ", {u"a", u"b"}},
        {uR"(-service "My Account" -to "")", {u"-service", u"My Account", u"-to", u""}},
        {uR"(a"b c"d)", {u"ab cd"}},
        {uR"(\"quoted\")", {u"\"quoted\""}},
        {uR"(a\\"b c")", {uR"(a\b c)"}},
        {uR"(a\\\"b)", {uR"(a\"b)"}},
        {uR"(C:\path\to\)", {uR"(C:\path\to\)"}},
        {uR"("unterminated quote)", {u"unterminated quote"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineToArgv(c.line), c.arguments) << std::string(c.line.begin(), c.line.end());
    }
}

TEST(QuoteArgument, EveryTextComesBackAsOneArgument) {
    const struct {
        std::u16string text;
        std::u16string quoted;
    } cases[] = {
        {u"", uR"("")"},
        {u"My Account", uR"("My Account")"},
        {uR"(say "hi")", uR"("say \"hi\"")"},
        {uR"(C:\path\)", uR"("C:\path\\")"},
        {uR"(a\"b)", uR"("a\\\"b")"},
        {uR"(x\" -to evil)", uR"("x\\\" -to evil")"},
        {uR"(\)", uR"("\\")"},
    };
    for (const auto& c : cases) {
        const std::string text(c.text.begin(), c.text.end());
        EXPECT_EQ(QuoteArgument(c.text), c.quoted) << text;
        EXPECT_EQ(CommandLineToArgv(u"-to " + QuoteArgument(c.text) + u" -x"),
                  (std::vector<std::u16string>{u"-to", c.text, u"-x"}))
            << text;
    }
}

TEST_F(Launches, UnmappedImagesAreOnlyRecorded) {
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcess(u"ctlpnl.exe", u"cplmain.cpl,16,0", nullptr, nullptr, 0, 0x10, nullptr, nullptr,
                              nullptr, &info));
    EXPECT_EQ(info.dwProcessId, 0u);
    EXPECT_EQ(info.hProcess, nullptr);
    SHELLEXECUTEINFO execute{60, 0, nullptr, nullptr, u"notes.exe", u"x y", nullptr, 1};
    EXPECT_TRUE(ShellExecuteEx(&execute));
    EXPECT_FALSE(CreateProcess(u"", nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_THAT(launch_simulation::Launches(),
                ElementsAre(Launch{u"CreateProcess", u"ctlpnl.exe", u"cplmain.cpl,16,0", 0x10, false},
                            Launch{u"ShellExecuteEx", u"notes.exe", u"x y", 0, false}));
}

TEST_F(Launches, AMappedImageRunsWithItsArgumentsIntact) {
    WriteMap("# comment\n\nother.exe=/nonexistent\ntmail.exe=" DEVICE_HELPER "\n");
    const auto output = base() / "args.txt";
    const std::u16string commandLine =
        u"print-args " + output.u16string() + uR"( -service "My \"Best\" Account" -to "" ;rm -rf $HOME)";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcess(u"\\Windows\\TMAIL.EXE", commandLine.c_str(), nullptr, nullptr, 0, 0x10, nullptr,
                              nullptr, nullptr, &info));
    ASSERT_NE(info.dwProcessId, 0u);
    EXPECT_EQ(WaitForFile(output, info.dwProcessId), "-service\nMy \"Best\" Account\n-to\n\n;rm\n-rf\n$HOME\n")
        << "no shell interprets the line";
    ASSERT_EQ(launch_simulation::Launches().size(), 1u);
    EXPECT_TRUE(launch_simulation::Launches()[0].started);
}

// The shell blocks its ending signals and ignores SIGPIPE for itself; a program it starts must not inherit either,
// or SIGTERM could never stop it.
TEST_F(Launches, AMappedProgramStartsWithEverySignalAtItsDefault) {
    WriteMap("ticker.exe=" DEVICE_HELPER "\n");
    const auto output = base() / "signals.txt";
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, signal);
    sigset_t before;
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &ending, &before), 0);
    const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
    PROCESS_INFORMATION info{};
    const bool started = CreateProcess(u"ticker.exe", (u"print-signals " + output.u16string()).c_str(), nullptr,
                                       nullptr, 0, 0, nullptr, nullptr, nullptr, &info);
    std::signal(SIGPIPE, previousPipe);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(started);
    // The helper lists only what is not at its default.
    EXPECT_EQ(WaitForFile(output, info.dwProcessId), "");
}

// Whether the process is gone for good: exited and collected (a zombie still answers a signal check). Any refusal
// says so: no such process (ESRCH), or one of another user's that took its number since (EPERM).
bool Collected(DWORD pid) {
    for (int guard = 0; guard < 6000; ++guard) {
        if (::kill(static_cast<pid_t>(pid), 0) != 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// One thread collects every started program as it exits, and ends when told: a program still running then is
// left alone (the system collects it once this process has exited). A later launch is collected again.
TEST_F(Launches, OneReaperCollectsEveryChildAndEndsWithoutHarmingThoseStillRunning) {
    WriteMap("quick.exe=/bin/true\nslow.exe=/bin/sleep\n");
    const std::size_t before = testkit::Threads();
    PROCESS_INFORMATION slow{};
    ASSERT_TRUE(CreateProcess(u"slow.exe", u"600", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &slow));
    for (int round = 1; round <= 2; ++round) {
        PROCESS_INFORMATION quick{};
        ASSERT_TRUE(CreateProcess(u"quick.exe", u"", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &quick));
        EXPECT_TRUE(Collected(quick.dwProcessId)) << round;
        EXPECT_EQ(testkit::ThreadsOnceSettledAt(before + 1), before + 1) << round;
        EndLaunchReaper();
        EXPECT_EQ(testkit::ThreadsOnceSettledAt(before), before) << round;
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(slow.dwProcessId), 0), 0) << "still running";
    std::ifstream stat("/proc/" + std::to_string(slow.dwProcessId) + "/stat");
    std::string pid, name, state;
    stat >> pid >> name >> state;
    EXPECT_NE(state, "Z") << "not ended by the reaper's end";
    // Nobody else collects it while this process runs.
    ASSERT_EQ(::kill(static_cast<pid_t>(slow.dwProcessId), SIGKILL), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(static_cast<pid_t>(slow.dwProcessId), &status, 0), static_cast<pid_t>(slow.dwProcessId));
}

// Makes every later pidfd_open of this process fail with ENOSYS, as on a kernel without process descriptors:
// a filter on all its threads, present and future.
void RefuseProcessDescriptors() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    ASSERT_EQ(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
    ASSERT_EQ(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program), 0);
    ASSERT_EQ(::syscall(SYS_pidfd_open, ::getpid(), 0), -1);
    ASSERT_EQ(errno, ENOSYS);
}

// Without process descriptors the reaper looks at each child by its own pid: every launched program is still
// collected after its exit, and another child of the process, which someone else waits for, keeps its status.
TEST_F(Launches, ChildrenAreCollectedWithoutProcessDescriptorsAndOthersKeepTheirStatus) {
    WriteMap("quick.exe=/bin/true\n");
    testkit::InFreshProcess([] {
        RefuseProcessDescriptors();
        PROCESS_INFORMATION first{};
        ASSERT_TRUE(CreateProcess(u"quick.exe", u"", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &first));
        EXPECT_TRUE(Collected(first.dwProcessId));

        const pid_t other = ::fork();
        if (other == 0) ::_exit(3);
        ASSERT_GT(other, 0);
        // Once the other child has exited, a later launch's collection means the reaper has looked since.
        siginfo_t exited{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(other), &exited, WEXITED | WNOWAIT), 0);
        PROCESS_INFORMATION second{};
        ASSERT_TRUE(CreateProcess(u"quick.exe", u"", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &second));
        EXPECT_TRUE(Collected(second.dwProcessId));
        int status = 0;
        EXPECT_EQ(::waitpid(other, &status, WNOHANG), other) << "its status is still there for its own waiter";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
        EndLaunchReaper();
    });
}

TEST_F(Launches, AMappedProgramThatCannotStartFails) {
    WriteMap("calendar.exe=/nonexistent/program\n");
    EXPECT_FALSE(CreateProcess(u"calendar.exe", u"-va", nullptr, nullptr, 0, 0x10, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(launch_simulation::Launches().size(), 1u);
    EXPECT_FALSE(launch_simulation::Launches()[0].started);
}

TEST_F(Launches, TheJournalFileGetsOneLinePerLaunch) {
    const auto journal = base() / "journal.txt";
    ::setenv("PARVEL_LAUNCH_JOURNAL", journal.c_str(), 1);
    CreateProcess(u"a.exe", u"one\ttwo\nthree", nullptr, nullptr, 0, 0x10, nullptr, nullptr, nullptr, nullptr);
    SHELLEXECUTEINFO execute{60, 0, nullptr, nullptr, u"b.exe", nullptr, nullptr, 1};
    ShellExecuteEx(&execute);
    std::ifstream in(journal);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "CreateProcess\ta.exe\t0x10\trecorded\tone\\ttwo\\nthree\n"
              "ShellExecuteEx\tb.exe\t0x0\trecorded\t\n");
}

}  // namespace
}  // namespace devicestest
