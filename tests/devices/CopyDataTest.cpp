// WM_COPYDATA between processes: a second program finds the shell's window by class and forwards its data.

#include "HelperProcess.h"
#include "TempRuntime.h"

#include "kit/FakeClock.h"

#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "platform/WindowSharing.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace devicestest {
namespace {

using namespace platform;

constexpr const char16_t* kClass = u"ParvelTestShell";

class CopyData : public TempRuntime {
protected:
    // Sends the bytes as WM_COPYDATA of that kind to the window found by class; the window's result.
    static LRESULT Send(HWND hwnd, UINT_PTR kind, const std::string& bytes) {
        const COPYDATASTRUCT data{kind, static_cast<DWORD>(bytes.size()), bytes.empty() ? nullptr : bytes.data()};
        return SendMessage(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
};

TEST_F(CopyData, ReachesTheWindowInsideItsMessageRetrieval) {
    const std::u16string text = u" --home ";
    const std::string commandLine(reinterpret_cast<const char*>(text.data()), text.size() * 2);  // no terminator
    for (const char* loop : {"burst", "wait"}) {
        HelperProcess shell({"copydata-window", "ParvelTestShell", loop});
        ASSERT_EQ(shell.ReadLine(), "ready");
        const HWND window = FindWindow(kClass, nullptr);
        ASSERT_NE(window, nullptr) << loop;
        EXPECT_EQ(FindWindow(kClass, nullptr), window) << "one handle per window";
        EXPECT_EQ(FindWindow(kClass, u"Any title"), nullptr) << "titles do not cross processes";

        EXPECT_EQ(Send(window, 1, commandLine), 1016);
        EXPECT_EQ(shell.ReadLine(), std::string("copydata 1 20002d002d0068006f006d0065002000 ") +
                                        (std::string(loop) == "burst" ? "peek" : "get"));
        EXPECT_EQ(Send(window, 7, ""), 1000) << "an empty record still arrives";
        EXPECT_EQ(shell.ReadLine(), std::string("copydata 7 - ") + (std::string(loop) == "burst" ? "peek" : "get"));
        EXPECT_EQ(SendMessage(window, WM_USER, 1, 2), 0) << "only copy-data crosses";

        EXPECT_EQ(shell.Finish(), 0);
        EXPECT_EQ(shell.ReadLine(), "done");
        EXPECT_EQ(Send(window, 1, commandLine), 0) << "the window is gone";
        EXPECT_EQ(FindWindow(kClass, nullptr), nullptr) << "no listener, no window";
    }
}

// A peer that connects to a window's socket and stays silent, or sends half a request.
int ConnectIdlePeer(const std::string& firstBytes = {}) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, window_sharing::SocketPath(kClass).c_str());
    EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const timeval guard{30, 0};  // only stops a hung test
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    if (!firstBytes.empty()) ::send(socket, firstBytes.data(), firstBytes.size(), MSG_NOSIGNAL);
    return socket;
}

TEST_F(CopyData, IdlePeersDoNotHoldUpARealSender) {
    HelperProcess shell({"copydata-window", "ParvelTestShell", "wait"});
    ASSERT_EQ(shell.ReadLine(), "ready");
    const HWND window = FindWindow(kClass, nullptr);
    ASSERT_NE(window, nullptr);
    const std::uint32_t head[6] = {window_sharing::kRequestMagic, WM_COPYDATA, 1, 0, 100, 0};
    const int idle[] = {ConnectIdlePeer(), ConnectIdlePeer(std::string(reinterpret_cast<const char*>(head), 10)),
                        ConnectIdlePeer(std::string(reinterpret_cast<const char*>(head), sizeof head) + "part")};

    // A fake clock here would not reach the receiver: its deadline would pass only on the real clock.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Send(window, 1, "ab"), 1002);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kCopyDataTimeoutMilliseconds));
    EXPECT_EQ(shell.ReadLine(), "copydata 1 6162 get");

    // The receiver ends the silent ones after its short read deadline, unanswered.
    for (const int peer : idle) {
        char reply[8];
        EXPECT_EQ(::recv(peer, reply, sizeof reply, 0), 0) << "closed without an answer";
        ::close(peer);
    }
    EXPECT_EQ(shell.Finish(), 0);
    EXPECT_EQ(shell.ReadLine(), "done") << "nothing of the idle peers reached the window";
}

// A receiving process that does not run at all (stopped): the kernel still accepts connections on its window's
// socket, and nothing ever reads or answers them.
int ListenLikeAStoppedProcess() {
    EXPECT_TRUE(settings::PrivateRuntimeFolder().has_value());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, window_sharing::SocketPath(kClass).c_str());
    EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(socket, 16), 0);
    return socket;
}

// Its time-out is the sender's whole wait for a window that does not take the message, however the receiver
// fares: the clock moves once, to the sender's deadline, and no further; a sender still waiting for the
// receiver beyond it would wait until the guard moves the clock on.
TEST_F(CopyData, ASendToAProcessThatDoesNotRunKeepsItsTimeOut) {
    const int stopped = ListenLikeAStoppedProcess();
    const HWND window = FindWindow(kClass, nullptr);
    ASSERT_NE(window, nullptr);
    for (int probe; (probe = ::accept4(stopped, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(probe);  // FindWindow's probe, closed already
    }

    testkit::FakeClock clock;
    std::atomic<bool> returned{false};
    LRESULT sent = -1;
    DWORD_PTR result = 7;
    std::thread sender([&] {
        const COPYDATASTRUCT data{1, 2, "ab"};
        sent = SendMessageTimeout(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), 0, 500, &result);
        returned.store(true);
    });
    // The sender's connection waits in the backlog: its deadline is set.
    pollfd pending{stopped, POLLIN, 0};
    ASSERT_EQ(::poll(&pending, 1, 60000), 1);
    clock.AdvanceMilliseconds(500);
    for (int tenth = 0; tenth < 600 && !returned.load(); ++tenth) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a guard against a hung test only
    }
    const bool inTime = returned.load();
    if (!inTime) clock.AdvanceMilliseconds(3600 * 1000);  // lets a sender that waits too long end the test
    sender.join();
    EXPECT_TRUE(inTime) << "the sender waited beyond its own time-out";
    EXPECT_EQ(sent, 0) << "not taken";
    EXPECT_EQ(result, 0u);
    ::close(stopped);
}

// One whole request as a sender writes it.
std::string Request(std::uint32_t kind, const std::string& bytes) {
    const std::uint32_t head[6] = {window_sharing::kRequestMagic, WM_COPYDATA, kind, 0,
                                   static_cast<std::uint32_t>(bytes.size()), 0};
    return std::string(reinterpret_cast<const char*>(head), sizeof head) + bytes;
}

// Whether the receiver marked the request taken (the byte it writes as its window takes it).
bool Taken(int peer) {
    std::uint8_t mark = 0;
    return ::recv(peer, &mark, sizeof mark, MSG_WAITALL) == static_cast<ssize_t>(sizeof mark) &&
           mark == window_sharing::kTakenMark;
}

// The window's answer after the mark was read, or nullopt when the connection closed unanswered.
std::optional<std::int64_t> Answer(int peer) {
    std::int64_t answer = 0;
    const ssize_t read = ::recv(peer, &answer, sizeof answer, MSG_WAITALL);
    ::close(peer);
    return read == static_cast<ssize_t>(sizeof answer) ? std::optional<std::int64_t>(answer) : std::nullopt;
}

// The peer's verdict: the taken mark and the window's answer, or nullopt when the connection closed unanswered.
std::optional<std::int64_t> Verdict(int peer) {
    if (Taken(peer)) return Answer(peer);
    ::close(peer);
    return std::nullopt;
}

// More silent peers than the receiver keeps open arrive right behind a sender that wrote its request: they push
// out their own kind, never the sender, which is answered.
TEST_F(CopyData, AFloodOfSilentPeersPushesOutItsOwnNotASender) {
    HelperProcess shell({"copydata-window", "ParvelTestShell", "wait"});
    ASSERT_EQ(shell.ReadLine(), "ready");
    ASSERT_NE(FindWindow(kClass, nullptr), nullptr);
    const std::uint32_t head[6] = {window_sharing::kRequestMagic, WM_COPYDATA, 3, 0, 2, 0};
    const int sender = ConnectIdlePeer(std::string(reinterpret_cast<const char*>(head), sizeof head) + "ab");
    std::vector<int> flood;
    for (int peer = 0; peer < 48; ++peer) flood.push_back(ConnectIdlePeer());

    EXPECT_EQ(Verdict(sender), 1002);
    EXPECT_EQ(shell.ReadLine(), "copydata 3 6162 get");
    for (const int peer : flood) ::close(peer);
    EXPECT_EQ(shell.Finish(), 0);
    EXPECT_EQ(shell.ReadLine(), "done");
}

TEST_F(CopyData, TheSenderGivesUpOnAReceiverThatDoesNotRun) {
    HelperProcess shell({"copydata-window", "ParvelTestShell", "stuck"});
    ASSERT_EQ(shell.ReadLine(), "ready");
    const HWND window = FindWindow(kClass, nullptr);
    ASSERT_NE(window, nullptr);

    testkit::FakeClock clock;
    std::atomic<bool> sent{false};
    // Time passes only on the fake clock; the real sleep merely paces the loop.
    std::thread time([&] {
        while (!sent.load()) {
            clock.AdvanceMilliseconds(1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const std::int64_t start = clock.Counter();
    EXPECT_EQ(Send(window, 1, "ab"), 0);
    sent.store(true);
    time.join();
    EXPECT_GE(clock.Counter() - start, MillisecondsToTicks(kCopyDataTimeoutMilliseconds));

    EXPECT_EQ(shell.Finish(), 0);
    EXPECT_EQ(shell.ReadLine(), "done") << "a request its sender gave up is never handled, even once the window runs";
}

// Whether the peer has its verdict, looking for a moment of real time (only a pace, never a deadline).
bool HasVerdict(int peer) {
    pollfd ready{peer, POLLIN, 0};
    return ::poll(&ready, 1, 50) > 0;
}

// Moves the receiver's clock a second at a time until the peer has its verdict (a guard stops a hung test).
std::optional<std::int64_t> VerdictWhileTimePasses(HelperProcess& shell, int peer) {
    for (int second = 0; second < 300 && !HasVerdict(peer); ++second) {
        shell.Tell("advance 1000");
        EXPECT_EQ(shell.ReadLine(), "advanced");
    }
    return Verdict(peer);
}

// The receiver takes no messages while its own delivery thread's time runs out: those requests are taken back,
// their peers hear "not taken", and once the window runs it gets only what came later, with its own bytes.
TEST_F(CopyData, ARequestTheWindowDidNotTakeInTimeIsNeverHandled) {
    HelperProcess shell({"copydata-window", "ParvelTestShell", "commanded"});
    ASSERT_EQ(shell.ReadLine(), "ready");
    const int first = ConnectIdlePeer(Request(1, "aa"));
    const int second = ConnectIdlePeer(Request(2, "bbbb"));
    EXPECT_FALSE(VerdictWhileTimePasses(shell, first).has_value()) << "not taken in time";
    EXPECT_FALSE(VerdictWhileTimePasses(shell, second).has_value()) << "its time ran while it waited behind the first";

    const int third = ConnectIdlePeer(Request(3, "cc"));
    shell.Tell("take");
    EXPECT_EQ(shell.ReadLine(), "copydata 3 6363 get") << "neither a request given up nor another's bytes";
    EXPECT_EQ(Verdict(third), 1002);
    EXPECT_EQ(shell.Finish(), 0);
    EXPECT_EQ(shell.ReadLine(), "done") << "the requests given up never reach the window";
}

// The window takes a request just before its time runs out and is still handling it after: the peer waits for
// the answer, and the request behind it is served as usual.
TEST_F(CopyData, ARequestTakenInTimeIsAnsweredHoweverLongItsHandlingTakes) {
    HelperProcess shell({"copydata-window", "ParvelTestShell", "commanded"});
    ASSERT_EQ(shell.ReadLine(), "ready");
    const int held = ConnectIdlePeer(Request(9, "hh"));
    shell.Tell("take");
    ASSERT_EQ(shell.ReadLine(), "holding");
    EXPECT_TRUE(Taken(held)) << "marked taken as the window takes it";
    shell.Tell("advance " + std::to_string(3 * kCopyDataTimeoutMilliseconds));
    EXPECT_EQ(shell.ReadLine(), "advanced");
    EXPECT_FALSE(HasVerdict(held)) << "no answer while the window handles it";
    shell.Tell("release");
    EXPECT_EQ(shell.ReadLine(), "copydata 9 6868 get");
    EXPECT_EQ(Answer(held), 1002) << "taken, so answered";

    const int next = ConnectIdlePeer(Request(1, "ab"));
    shell.Tell("take");
    EXPECT_EQ(shell.ReadLine(), "copydata 1 6162 get");
    EXPECT_EQ(Verdict(next), 1002);
    EXPECT_EQ(shell.Finish(), 0);
    EXPECT_EQ(shell.ReadLine(), "done");
}

TEST_F(CopyData, APeerOfAnotherUserIsRefusedOnBothEnds) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the other end as another user";
    // The other user's own private runtime folder, at the path this process uses too.
    std::filesystem::permissions(base(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    std::filesystem::create_directory(runtime());
    std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
    ASSERT_EQ(::chown(runtime().c_str(), 65534, 65534), 0);
    HelperProcess shell({"copydata-window", "ParvelTestShell", "burst", "as-nobody"});
    ASSERT_EQ(shell.ReadLine(), "ready");
    EXPECT_EQ(FindWindow(kClass, nullptr), nullptr) << "this process does not talk to another user's window";

    // A foreign program writes a well-formed request itself.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, window_sharing::SocketPath(kClass).c_str());
    ASSERT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::uint32_t head[6] = {window_sharing::kRequestMagic, WM_COPYDATA, 1, 0, 2, 0};
    // The window may refuse the connection before the request is written, so the writes may fail; either way it
    // must neither answer nor deliver.
    ::send(socket, head, sizeof head, MSG_NOSIGNAL);
    ::send(socket, "hi", 2, MSG_NOSIGNAL);
    char reply[8];
    EXPECT_LE(::recv(socket, reply, sizeof reply, 0), 0) << "closed without an answer";
    ::close(socket);

    EXPECT_EQ(shell.Finish(), 0);
    EXPECT_EQ(shell.ReadLine(), "done") << "nothing reached the window";
}

}  // namespace
}  // namespace devicestest
