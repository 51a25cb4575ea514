// The shell as a process: one instance per user, the own command line run first, later starts forwarding
// theirs to the running shell and ending at once.

#include "ShellProcess.h"

#include "log/LoopbackListener.h"
#include "shellapp/ShellMovies.h"

#include "kit/ChildSpawn.h"
#include "kit/TempDeviceRoot.h"
#include "kit/XvfbServer.h"

#include "Log/RemoteLogSink.h"
#include "Parvel/CrashDump.h"
#include "Parvel/WinMain.h"

#include "platform/Handles.h"
#include "platform/Mutex.h"
#include "platform/WindowSharing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace shellprocess {
namespace {

// Two pages, each showing the page package's component.
constexpr const char* kConfiguration =
    "<Application OndrelPath=\"Movies\\root.odv\"><Navigation><PageGroup>"
    "<Page Name=\"Home.page\" Order=\"1\" Default=\"true\" PackageName=\"home\">"
    "<ComponentReference Name=\"page\" OndrelPath=\"Movies\\home.odv\" Component=\"PageClip\"/></Page>"
    "<Page Name=\"Weather.page\" Order=\"2\" PackageName=\"weather\">"
    "<ComponentReference Name=\"page\" OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\"/></Page>"
    "</PageGroup></Navigation></Application>";

class ShellStartTest : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        runtimeBase_ = pattern;
        MakeHostFolder("Movies");
        // Nothing moves once a page is shown, so the shell goes idle between commands.
        shellapp::RootMovie still;
        still.playing = false;
        shellapp::WriteRootMovie(u"\\Movies\\root.odv", still);
        shellapp::WritePagePackage(u"\\Movies\\home.odv", false);
        shellapp::WritePagePackage(u"\\Movies\\weather.odv", false);
        testkit::WriteConfiguration(kConfiguration);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeBase_, ignored);
        TempDeviceRoot::TearDown();
    }

    std::unique_ptr<ShellProcess> Start(const std::vector<std::string>& arguments) {
        return Start(arguments, runtime());
    }
    std::unique_ptr<ShellProcess> Start(const std::vector<std::string>& arguments,
                                        const std::filesystem::path& runtimeFolder) {
        return std::make_unique<ShellProcess>(arguments, root(), runtimeFolder);
    }
    std::filesystem::path runtime() const { return runtimeBase_ / "run"; }

    // Takes the single-instance marker in this process, as a program that is no shell would.
    platform::HANDLE HoldMarker() const {
        ::setenv("PARVEL_RUNTIME_DIR", runtime().c_str(), 1);
        const platform::HANDLE marker = platform::CreateMutex(nullptr, 0, u"Parvel");
        ::unsetenv("PARVEL_RUNTIME_DIR");
        return marker;
    }

    // A peer that connects to the running shell's hand-over socket and sends nothing.
    int ConnectIdlePeer() const {
        ::setenv("PARVEL_RUNTIME_DIR", runtime().c_str(), 1);
        const std::string path = platform::window_sharing::SocketPath(u"Parvel").string();
        ::unsetenv("PARVEL_RUNTIME_DIR");
        const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
        return peer;
    }

    // Runs the companion program with the arguments against the running shell; its exit code, or -1 when it did not
    // exit by itself within a guard of 30 s that only stops a hung test.
    int Device(const std::vector<std::string>& arguments) const {
        std::vector<std::string> all{PARVEL_DEVICE_PROGRAM};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::setenv("PARVEL_RUNTIME_DIR", runtime().c_str(), 1);
        pid_t pid = -1;
        const int failed = testkit::SpawnChild(&pid, argv[0], argv.data(), environ);
        ::unsetenv("PARVEL_RUNTIME_DIR");
        if (failed != 0) return -1;
        const std::optional<int> status = testkit::CollectChild(pid);
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }

    std::filesystem::path runtimeBase_;
};

// The shell window's socket path in a runtime folder.
std::string WindowSocketPath(const std::filesystem::path& runtimeFolder) {
    ::setenv("PARVEL_RUNTIME_DIR", runtimeFolder.c_str(), 1);
    const std::string path = platform::window_sharing::SocketPath(u"Parvel").string();
    ::unsetenv("PARVEL_RUNTIME_DIR");
    return path;
}

// A listener at a path that never accepts, the one place of its backlog taken: every later connect there waits
// for a place.
class FullListener {
public:
    explicit FullListener(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const auto* raw = reinterpret_cast<const sockaddr*>(&address);
        holder_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        filling_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        full_ = ::bind(holder_, raw, sizeof address) == 0 && ::listen(holder_, 0) == 0 &&
                ::connect(filling_, raw, sizeof address) == 0;
    }
    ~FullListener() {
        ::close(filling_);
        ::close(holder_);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    bool Full() const { return full_; }

private:
    int holder_ = -1;
    int filling_ = -1;
    bool full_ = false;
};

std::size_t CountLines(const ShellProcess& shell, const std::string& text) {
    const std::vector<std::string>& lines = shell.Lines();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// Every line a shell wrote, for a failure's message.
std::string Output(const ShellProcess& shell) {
    std::string text;
    for (const std::string& line : shell.Lines()) text += line + "\n";
    return text;
}

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ShellStartTest, APlainStartGoesHomeAndLaterStartsOnlyForwardTheirCommandLines) {
    const std::unique_ptr<ShellProcess> first = Start({});
    // Its own command line, " --home ", ran through the window before the loop: the first page shown is home.
    const std::optional<std::string> home = first->WaitForLine("Navigating to");
    ASSERT_TRUE(home.has_value());
    EXPECT_NE(home->find("Navigating to Parvel://Home.page"), std::string::npos) << *home;

    const std::unique_ptr<ShellProcess> second = Start({"--switchtopage", "Parvel://Weather.page"});
    EXPECT_EQ(second->Wait(), 0);
    for (const std::string& line : second->Lines()) {
        EXPECT_EQ(line.find("parvelmain"), std::string::npos) << "the second start made a window: " << line;
    }
    EXPECT_TRUE(first->WaitForLine("Navigating to Parvel://Weather.page").has_value());

    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    EXPECT_EQ(closer->Wait(), 0);
    // The close request ends the shell by itself; the application goes with the process's exit.
    const int exitCode = first->Wait();
    std::string output;
    for (const std::string& line : first->Lines()) output += line + "\n";
    EXPECT_EQ(exitCode, 0) << output;
}

// Peers that connect and stay silent hold only their own connections: a real second start, right behind them,
// hands its command line over well before it would give up waiting.
TEST_F(ShellStartTest, IdlePeersOnTheHandOverSocketDoNotHoldUpASecondStart) {
    const std::unique_ptr<ShellProcess> first = Start({});
    ASSERT_TRUE(first->WaitForLine("Navigating to Parvel://Home.page").has_value());
    const int idle[] = {ConnectIdlePeer(), ConnectIdlePeer()};

    const auto started = std::chrono::steady_clock::now();
    const std::unique_ptr<ShellProcess> second = Start({"--switchtopage", "Parvel://Weather.page"});
    EXPECT_EQ(second->Wait(), 0);
    ASSERT_TRUE(first->WaitForLine("Navigating to Parvel://Weather.page").has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(platform::kCopyDataTimeoutMilliseconds))
        << "the second start's command line arrived only after it had given up";
    for (const int peer : idle) ::close(peer);

    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    EXPECT_EQ(closer->Wait(), 0);
    EXPECT_EQ(first->Wait(), 0);
}

// With the backlight off, a render burst blocks the shell's thread until the screen comes on again. Second starts
// meanwhile (a page switch and a close) are not taken within their time-out: they say so, and the shell, once
// it runs again, acts on neither of them (and reads no memory of theirs); a later start is taken as usual.
TEST_F(ShellStartTest, SecondStartsWhileTheScreenIsDarkAreNeverActedOnWhenReportedNotTaken) {
    const std::unique_ptr<ShellProcess> first = Start({"--switchtopage", "Parvel://Weather.page"});
    ASSERT_TRUE(first->WaitForLine("Navigating to Parvel://Weather.page").has_value());
    ASSERT_EQ(Device({"backlight", "off"}), 0);
    // The home key's page change starts a burst, whose first look at the power queue finds the screen dark.
    ASSERT_EQ(Device({"home"}), 0);
    ASSERT_TRUE(first->WaitForLine("Backlight is off -- suspending render loop.").has_value());

    const std::unique_ptr<ShellProcess> switcher = Start({"--switchtopage", "Parvel://Weather.page"});
    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    EXPECT_EQ(switcher->Wait(), Parvel::kCommandLineNotTakenExitCode);
    EXPECT_EQ(closer->Wait(), Parvel::kCommandLineNotTakenExitCode);
    ASSERT_EQ(Device({"backlight", "on"}), 0);
    ASSERT_TRUE(first->WaitForLine("Backlight is back on -- resuming render loop.").has_value());

    // Still running: a start now is taken and acted on, and it is the only switch since the dark spell.
    const std::unique_ptr<ShellProcess> later = Start({"--switchtopage", "Parvel://Weather.page"});
    EXPECT_EQ(later->Wait(), 0);
    ASSERT_TRUE(first->WaitForLine("Navigating to Parvel://Weather.page").has_value());
    const std::unique_ptr<ShellProcess> finalCloser = Start({"--close"});
    EXPECT_EQ(finalCloser->Wait(), 0);
    EXPECT_EQ(first->Wait(), 0);
    EXPECT_EQ(CountLines(*first, "Navigating to Parvel://Weather.page"), 2u) << "the first start's and the later one's";
    EXPECT_EQ(CountLines(*first, "ERROR: AddressSanitizer"), 0u);
}

// A trace service that never takes the connection holds up neither the start that names it nor the next one:
// both are taken at once, the switch is acted on, and the shell still closes.
TEST_F(ShellStartTest, ATraceServiceThatNeverAcceptsHoldsUpNoSecondStart) {
    logtest::LoopbackListener service(Log::RemoteLogSink::kPort, 0);
    if (!service.listening()) GTEST_SKIP() << "port 1337 of the loopback address is taken";
    ASSERT_TRUE(service.Stall());
    const std::unique_ptr<ShellProcess> first = Start({});
    ASSERT_TRUE(first->WaitForLine("Navigating to Parvel://Home.page").has_value());

    // The port after ':' is not used: the shell connects to the service's own port.
    const std::unique_ptr<ShellProcess> tracer = Start({"--enabletrace", "--settracesocket", "127.0.0.1:1"});
    EXPECT_EQ(tracer->Wait(), 0);
    const std::unique_ptr<ShellProcess> switcher = Start({"--switchtopage", "Parvel://Weather.page"});
    EXPECT_EQ(switcher->Wait(), 0);
    EXPECT_TRUE(first->WaitForLine("Navigating to Parvel://Weather.page").has_value());

    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    EXPECT_EQ(closer->Wait(), 0);
    EXPECT_EQ(first->Wait(), 0);
}

// How many rounds of close-and-start the restart case runs: a few in CI, PARVEL_RESTART_ROUNDS by hand.
int RestartRounds() {
    const char* text = std::getenv("PARVEL_RESTART_ROUNDS");
    return text != nullptr ? std::max(1, std::atoi(text)) : 6;
}

// A start right behind a close lands anywhere on the closing shell's way out, and the closing shell takes no
// line once it has decided to quit: the start either waits for the single-instance marker and becomes the new
// shell, running its own line, or (a shell slow to go) says it was not taken and fails, and the old shell goes.
// It never reports a line taken or a shell running when none runs: every round leaves one shell that the next
// close reaches, or none and a failed start. Plain starts and starts with a line alike; the pauses between the
// close and the start only spread the starts over the way out.
TEST_F(ShellStartTest, AStartWhileTheShellClosesBecomesTheShellOrFailsAndSaysSo) {
    constexpr int kPausesMilliseconds[] = {0, 0, 150, 300, 450, 600};
    struct Kind {
        std::vector<std::string> arguments;
        const char* firstPage;
    };
    const Kind kinds[] = {{{}, "Navigating to Parvel://Home.page"},
                          {{"--switchtopage", "Parvel://Weather.page"}, "Navigating to Parvel://Weather.page"}};
    std::unique_ptr<ShellProcess> shell = Start({});
    ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Home.page").has_value());
    const int rounds = RestartRounds();
    for (const Kind& kind : kinds) {
        int becameShell = 0;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE((kind.arguments.empty() ? "plain start, round " : "start with a line, round ") +
                         std::to_string(round));
            const std::unique_ptr<ShellProcess> closer = Start({"--close"});
            ASSERT_EQ(closer->Wait(), 0) << "the close did not reach the shell";
            std::this_thread::sleep_for(std::chrono::milliseconds(kPausesMilliseconds[round % 6]));
            std::unique_ptr<ShellProcess> next = Start(kind.arguments);
            EXPECT_EQ(shell->Wait(), 0);
            if (next->WaitForLine(kind.firstPage).has_value()) {
                shell = std::move(next);
                ++becameShell;
                continue;
            }
            EXPECT_EQ(next->Wait(), Parvel::kCommandLineNotTakenExitCode);
            EXPECT_EQ(CountLines(*next, "Parvel: the running shell did not take the command line"), 1u);
            shell = Start({});
            ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Home.page").has_value());
        }
        std::printf("[ restart  ] %s: %d of %d starts became the new shell\n",
                    kind.arguments.empty() ? "plain" : "with a line", becameShell, rounds);
    }
    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    EXPECT_EQ(closer->Wait(), 0) << "the last shell cannot be reached";
    EXPECT_EQ(shell->Wait(), 0);
}

// A first start whose window's path another live program holds with a listener that never accepts (its
// backlog full) waits its time for the path, then says so and exits 5; before, its probes filled the backlog and
// the next one hung in connect for good.
TEST_F(ShellStartTest, AFirstStartWhoseWindowPathANonAcceptingListenerHoldsGivesUp) {
    const std::filesystem::path run = runtimeBase_ / "run";
    ASSERT_TRUE(std::filesystem::create_directory(run));
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    const FullListener holder(WindowSocketPath(run));
    ASSERT_TRUE(holder.Full());

    const std::unique_ptr<ShellProcess> shell = Start({});
    EXPECT_EQ(shell->Wait(), Parvel::kCommandLineNotTakenExitCode) << "-1: it hung until the test's guard";
    EXPECT_EQ(CountLines(*shell, "Parvel: the shell window cannot be reached by other programs"), 1u);
}

// The X server going away under a running shell that has navigated ends it as a close does: the message loop
// returns, the shell comes down in its own order and exits with its own code after one line. Before, Xlib ended
// the process from inside the message loop and the exit handlers took the application down after the statics
// it still used.
TEST_F(ShellStartTest, ADisplayThatGoesAwayEndsTheShellInOrderWithItsOwnCode) {
    testkit::XvfbServer xvfb;
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    const std::vector<std::string> arguments{"--switchtopage", "Parvel://Weather.page"};
    const auto shell = std::make_unique<ShellProcess>(arguments, root(), runtimeBase_ / "run", xvfb.display());
    ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Weather.page").has_value());
    xvfb.End();
    const int exitCode = shell->Wait();
    std::string output;
    for (const std::string& line : shell->Lines()) output += line + "\n";
    // A sanitizer report aborts the shell (abort_on_error), which would show here as -1.
    EXPECT_EQ(exitCode, Parvel::kDisplayLostExitCode) << output;
    EXPECT_EQ(CountLines(*shell, "Parvel: the display went away"), 1u) << output;
    EXPECT_EQ(CountLines(*shell, "Sanitizer"), 0u) << output;
    EXPECT_EQ(CountLines(*shell, "runtime error"), 0u) << output;
}

// A display that is named but does not answer (its server gone, restarting, stopped or hung) is no machine without
// one: the start says so and ends, rather than run as a shell nobody sees that every later start would reach, or
// wait for good holding the marker. Once a server answers there, the next start becomes the shell on it.
TEST_F(ShellStartTest, AStartOnANamedDisplayThatDoesNotAnswerSaysSoAndEnds) {
    std::string gone;
    {
        testkit::XvfbServer xvfb;
        if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
        gone = xvfb.display();
    }
    const auto refused = std::make_unique<ShellProcess>(std::vector<std::string>{}, root(), runtime(), gone);
    EXPECT_EQ(refused->Wait(), Parvel::kDisplayUnavailableExitCode);
    EXPECT_EQ(refused->Lines(), std::vector<std::string>{"Parvel: the display " + gone + " cannot be opened"});

    testkit::XvfbServer back;
    ASSERT_FALSE(back.display().empty());
    // A server that takes the connection but answers nothing (stopped or hung) holds the start a few seconds only.
    back.Stop();
    const auto held = std::make_unique<ShellProcess>(std::vector<std::string>{}, root(), runtime(), back.display());
    EXPECT_EQ(held->Wait(), Parvel::kDisplayUnavailableExitCode) << "-1: it hung until the test's guard";
    EXPECT_EQ(held->Lines(), std::vector<std::string>{"Parvel: the display " + back.display() + " cannot be opened"});
    back.Continue();

    const auto shell = std::make_unique<ShellProcess>(std::vector<std::string>{}, root(), runtime(), back.display());
    ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Home.page").has_value());
    EXPECT_EQ(Start({"--close"})->Wait(), 0);
    EXPECT_EQ(shell->Wait(), 0);
}

// A shell ended by its display's loss: code 7, the one line, no sanitizer report.
void ExpectEndedByTheDisplaysLoss(ShellProcess& shell) {
    const int exitCode = shell.Wait();
    std::string output;
    for (const std::string& line : shell.Lines()) output += line + "\n";
    // A sanitizer report aborts the shell (abort_on_error), which would show here as -1, as would a shell that
    // never ends (it is killed after the guard).
    EXPECT_EQ(exitCode, Parvel::kDisplayLostExitCode) << output;
    EXPECT_EQ(CountLines(shell, "Parvel: the display went away"), 1u) << output;
    EXPECT_EQ(CountLines(shell, "Sanitizer"), 0u) << output;
    EXPECT_EQ(CountLines(shell, "runtime error"), 0u) << output;
}

// With the backlight off the shell's thread sleeps on the power queue and reads nothing from the X connection:
// the display's watch notices the server going away, and the shell ends with 7 in the dark. Before, nothing
// noticed it and the shell ran on for good.
TEST_F(ShellStartTest, ADisplayThatGoesAwayWhileTheScreenIsDarkEndsTheShell) {
    testkit::XvfbServer xvfb;
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    const std::vector<std::string> arguments{"--switchtopage", "Parvel://Weather.page"};
    const auto shell = std::make_unique<ShellProcess>(arguments, root(), runtime(), xvfb.display());
    ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Weather.page").has_value());
    ASSERT_EQ(Device({"backlight", "off"}), 0);
    // The home key's page change starts a burst, whose first look at the power queue finds the screen dark.
    ASSERT_EQ(Device({"home"}), 0);
    ASSERT_TRUE(shell->WaitForLine("Backlight is off -- suspending render loop.").has_value());
    xvfb.End();
    ExpectEndedByTheDisplaysLoss(*shell);
    EXPECT_EQ(CountLines(*shell, "Backlight is back on"), 0u);
}

// The server ending right after a page switch meets the frames of the switch being drawn: a frame not yet
// swapped is not, and a swap that met the break is given up with the process. Before, the shell spun in the
// driver's swap for up to a minute and more, and took no signal meanwhile.
TEST_F(ShellStartTest, ADisplayThatGoesAwayDuringAPageSwitchEndsTheShell) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testkit::XvfbServer xvfb;
        if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
        const auto shell = std::make_unique<ShellProcess>(std::vector<std::string>{}, root(), runtime(), xvfb.display());
        ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Home.page").has_value());
        const std::unique_ptr<ShellProcess> switcher = Start({"--switchtopage", "Parvel://Weather.page"});
        ASSERT_EQ(switcher->Wait(), 0);
        xvfb.End();
        ExpectEndedByTheDisplaysLoss(*shell);
    }
}

struct EndingSignal {
    const char* name;
    int number;
};

class ShellSignalTest : public ShellStartTest, public testing::WithParamInterface<EndingSignal> {};

// An ending signal (a session ending, a service manager stopping the shell, Ctrl-C) ends the shell as a close
// does: one line, the signal's exit code, no sanitizer report, and everything other programs reach released in
// order, so the next plain start becomes the shell at once, takes later starts and hears the companion program.
// The same signal ends that shell while it sleeps with the backlight off, where a close is not taken; a second
// start meanwhile keeps the signal's default action. Before, the signal's default action killed the shell.
TEST_P(ShellSignalTest, AnEndingSignalEndsTheShellAsACloseDoes) {
    const EndingSignal& ending = GetParam();
    const std::string line =
        "Parvel: ended by signal " + std::to_string(ending.number) + " (" + ending.name + ")";
    const auto output = [](const ShellProcess& shell) {
        std::string text;
        for (const std::string& each : shell.Lines()) text += each + "\n";
        return text;
    };
    const auto expectEndedInOrder = [&](ShellProcess& shell) {
        const int exitCode = shell.Wait();
        // A sanitizer report aborts the shell (abort_on_error), which would show here as -1.
        EXPECT_EQ(exitCode, Parvel::kSignalExitCodeBase + ending.number) << output(shell);
        EXPECT_EQ(shell.EndingSignal(), 0) << output(shell);
        EXPECT_EQ(CountLines(shell, line), 1u) << output(shell);
        EXPECT_EQ(CountLines(shell, "Sanitizer"), 0u) << output(shell);
        EXPECT_EQ(CountLines(shell, "runtime error"), 0u) << output(shell);
    };

    const std::unique_ptr<ShellProcess> first = Start({});
    ASSERT_TRUE(first->WaitForLine("Navigating to Parvel://Home.page").has_value());
    const std::unique_ptr<ShellProcess> switcher = Start({"--switchtopage", "Parvel://Weather.page"});
    ASSERT_EQ(switcher->Wait(), 0);
    ASSERT_TRUE(first->WaitForLine("Navigating to Parvel://Weather.page").has_value());
    first->Signal(ending.number);
    expectEndedInOrder(*first);

    const std::unique_ptr<ShellProcess> next = Start({});
    ASSERT_TRUE(next->WaitForLine("Navigating to Parvel://Home.page").has_value()) << output(*next);
    const std::unique_ptr<ShellProcess> nextSwitcher = Start({"--switchtopage", "Parvel://Weather.page"});
    EXPECT_EQ(nextSwitcher->Wait(), 0);
    ASSERT_TRUE(next->WaitForLine("Navigating to Parvel://Weather.page").has_value());
    ASSERT_EQ(Device({"backlight", "off"}), 0);
    ASSERT_EQ(Device({"home"}), 0);
    ASSERT_TRUE(next->WaitForLine("Backlight is off -- suspending render loop.").has_value());

    // A second start forwarding its line to the dark shell waits; the signal ends it at once, by its default
    // action.
    const std::unique_ptr<ShellProcess> waiting = Start({"--switchtopage", "Parvel://Home.page"});
    waiting->Signal(ending.number);
    EXPECT_EQ(waiting->Wait(), -1);
    EXPECT_EQ(waiting->EndingSignal(), ending.number);

    next->Signal(ending.number);
    expectEndedInOrder(*next);
    EXPECT_EQ(CountLines(*next, "Backlight is back on"), 0u);
}

// The same on an X server, where the display's opening and its watch, the driver and window sharing run threads of
// their own: the signal comes right after a page switch, while its frames are drawn, and ends the shell in
// order, with a value another program wrote just before on disk and only the lock file left in the runtime
// folder. Before, a thread started while the start waited for the display took the signal, whose default action
// killed the shell with its changes.
TEST_P(ShellSignalTest, AnEndingSignalEndsAShellOnADisplayInOrder) {
    const EndingSignal& ending = GetParam();
    testkit::XvfbServer xvfb;
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    const auto shell = std::make_unique<ShellProcess>(std::vector<std::string>{}, root(), runtime(), xvfb.display());
    ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Home.page").has_value());
    ASSERT_EQ(Device({"registry", "HKCU", "Software\\Orvo\\Parvel", "Mark", "--sz", "abc"}), 0);
    ASSERT_EQ(Start({"--switchtopage", "Parvel://Weather.page"})->Wait(), 0);
    shell->Signal(ending.number);
    const int exitCode = shell->Wait();
    const std::string output = Output(*shell);
    EXPECT_EQ(exitCode, Parvel::kSignalExitCodeBase + ending.number) << output;
    EXPECT_EQ(shell->EndingSignal(), 0) << output;
    const std::string line = "Parvel: ended by signal " + std::to_string(ending.number) + " (" + ending.name + ")";
    EXPECT_EQ(CountLines(*shell, line), 1u) << output;
    EXPECT_EQ(CountLines(*shell, "Sanitizer"), 0u) << output;
    EXPECT_NE(HostContent("HKEY_CURRENT_USER.reg").find("\"Mark\"=\"abc\""), std::string::npos);
    EXPECT_EQ(FolderEntries(runtime()), std::vector<std::string>{"mutex-Parvel.lock"});
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, ShellSignalTest,
                         testing::Values(EndingSignal{"SIGTERM", SIGTERM}, EndingSignal{"SIGINT", SIGINT},
                                         EndingSignal{"SIGHUP", SIGHUP}),
                         [](const testing::TestParamInfo<EndingSignal>& info) { return std::string(info.param.name); });

// The threads of a running process that do not block every one of SIGTERM, SIGINT and SIGHUP, each as
// "<id> (<name>): SigBlk <mask>". A thread that ends while they are read is passed over.
std::vector<std::string> ThreadsTakingEndingSignals(pid_t pid) {
    std::vector<std::string> taking;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        std::string name;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0) name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("SigBlk:", 0) != 0) continue;
            const std::string mask = line.substr(line.find_first_not_of(" \t", 7));
            const unsigned long long blocked = std::stoull(mask, nullptr, 16);
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
                if ((blocked & (1ULL << (signal - 1))) == 0) {
                    taking.push_back(task.path().filename().string() + " (" + name + "): SigBlk " + mask);
                    break;
                }
            }
        }
    }
    return taking;
}

// Every thread of a running shell blocks the ending signals, whoever started it: the shell's own, the platform's,
// the services', and those the libraries start inside the shell's calls (on a display, the GL driver as users run
// it, with its rasterizer threads). Only the signal watch reads them, from its descriptor.
TEST_F(ShellStartTest, EveryThreadOfARunningShellBlocksTheEndingSignals) {
    testkit::XvfbServer xvfb;
    const std::vector<std::string> displays =
        xvfb.display().empty() ? std::vector<std::string>{""} : std::vector<std::string>{"", xvfb.display()};
    for (const std::string& display : displays) {
        SCOPED_TRACE(display.empty() ? "headless" : "on " + display);
        ShellStartOptions options;
        options.usersGlDriver = true;
        const auto shell =
            std::make_unique<ShellProcess>(std::vector<std::string>{}, root(), runtime(), display, options);
        ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Home.page").has_value());
        // A switch draws, and starts what a start's hand-over and a page's services start.
        ASSERT_EQ(Start({"--switchtopage", "Parvel://Weather.page"})->Wait(), 0);
        ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Weather.page").has_value());
        EXPECT_EQ(ThreadsTakingEndingSignals(shell->Pid()), std::vector<std::string>{});
        shell->Signal(SIGTERM);
        EXPECT_EQ(shell->Wait(), Parvel::kSignalExitCodeBase + SIGTERM) << Output(*shell);
    }
}

// A shell started with SIGINT and SIGHUP ignored (nohup, a script's background job) ignores them every time, and
// still ends in order on SIGTERM, with SIGTERM's code: the first ending decided stands, so had any of the others
// been taken, its code would show. Before, blocked in every thread but one, such a signal was dropped or ended the
// shell by chance.
TEST_F(ShellStartTest, EndingSignalsIgnoredAtTheStartStayIgnored) {
    testkit::XvfbServer xvfb;
    ShellStartOptions options;
    options.ignoredSignals = {SIGINT, SIGHUP};
    const auto shell =
        std::make_unique<ShellProcess>(std::vector<std::string>{}, root(), runtime(), xvfb.display(), options);
    ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Home.page").has_value());
    for (int round = 0; round < 10; ++round) {
        shell->Signal(SIGINT);
        shell->Signal(SIGHUP);
    }
    ASSERT_EQ(Start({"--switchtopage", "Parvel://Weather.page"})->Wait(), 0);
    ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Weather.page").has_value());
    shell->Signal(SIGTERM);
    const int exitCode = shell->Wait();
    const std::string output = Output(*shell);
    EXPECT_EQ(exitCode, Parvel::kSignalExitCodeBase + SIGTERM) << output;
    EXPECT_EQ(CountLines(*shell, "Parvel: ended by signal 15 (SIGTERM)"), 1u) << output;
    EXPECT_EQ(CountLines(*shell, "signal 2 "), 0u) << output;
    EXPECT_EQ(CountLines(*shell, "signal 1 "), 0u) << output;
}

// Every kind of start: a plain one, one with a line, a close.
const std::vector<std::vector<std::string>> kEveryKindOfStart = {
    {}, {"--switchtopage", "Parvel://Weather.page"}, {"--close"}};

// A start that finds the single-instance marker held (here by the test) but no shell window says so and fails
// once its time is up, whatever it was asked, instead of ending as if a shell had acted on it.
TEST_F(ShellStartTest, StartsWhoseLineNoShellTakesSaySoAndFail) {
    const platform::HANDLE marker = HoldMarker();
    ASSERT_NE(marker, nullptr);
    std::vector<std::unique_ptr<ShellProcess>> starts;
    for (const std::vector<std::string>& arguments : kEveryKindOfStart) starts.push_back(Start(arguments));
    for (const std::unique_ptr<ShellProcess>& start : starts) {
        EXPECT_EQ(start->Wait(), Parvel::kCommandLineNotTakenExitCode);
        EXPECT_EQ(start->Lines(), std::vector<std::string>{"Parvel: the running shell did not take the command line"});
    }
    platform::CloseHandle(marker);
}

// A reader of the shell's output that goes away (a closed terminal, `Parvel 2>&1 | head -1`) costs only lines:
// the shell runs on, takes a later start's line and ends by a close with 0. Before, its next line ended it by
// SIGPIPE with no teardown.
TEST_F(ShellStartTest, AShellWhoseOutputHasNoReaderRunsOnAndClosesInOrder) {
    const std::unique_ptr<ShellProcess> first = Start({});
    ASSERT_TRUE(first->WaitForLine("").has_value());
    first->CloseOutput();
    const std::unique_ptr<ShellProcess> switcher = Start({"--switchtopage", "Parvel://Weather.page"});
    EXPECT_EQ(switcher->Wait(), 0);
    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    EXPECT_EQ(closer->Wait(), 0);
    EXPECT_EQ(first->Wait(), 0);
    EXPECT_EQ(first->EndingSignal(), 0);
}

// A reader that stopped (`Parvel 2>&1 | less` at its first screen, a terminal held with Ctrl-S) costs lines, never
// an ending: with its output a full pipe nobody reads, the shell still takes a start's line, and SIGINT ends it in
// order with 130. Before, its next line waited in the write with the output's lock held, and the signal's
// decision, whose line goes through the same output, waited behind it for good.
TEST_F(ShellStartTest, AShellWhoseOutputIsAFullPipeNobodyReadsStillEndsInOrderBySignal) {
    const std::unique_ptr<ShellProcess> first = Start({});
    ASSERT_TRUE(first->WaitForLine("Navigating to Parvel://Home.page").has_value());
    first->FillOutput();
    const std::unique_ptr<ShellProcess> switcher = Start({"--switchtopage", "Parvel://Weather.page"});
    EXPECT_EQ(switcher->Wait(), 0);
    first->Signal(SIGINT);
    const int exitCode = first->WaitUnread();
    std::string output;  // what the shell wrote once the pipe had room again, without the test's filling
    for (const std::string& line : first->Lines()) {
        if (line.find_first_not_of('.') != std::string::npos) output += line + "\n";
    }
    EXPECT_EQ(exitCode, Parvel::kSignalExitCodeBase + SIGINT) << output;
    EXPECT_EQ(first->EndingSignal(), 0) << output;
}

// A start whose line no shell takes says so into an output nobody reads, and still exits with its own code.
TEST_F(ShellStartTest, AStartThatSaysNotTakenIntoAClosedOutputStillExitsWithItsCode) {
    const platform::HANDLE marker = HoldMarker();
    ASSERT_NE(marker, nullptr);
    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    closer->CloseOutput();
    EXPECT_EQ(closer->Wait(), Parvel::kCommandLineNotTakenExitCode);
    EXPECT_EQ(closer->EndingSignal(), 0);
    platform::CloseHandle(marker);
}

// Waits until the lock file has been opened `count` times since the watch began; false after a guard of 60 s
// that only stops a hung test.
bool WaitForOpens(int watch, int count) {
    char buffer[4096];
    for (int opened = 0; opened < count;) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 60000) != 1) return false;
        const ssize_t length = ::read(watch, buffer, sizeof buffer);
        if (length <= 0) return false;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_OPEN) != 0) ++opened;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return true;
}

// The display lost while the start takes the device's state, before the shell's window exists: the start ends
// with 7 and its line, not as a shell nobody sees. The shell is held (SIGSTOP) once it lists the ring tones, which
// it does after opening the display and reading the hives, while the server goes; it runs the GL driver as users
// run it. Before, the loss was reported before anything listened for it, and the shell ran on headless.
TEST_F(ShellStartTest, ADisplayLostWhileTheStartTakesTheDevicesStateEndsTheStart) {
    MakeHostFolder("Windows/Rings");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testkit::XvfbServer xvfb;
        if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, (root() / "Windows/Rings").c_str(), IN_OPEN), 0);
        ShellStartOptions options;
        options.usersGlDriver = true;
        const auto shell =
        std::make_unique<ShellProcess>(std::vector<std::string>{}, root(), runtime(), xvfb.display(), options);
        const bool listed = WaitForOpens(watch, 1);
        ::close(watch);
        ASSERT_TRUE(listed);
        shell->Signal(SIGSTOP);
        xvfb.End();
        shell->Signal(SIGCONT);
        ExpectEndedByTheDisplaysLoss(*shell);
        EXPECT_EQ(CountLines(*shell, "cannot be reached"), 0u);
        EXPECT_EQ(FolderEntries(runtime()), std::vector<std::string>{"mutex-Parvel.lock"});
    }
}

// Waits until the process is stopped (by a signal, or its own SIGSTOP); false after a guard of 30 s that only a
// process that never stops reaches.
bool WaitUntilStopped(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // "pid (name) S ...": the state follows the name's closing parenthesis.
        const std::size_t close = text.rfind(')');
        if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The display lost at the moment the stage is made: the start holds itself just before its stage (the test's
// seam), the server is killed, and the start goes on. Whichever meets the broken connection first, the display's
// watch or the stage's first driver call, the start ends with 7 and its line, and only the lock file is left.
// Before, a stage that failed on the connection before the watch woke ended the start with 4, the code of a crash,
// with the window's socket left in the runtime folder.
TEST_F(ShellStartTest, ADisplayLostJustBeforeTheStageIsMadeEndsTheStart) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testkit::XvfbServer xvfb;
        if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
        ShellStartOptions options;
        options.usersGlDriver = true;
        options.stopBeforeStage = true;
        const auto shell =
            std::make_unique<ShellProcess>(std::vector<std::string>{}, root(), runtime(), xvfb.display(), options);
        ASSERT_TRUE(WaitUntilStopped(shell->Pid()));
        xvfb.Kill();
        shell->Signal(SIGCONT);
        ExpectEndedByTheDisplaysLoss(*shell);
        EXPECT_EQ(CountLines(*shell, "Win32 exception"), 0u);
        EXPECT_EQ(FolderEntries(runtime()), std::vector<std::string>{"mutex-Parvel.lock"});
    }
}

// A start that waits for the marker (a closing shell that has withdrawn its window, here the test holding it)
// takes it once it comes free and becomes the shell: its own line runs as a first start's does.
TEST_F(ShellStartTest, AStartWaitingForTheMarkerBecomesTheShellWhenItComesFree) {
    const platform::HANDLE marker = HoldMarker();
    ASSERT_NE(marker, nullptr);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (runtime() / "mutex-Parvel.lock").c_str(), IN_OPEN), 0);
    const std::unique_ptr<ShellProcess> start = Start({});
    // Its first look and one more: it found the marker held and is waiting for it.
    ASSERT_TRUE(WaitForOpens(watch, 2));
    ::close(watch);
    platform::CloseHandle(marker);

    ASSERT_TRUE(start->WaitForLine("Navigating to Parvel://Home.page").has_value());
    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    EXPECT_EQ(closer->Wait(), 0);
    EXPECT_EQ(start->Wait(), 0);
}

// The hive files belong to whoever holds the marker: a start that waited for it reads them only once it holds it,
// so what the shell before it saved last is what it goes on from, and its own changes reach the file when it
// ends (before, it kept what it had read before the wait, and every save of its own was refused for its life).
TEST_F(ShellStartTest, AStartThatWaitedForTheMarkerGoesOnFromTheHivesSavedMeanwhile) {
    const platform::HANDLE marker = HoldMarker();
    ASSERT_NE(marker, nullptr);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (runtime() / "mutex-Parvel.lock").c_str(), IN_OPEN), 0);
    const std::unique_ptr<ShellProcess> start = Start({});
    ASSERT_TRUE(WaitForOpens(watch, 2));
    ::close(watch);
    // The shell that goes saves its last settings while the start waits.
    MakeHostFile("HKEY_CURRENT_USER.reg",
                 "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Saved]\n"
                 "\"ByTheShellBefore\"=dword:00000001\n");
    platform::CloseHandle(marker);

    ASSERT_TRUE(start->WaitForLine("Navigating to Parvel://Home.page").has_value());
    EXPECT_EQ(Device({"registry", "HKCU", "Software\\Saved", "ByThisShell", "--dword", "2"}), 0);
    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    EXPECT_EQ(closer->Wait(), 0);
    EXPECT_EQ(start->Wait(), 0);
    const std::string hive = HostContent("HKEY_CURRENT_USER.reg");
    EXPECT_NE(hive.find("\"ByTheShellBefore\"=dword:00000001"), std::string::npos) << hive;
    EXPECT_NE(hive.find("\"ByThisShell\"=dword:00000002"), std::string::npos) << hive;
    EXPECT_EQ(CountLines(*start, "was saved by another program"), 0u);
}

// A start's whole hand-over keeps its 10 s, finding the window included. The start looks for a shell window while
// the test holds the marker; once it has looked for a while, a listener that never accepts takes the window's
// path with its backlog full, so the next probe of the window waits for a place. The probe gets only what is
// left of the 10 s: the start says so and fails within them (with half a second for the process's own end).
// Before, the probe had 10 s of its own and the start gave up 10 s after the look that met the listener.
TEST_F(ShellStartTest, AHandOverWhoseWindowProbeFindsNoPlaceKeepsItsLimit) {
    const platform::HANDLE marker = HoldMarker();
    ASSERT_NE(marker, nullptr);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (runtime() / "mutex-Parvel.lock").c_str(), IN_OPEN), 0);
    const std::unique_ptr<ShellProcess> start = Start({"--switchtopage", "Parvel://Weather.page"});
    // Its first look at the marker begins the hand-over's 10 s; the process's own start does not count.
    ASSERT_TRUE(WaitForOpens(watch, 1));
    const auto began = std::chrono::steady_clock::now();
    // 39 more looks, 50 ms apart at least: two of its 10 s have passed.
    ASSERT_TRUE(WaitForOpens(watch, 39));
    ::close(watch);

    const FullListener holder(WindowSocketPath(runtime()));
    ASSERT_TRUE(holder.Full());

    EXPECT_EQ(start->Wait(), Parvel::kCommandLineNotTakenExitCode);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 10500) << "milliseconds";
    EXPECT_EQ(start->Lines(), std::vector<std::string>{"Parvel: the running shell did not take the command line"});
    platform::CloseHandle(marker);
}

// Where the single-instance marker cannot be taken or checked, no start can tell whether it would be the one
// shell: each one, whatever it was asked, writes one line naming the path and what is wrong and fails, and none
// runs as a shell.
TEST_F(ShellStartTest, StartsThatCannotUseTheMarkerSayWhyAndNeverRunAsTheShell) {
    namespace fs = std::filesystem;
    const auto privateFolder = [](const fs::path& folder) {
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
    };
    struct Case {
        const char* name;
        std::function<fs::path()> prepare;  // makes the state; the runtime folder the starts are given
        std::function<std::string(const fs::path&)> line;
    };
    const std::vector<Case> cases = {
        {"a folder others may enter",
         [&] {
             privateFolder(runtime());
             fs::permissions(runtime(), fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec,
                             fs::perm_options::add);
             return runtime();
         },
         [](const fs::path& folder) {
             return "Parvel: the runtime folder " + folder.string() +
                    " cannot be used: it may be entered by other users (mode 0755)";
         }},
        {"a link to a private folder",
         [&] {
             privateFolder(runtimeBase_ / "real");
             fs::create_directory_symlink(runtimeBase_ / "real", runtime());
             return runtime();
         },
         [](const fs::path& folder) {
             return "Parvel: the runtime folder " + folder.string() + " cannot be used: it is a symbolic link";
         }},
        // A trailing separator would have the system follow the link; the folder is named without it.
        {"a link given with a trailing /",
         [&] {
             privateFolder(runtimeBase_ / "real");
             fs::create_directory_symlink(runtimeBase_ / "real", runtime());
             return fs::path(runtime().string() + "/");
         },
         [this](const fs::path&) {
             return "Parvel: the runtime folder " + runtime().string() + " cannot be used: it is a symbolic link";
         }},
        {"a link given with a trailing /.",
         [&] {
             privateFolder(runtimeBase_ / "real");
             fs::create_directory_symlink(runtimeBase_ / "real", runtime());
             return fs::path(runtime().string() + "/.");
         },
         [this](const fs::path&) {
             return "Parvel: the runtime folder " + runtime().string() + " cannot be used: it is a symbolic link";
         }},
        // Another user could rename the folder and put a link in its place between a check and a use.
        {"under a parent open to all without the sticky bit",
         [&] {
             fs::create_directory(runtimeBase_ / "real");
             fs::permissions(runtimeBase_ / "real", fs::perms::all);
             return runtimeBase_ / "real" / "run";
         },
         [this](const fs::path& folder) {
             return "Parvel: the runtime folder " + folder.string() + " cannot be used: its parent folder " +
                    (runtimeBase_ / "real").string() +
                    " may be written by other users without the sticky bit (mode 0777)";
         }},
        {"under a regular file",
         [&] {
             std::ofstream(runtimeBase_ / "file") << "a file";
             return runtimeBase_ / "file" / "run";
         },
         [](const fs::path& folder) {
             return "Parvel: the runtime folder " + folder.string() + " cannot be made: Not a directory";
         }},
        {"the lock file a folder",
         [&] {
             privateFolder(runtime());
             fs::create_directory(runtime() / "mutex-Parvel.lock");
             return runtime();
         },
         [](const fs::path& folder) {
             return "Parvel: the lock file " + (folder / "mutex-Parvel.lock").string() +
                    " cannot be opened: Is a directory";
         }},
        {"the lock file a dangling link",
         [&] {
             privateFolder(runtime());
             fs::create_symlink(runtimeBase_ / "nowhere", runtime() / "mutex-Parvel.lock");
             return runtime();
         },
         [](const fs::path& folder) {
             return "Parvel: the lock file " + (folder / "mutex-Parvel.lock").string() +
                    " cannot be opened: it is a symbolic link";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        for (const char* name : {"run", "real", "file", "nowhere"}) fs::remove_all(runtimeBase_ / name, ignored);
        const fs::path folder = c.prepare();
        for (const std::vector<std::string>& arguments : kEveryKindOfStart) {
            SCOPED_TRACE(arguments.empty() ? "plain" : arguments[0]);
            const std::unique_ptr<ShellProcess> start = Start(arguments, folder);
            EXPECT_EQ(start->Wait(), Parvel::kInstanceMarkerUnusableExitCode);
            EXPECT_EQ(start->Lines(), std::vector<std::string>{c.line(folder)});
        }
    }
}

// Whether this process can lock the file at the path now: false while another process holds it locked.
bool CanLock(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return true;
    const bool free = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(descriptor);
    return free;
}

// The runtime folder or files in it removed or moved away while the shell runs (a session's end, a clean-up job):
// every later start still reaches that shell, none becomes a second one, a close ends it and only it, and the
// shell puts its files back (the folder private and kept, the lock file locked, the sockets answering).
TEST_F(ShellStartTest, RuntimeFilesRemovedWhileTheShellRunsNeverLetASecondShellStart) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void()> remove;
    };
    const std::vector<Case> cases = {
        {"the folder removed", [this] { fs::remove_all(runtime()); }},
        {"the folder moved away", [this] { fs::rename(runtime(), runtimeBase_ / "moved"); }},
        {"the lock file removed", [this] { fs::remove(runtime() / "mutex-Parvel.lock"); }},
        {"devices.sock removed", [this] { fs::remove(runtime() / "devices.sock"); }},
    };
    // The same folder spelt through a linked parent, as /var/run names /run.
    const fs::path linked = runtimeBase_ / "linked" / "run";
    fs::create_directory_symlink(runtimeBase_, runtimeBase_ / "linked");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        for (const char* name : {"run", "moved"}) fs::remove_all(runtimeBase_ / name, ignored);
        const std::unique_ptr<ShellProcess> shell = Start({});
        ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Home.page").has_value());
        c.remove();

        // Right away, before the shell has put anything back: each start is handed to the running shell.
        const std::unique_ptr<ShellProcess> plain = Start({});
        EXPECT_EQ(plain->Wait(), 0);
        const std::unique_ptr<ShellProcess> switcher = Start({"--switchtopage", "Parvel://Weather.page"}, linked);
        EXPECT_EQ(switcher->Wait(), 0);
        for (const ShellProcess* start : {plain.get(), switcher.get()}) {
            EXPECT_EQ(start->Lines(), std::vector<std::string>{}) << "a start made a shell of its own";
        }
        EXPECT_TRUE(shell->WaitForLine("Navigating to Parvel://Weather.page").has_value());

        // The device events reach it again once the socket is back.
        for (int tries = 0; Device({"home"}) != 0; ++tries) {
            ASSERT_LT(tries, 600) << "parvel-device never reached the shell again";
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        struct stat folder {};
        ASSERT_EQ(::lstat(runtime().c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 07777, static_cast<unsigned>(S_ISVTX | 0700)) << "private and kept";
        for (int tries = 0; CanLock(runtime() / "mutex-Parvel.lock"); ++tries) {
            ASSERT_LT(tries, 600) << "the shell never locked its lock file again";
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (const char* file : {"mutex-Parvel.lock", "devices.sock", "window-PARVEL.sock"}) {
            struct stat status {};
            ASSERT_EQ(::lstat((runtime() / file).c_str(), &status), 0) << file;
            EXPECT_NE(status.st_mode & S_ISVTX, 0u) << file << " carries no sticky bit";
        }

        const std::unique_ptr<ShellProcess> closer = Start({"--close"});
        EXPECT_EQ(closer->Wait(), 0);
        EXPECT_EQ(closer->Lines(), std::vector<std::string>{});
        EXPECT_EQ(shell->Wait(), 0) << "the close did not end the running shell";
        EXPECT_EQ(CountLines(*shell, "Runtime files: not put back"), 0u);
    }
}

// Files of another program put in place of the running shell's sockets (a regular file at one, a folder at the
// other) stay as they were put, and the shell says so once for each; while the window's path is taken, a start
// cannot hand its line over. Once they are gone the shell binds its sockets again and is reached.
TEST_F(ShellStartTest, WhatAnotherProgramPutsAtTheShellsSocketPathsIsLeftAlone) {
    namespace fs = std::filesystem;
    const std::unique_ptr<ShellProcess> shell = Start({});
    ASSERT_TRUE(shell->WaitForLine("Navigating to Parvel://Home.page").has_value());
    const fs::path events = runtime() / "devices.sock";
    const fs::path window = WindowSocketPath(runtime());
    // Put in the sockets' places at once, so the shell never finds a path free in between: the file with a
    // rename, the folder (which cannot be renamed over a socket) made again should the shell bind meanwhile.
    std::ofstream(runtimeBase_ / "file") << "another program's";
    fs::rename(runtimeBase_ / "file", events);
    do {
        fs::remove(window);
    } while (!fs::create_directory(window));
    std::ofstream(window / "inside") << "kept";

    for (const char* who : {"Device events: ", "Window sharing: "}) {
        if (CountLines(*shell, who) == 0) {
            ASSERT_TRUE(shell->WaitForLine(who).has_value()) << who;
        }
    }
    EXPECT_EQ(Device({"home"}), 1) << "no socket of the shell's at its path";
    std::ifstream kept(events);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
              "another program's");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(events)));
    EXPECT_TRUE(fs::is_regular_file(window / "inside"));
    EXPECT_EQ(CountLines(*shell, "Device events: " + events.string() + " is a regular file"), 1u);
    EXPECT_EQ(CountLines(*shell, "Window sharing: " + window.string() + " is a folder"), 1u);

    fs::remove(events);
    fs::remove_all(window);
    // The close waits for the shell's window as any start does, which is back within a few seconds.
    const std::unique_ptr<ShellProcess> closer = Start({"--close"});
    EXPECT_EQ(closer->Wait(), 0);
    EXPECT_EQ(shell->Wait(), 0);
    EXPECT_EQ(CountLines(*shell, " is a regular file"), 1u);
    EXPECT_EQ(CountLines(*shell, " is a folder"), 1u);
}

// A shell built with AddressSanitizer leaves the fault to the sanitizer, whose report is in its output, and
// writes no dump; any other build writes the dump and ends with the failure code.
TEST_F(ShellStartTest, AFaultInTheRunningShellWritesADumpWhenDumpsAreOn) {
    MakeHostFile("HKEY_CURRENT_USER.reg", "[HKEY_CURRENT_USER\\Software\\Orvo\\Parvel]\n"
                                          "\"EnableCrashDumps\"=dword:00000001\n");
    const std::unique_ptr<ShellProcess> shell = Start({});
    ASSERT_TRUE(shell->WaitForLine("Navigating to").has_value());
    shell->SignalWhenIdle(SIGSEGV);
    const int exitCode = shell->Wait();
    if constexpr (Parvel::kProgramFailureHandlers == Parvel::FailureHandlers::ExceptionsOnly) {
        EXPECT_NE(exitCode, 0);
        EXPECT_NE(exitCode, Parvel::kTopLevelFailureExitCode);
        const std::vector<std::string>& lines = shell->Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("ERROR: AddressSanitizer: SEGV") != std::string::npos;
        }));
        if (std::filesystem::exists(root() / "OrvoLog")) {
            for (const auto& entry : std::filesystem::directory_iterator(root() / "OrvoLog")) {
                EXPECT_NE(entry.path().extension(), ".dmp") << entry.path();
            }
        }
        return;
    }
    EXPECT_EQ(exitCode, Parvel::kTopLevelFailureExitCode);
    std::vector<std::string> dumps;
    for (const auto& entry : std::filesystem::directory_iterator(root() / "OrvoLog")) {
        dumps.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].rfind("Parvel_", 0), 0u) << dumps[0];
    EXPECT_EQ(std::filesystem::path(dumps[0]).extension(), ".dmp");
}

}  // namespace
}  // namespace shellprocess
