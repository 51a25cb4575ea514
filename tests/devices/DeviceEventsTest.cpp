// Device events: the keys, the touch screen, the backlight and other programs' registry writes, in this
// process and sent by the companion program.

#include "HelperProcess.h"
#include "TempRuntime.h"

#include "kit/ChildSpawn.h"
#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"
#include "kit/RecordingWindow.h"
#include "kit/TempRegistry.h"

#include "platform/DeviceEvents.h"
#include "platform/Messages.h"
#include "platform/Power.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/ShellLibrary.h"

#include <gmock/gmock.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace devicestest {
namespace {

using namespace platform;
using testing::ElementsAre;
using testkit::RecordingWindow;

using Seen = RecordingWindow::Message;

constexpr UINT kHomeMessage = 102037;

void Pump() {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

std::vector<UINT> InputNumbers(const RecordingWindow& window) {
    std::vector<UINT> numbers;
    for (const UINT number : window.numbers()) {
        if (number >= WM_MOUSEMOVE && number <= WM_LBUTTONUP) numbers.push_back(number);
    }
    return numbers;
}

// The companion's exit code; -1 when it did not exit by itself within a guard of 30 s that only stops a hung test.
int RunCompanion(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{DEVICE_COMPANION};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (testkit::SpawnChild(&child, argv[0], argv.data(), environ) != 0) return -1;
    const std::optional<int> status = testkit::CollectChild(child);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

// A client of the device-event socket that connects and then sends what the test tells it to, if anything.
class StallingClient {
public:
    // Connects without blocking, trying again (up to a generous guard) while the listener's backlog is full, so
    // a listener that stops accepting fails the test instead of hanging it.
    explicit StallingClient(const std::filesystem::path& socketPath)
        : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        for (int attempt = 0; attempt < 6000 && !connected_; ++attempt) {
            connected_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            if (!connected_ && errno != EAGAIN) break;
            if (!connected_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~StallingClient() { ::close(socket_); }
    StallingClient(const StallingClient&) = delete;
    StallingClient& operator=(const StallingClient&) = delete;

    bool connected() const { return connected_; }
    // Writes part of a line, or a whole one; true when all of it went.
    bool Write(const std::string& text) const {
        return ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // All the listener wrote back to what was written, up to its close (waited for up to a generous guard);
    // empty when it closed unanswered.
    std::string Answer() const {
        std::string answer;
        char buffer[16];
        pollfd ready{socket_, POLLIN, 0};
        while (::poll(&ready, 1, 60000) == 1) {
            const ssize_t count = ::recv(socket_, buffer, sizeof buffer, 0);
            if (count <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(count));
        }
        return answer;
    }
    // Waits (up to a generous guard) for the listener to close the connection unanswered.
    bool LetGo() const {
        pollfd ready{socket_, POLLIN, 0};
        char byte = 0;
        return ::poll(&ready, 1, 60000) == 1 && ::recv(socket_, &byte, 1, 0) == 0;
    }

private:
    int socket_;
    bool connected_ = false;
};

// Threads that keep connecting clients to the device-event socket which then stall: silent, or with half a line.
// Each connect blocks, so a flooder whose connect finds the backlog full waits in the kernel's queue for a
// place, as any program with a plain connect does. A thread keeps its clients open until the listener lets them
// go.
class Flood {
public:
    Flood(const std::filesystem::path& socketPath, std::string stall, int threads) : stall_(std::move(stall)) {
        address_.sun_family = AF_UNIX;
        std::strncpy(address_.sun_path, socketPath.c_str(), sizeof address_.sun_path - 1);
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
    }
    // Stops the threads; a connect waiting in the backlog ends once the listener makes room for it.
    ~Flood() {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    // How many stalling clients have connected so far.
    int connected() const { return connected_; }

private:
    void Run() {
        // A guard that only stops a hung test: a connect waits at most this long in the backlog.
        constexpr timeval kGuard{60, 0};
        std::vector<int> open;
        while (!stop_) {
            // Clients the listener has let go (pushed out, or past their time) read as ended: closed here too.
            for (auto it = open.begin(); it != open.end();) {
                pollfd ready{*it, POLLIN, 0};
                char byte = 0;
                if (::poll(&ready, 1, 0) == 1 && ::recv(*it, &byte, 1, MSG_DONTWAIT) <= 0) {
                    ::close(*it);
                    it = open.erase(it);
                } else {
                    ++it;
                }
            }
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &kGuard, sizeof kGuard);
            if (::connect(client, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0) {
                ::close(client);
                continue;
            }
            if (!stall_.empty()) ::send(client, stall_.data(), stall_.size(), MSG_NOSIGNAL);
            open.push_back(client);
            ++connected_;
        }
        for (const int client : open) ::close(client);
    }

    sockaddr_un address_{};
    const std::string stall_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connected_{0};
    std::vector<std::thread> threads_;
};

// Listens for device events in the test's runtime folder while it lives. Declared after a fake clock (or
// anything else the events act on), it ends the listening before that goes.
class Listening {
public:
    Listening() : started_(device_events::ListenForDeviceEvents()) {}
    ~Listening() { device_events::StopListeningForDeviceEvents(); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    bool started() const { return started_; }

private:
    bool started_;
};

class DeviceEvents : public TempRuntime {
protected:
    std::filesystem::path socketPath() const { return runtime() / "devices.sock"; }

    void SetUp() override {
        TempRuntime::SetUp();
        power_simulation::SetBacklight(D0);
        const MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 0, 276, 1};
        queue_ = CreateMsgQueue(nullptr, &options);
        notification_ = RequestPowerNotifications(queue_, POWER_NOTIFY_ALL);
        SHMENUBARINFO menu{36, shell_.hwnd(), 4, 102, nullptr, 0, 0, nullptr, 0};
        shell_library::Entry34(&menu);
        ShowWindow(shell_.hwnd(), SW_SHOW);
        Pump();
        shell_.clear();
    }
    void TearDown() override {
        StopPowerNotifications(notification_);
        CloseHandle(queue_);
        power_simulation::SetBacklight(D0);
        TempRuntime::TearDown();
    }
    void RegisterHomeKey() {
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Keybd\\ChangeHomeByPostMessage", u"Unrelated",
                              u"text value longer than a DWORD");
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Keybd\\ChangeHomeByPostMessage",
                              RecordingWindow::kClassName, kHomeMessage);
    }
    DWORD NextPowerRecordType() {
        std::uint8_t buffer[276];
        DWORD read = 0;
        if (!ReadMsgQueue(queue_, buffer, sizeof buffer, &read, 0, nullptr)) return 0;
        return reinterpret_cast<POWER_BROADCAST*>(buffer)->Message;
    }

    testkit::TempRegistry registry_;
    RecordingWindow shell_;
    HANDLE queue_ = nullptr;
    HANDLE notification_ = nullptr;
};

TEST_F(DeviceEvents, KeysAndTheTouchScreenActOnTheShellsWindow) {
    EXPECT_FALSE(PressHomeKey()) << "nothing registered for the home key";
    RegisterHomeKey();
    EXPECT_TRUE(PressHomeKey());
    EXPECT_TRUE(PressSoftKey(0));
    EXPECT_FALSE(PressSoftKey(2));
    EXPECT_TRUE(Swipe(POINT{300, 200}, POINT{100, 220}));
    Pump();
    EXPECT_THAT(shell_.messages(kHomeMessage), ElementsAre(Seen{kHomeMessage, 0, 0}));
    ASSERT_EQ(shell_.messages(WM_COMMAND).size(), 1u);
    EXPECT_EQ(shell_.messages(WM_COMMAND)[0].wParam, WPARAM{40000});
    EXPECT_THAT(InputNumbers(shell_), ElementsAre(WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP))
        << "moves waiting in a row merge";
    EXPECT_EQ(shell_.messages(WM_LBUTTONUP)[0].lParam, MAKELPARAM(100, 220));

    SwitchBacklight(false);
    EXPECT_EQ(power_simulation::Backlight(), D0) << "set when the shell reads the transition";
    EXPECT_EQ(NextPowerRecordType(), PBT_TRANSITION);
    EXPECT_EQ(power_simulation::Backlight(), D4);
}

TEST_F(DeviceEvents, TheCompanionDrivesTheShellFromAnotherProcess) {
    const Listening listening;
    ASSERT_TRUE(listening.started());
    RegisterHomeKey();
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {{"registry", "HKCU", "Software\\Orvo", "ParvelTestCommandLine", "--sz", "--switchtopage \"Parvel://a b\""}, 0},
        {{"registry", "HKLM", "Software\\Orvo\\Parvel", "HashPaths", "--dword", "4294967295"}, 0},
        {{"backlight", "off"}, 0},
        {{"softkey", "right"}, 0},
        {{"home"}, 0},
        {{"swipe", "10", "400", "10", "100"}, 0},
        {{"registry", "HKCU", "Software\\Orvo", "x", "--dword", "-1"}, 2},
        {{"registry", "HKCU", "Software\\Orvo", "Tab", "--sz", "a\tb"}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(RunCompanion(c.arguments), c.exitCode) << c.arguments[0];
    Pump();

    char16_t text[64] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvo", &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(key, u"ParvelTestCommandLine", &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(std::u16string(text), u"--switchtopage \"Parvel://a b\"");
    DWORD hashPaths = 0;
    size = sizeof hashPaths;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel", &key), ERROR_SUCCESS);
    RegQueryValueEx(key, u"HashPaths", &type, reinterpret_cast<BYTE*>(&hashPaths), &size);
    RegCloseKey(key);
    EXPECT_EQ(hashPaths, 0xFFFFFFFFu);

    EXPECT_EQ(NextPowerRecordType(), PBT_TRANSITION);
    EXPECT_EQ(power_simulation::Backlight(), D4);
    EXPECT_EQ(shell_.messages(WM_COMMAND).at(0).wParam, WPARAM{40001});
    EXPECT_EQ(shell_.messages(kHomeMessage).size(), 1u);
    EXPECT_THAT(InputNumbers(shell_), ElementsAre(WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP));

    ::setenv("PARVEL_RUNTIME_DIR", (base() / "elsewhere").c_str(), 1);
    EXPECT_EQ(RunCompanion({"home"}), 1) << "no shell listens there";
}

// A sender is answered however many stalling clients (silent, or with half a line) are open. It connects
// first and writes only once the flood is in: the listener's clock stands still, so every client is within its
// grace and none is pushed out; the 15 first fill the places beside the sender, and the 16 later ones (which
// would push the sender out if silence alone were judged) wait in the backlog. Once the clock has passed their
// grace, the client open longest is let go for a newcomer.
TEST_F(DeviceEvents, StallingClientsHoldNoEventBack) {
    testkit::FakeClock clock;
    const Listening listening;
    ASSERT_TRUE(listening.started());
    const StallingClient sender(socketPath());
    ASSERT_TRUE(sender.connected());
    std::vector<std::unique_ptr<StallingClient>> flood;
    for (int i = 0; i < 15 + 16; ++i) {
        flood.push_back(std::make_unique<StallingClient>(socketPath()));
        ASSERT_TRUE(flood.back()->connected()) << i;
        if (i % 2 == 1) {
            ASSERT_TRUE(flood.back()->Write("v2\tsoftkey\t"));
        }
    }

    ASSERT_TRUE(sender.Write("v2\tsoftkey\t1\n"));
    EXPECT_EQ(sender.Answer(), "v2 taken\nok\n");
    Pump();
    ASSERT_EQ(shell_.messages(WM_COMMAND).size(), 1u);
    EXPECT_EQ(shell_.messages(WM_COMMAND)[0].wParam, WPARAM{40001});

    clock.AdvanceMilliseconds(1000);
    EXPECT_TRUE(flood.front()->LetGo()) << "the client open longest is let go once its grace is over";
    flood.clear();
    EXPECT_EQ(RunCompanion({"softkey", "right"}), 0);
    Pump();
    EXPECT_EQ(shell_.messages(WM_COMMAND).size(), 2u);
}

// The listener reads the clock on every pass while it holds a client. Its listening ends before the fake clock
// of the test goes, taking its clients with it, so it never reads the clock freed; listening again afterwards
// serves as before.
TEST_F(DeviceEvents, ListeningEndsBeforeWhatItReads) {
    std::optional<StallingClient> held;
    {
        testkit::FakeClock clock;
        const Listening listening;
        ASSERT_TRUE(listening.started());
        held.emplace(socketPath());
        ASSERT_TRUE(held->connected());
        EXPECT_EQ(RunCompanion({"softkey", "right"}), 0) << "accepted after the held client, which is held now";
    }
    EXPECT_TRUE(held->LetGo()) << "its listening ended";
    EXPECT_FALSE(std::filesystem::exists(socketPath())) << "no socket is left that nobody accepts on";
    EXPECT_EQ(RunCompanion({"softkey", "right"}), 1) << "nothing listens";

    const Listening again;
    ASSERT_TRUE(again.started());
    const StallingClient silent(socketPath());
    ASSERT_TRUE(silent.connected());
    EXPECT_EQ(RunCompanion({"softkey", "right"}), 0);
    Pump();
    EXPECT_EQ(shell_.messages(WM_COMMAND).size(), 2u);
}

// A shell started while another closes binds the path the closing one listens on (removing it first). The
// closing one's stop then leaves the path alone, and events keep reaching the shell after it.
TEST_F(DeviceEvents, StoppingLeavesThePathToTheListenerThatTookIt) {
    std::optional<Listening> closing(std::in_place);
    ASSERT_TRUE(closing->started());
    ASSERT_EQ(::unlink(socketPath().c_str()), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
    const int later = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(later, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(later, 4), 0);

    closing.reset();
    EXPECT_TRUE(std::filesystem::exists(socketPath())) << "the later listener's path stays";
    // The later listener answers one event, as long as the companion that sends it runs. (A connection that
    // ends without a line is the closing listener's look at its path, if it looked before it was stopped.)
    std::future<int> companion = std::async(std::launch::async, [] { return RunCompanion({"softkey", "left"}); });
    std::string line;
    while (line.empty() && companion.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        pollfd waiting{later, POLLIN, 0};
        if (::poll(&waiting, 1, 50) != 1) continue;
        const int client = ::accept(later, nullptr, nullptr);
        char unit = 0;
        pollfd reading{client, POLLIN, 0};
        while (::poll(&reading, 1, 30000) == 1 && ::recv(client, &unit, 1, 0) == 1 && unit != '\n') line += unit;
        if (!line.empty()) ::send(client, "v2 taken\nok\n", 12, MSG_NOSIGNAL);
        ::close(client);
    }
    EXPECT_EQ(companion.get(), 0);
    EXPECT_EQ(line, "v2\tsoftkey\t0");
    ::close(later);
}

// A sender gets its event through a flood of stalling clients that never lets up: a thread keeps connecting
// clients that send nothing, or half a line, and waits for a place in the backlog in the kernel's queue. The
// sender waits in that queue too, in its turn, within its own 10 s; the listener lets each stalling client hold a
// place only for its grace, and frees its places one at a time, each waking one waiter in its turn. Before, a
// sender tried its connect again in slices and the waiting flooder took every place that came free: most senders
// gave up after their 10 s; and while the listener freed a whole cohort of places at once, a flooder running
// first refilled them before a woken sender ran, and on two busy processors under ThreadSanitizer a few senders
// lost that race once a grace until their 10 s ran out. (One flooding thread is enough to show it. With more, a
// waiter the kernel wakes for a free place must still be scheduled before it takes it, and a flooder that
// connects just then takes it first: on two busy processors a sender could lose that race for its whole 10 s,
// which is the machine's load, not the order of the queue. The real shell was checked by hand with three.)
TEST_F(DeviceEvents, SendersGetThroughAFloodOfStallingClients) {
    constexpr int kSenders = 40;
    constexpr int kAtOnce = 4;
    const Listening listening;
    ASSERT_TRUE(listening.started());
    int pressed = 0;
    for (const char* stall : {"", "v2\tsoftkey\t"}) {
        SCOPED_TRACE(*stall == '\0' ? "silent clients" : "clients with half a line");
        int applied = 0;
        {
            Flood flood(socketPath(), stall, 1);
            // The flood is in: the listener's places and its backlog are full of stalling clients (a guard of a
            // minute only stops a hung test).
            const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (flood.connected() < 40 && std::chrono::steady_clock::now() < guard) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_GE(flood.connected(), 40);
            std::vector<std::future<int>> senders;
            for (int i = 0; i < kAtOnce; ++i) {
                senders.push_back(std::async(std::launch::async, [] {
                    int sent = 0;
                    for (int n = 0; n < kSenders / kAtOnce; ++n) {
                        const device_events::Sent result = device_events::SendDeviceEvent(device_events::SoftKey{1});
                        sent += result.delivery == device_events::Delivery::CarriedOut ? 1 : 0;
                    }
                    return sent;
                }));
            }
            for (std::future<int>& sender : senders) applied += sender.get();
        }
        EXPECT_EQ(applied, kSenders);
        Pump();
        pressed += kSenders;
        EXPECT_EQ(static_cast<int>(shell_.messages(WM_COMMAND).size()), pressed);
    }
}


// Sends the event on a manual clock that the test moves on until the sender is answered or gives up: a listener
// that does not run costs the sender its whole time limit, not the test.
device_events::Delivery SendOnManualClock(const device_events::Event& event) {
    testkit::FakeClock clock;
    std::future<device_events::Sent> sent =
        std::async(std::launch::async, [&event] { return device_events::SendDeviceEvent(event); });
    while (sent.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) clock.AdvanceMilliseconds(1000);
    return sent.get().delivery;
}

// A sender that gives up on a stopped listener (the kernel queues its connection and its line meanwhile) hears
// "not taken", and that is the truth: the listener, running again, reads the line, finds its sender gone and
// drops the event undone. An event sent after it is carried out as usual (and answered only after the dropped
// one was read: the connections are accepted in order). The listener is the device helper, stopped with
// SIGSTOP as a debugger or a frozen session stops a shell.
TEST_F(DeviceEvents, AnEventItsSenderGaveUpOnIsNeverCarriedOut) {
    const std::u16string key = u"Software\\Orvo\\HelperEvents";
    const struct {
        const char* what;
        device_events::Event givenUp;
        device_events::Event later;
        std::vector<std::string> seen;  // the helper's lines after "ready"
    } cases[] = {
        {"a registry write", device_events::RegistryWrite{HKEY_CURRENT_USER, key, u"GivenUp", DWORD{1}},
         device_events::RegistryWrite{HKEY_CURRENT_USER, key, u"Later", DWORD{2}}, {"value Later 2", "done"}},
        {"a soft key", device_events::SoftKey{1}, device_events::SoftKey{0}, {"command 40000", "done"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HelperProcess listener({"device-events"});
        ASSERT_EQ(listener.ReadLine(), "ready");
        ASSERT_TRUE(listener.Stop());
        EXPECT_EQ(SendOnManualClock(c.givenUp), device_events::Delivery::NotCarriedOut);
        listener.Resume();
        EXPECT_EQ(device_events::SendDeviceEvent(c.later).delivery, device_events::Delivery::CarriedOut);
        EXPECT_EQ(listener.Finish(), 0);
        std::vector<std::string> seen;
        while (const std::optional<std::string> line = listener.ReadLine()) seen.push_back(*line);
        EXPECT_EQ(seen, c.seen);
    }
}

// The listener's head decides what the sender reports, and how its connection goes on after it: taken and
// answered "ok", taken and answered "no" (no effect), taken and held unanswered (the listener stopped right after
// it took the event, which it then carries out: counted as done), taken and its end closed before the answer (it
// ended or crashed, perhaps while carrying the event out: neither done nor not), never taken (closed, or held
// until the sender gives up), and a listener of another version (the first exchange's bare claim and "no" for a
// line it finds no event in; a later version's refusal or claim). A claim the listener tries to write after its
// sender gave up fails, so the listener drops the event.
TEST_F(DeviceEvents, TheListenersHeadTellsWhatBecameOfTheEvent) {
    using device_events::Delivery;
    const struct {
        const char* reply;
        bool closes;  // the listener's end closes after the reply; otherwise it is held
        Delivery delivery;
        int listenerVersion;
    } cases[] = {
        {"v2 taken\nok\n", false, Delivery::CarriedOut, 0},
        {"v2 taken\nno\n", false, Delivery::NotCarriedOut, 0},
        {"v2 taken\n", false, Delivery::CarriedOut, 0},
        {"v2 taken\n", true, Delivery::Interrupted, 0},
        {"v2 taken\no", true, Delivery::Interrupted, 0},
        {"", true, Delivery::NotCarriedOut, 0},
        {"", false, Delivery::NotCarriedOut, 0},
        {"+no\n", true, Delivery::OtherVersion, 1},
        {"+", false, Delivery::OtherVersion, 1},
        {"v3 other\n", true, Delivery::OtherVersion, 3},
        {"v3 taken\nok\n", true, Delivery::OtherVersion, 3},
        {"v2 other\n", true, Delivery::OtherVersion, 0},
        {"ok\n", true, Delivery::OtherVersion, 0},
    };
    ASSERT_TRUE(settings::PrivateRuntimeFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.reply << '"' << (c.closes ? ", then closed" : ", then held"));
        std::filesystem::remove(socketPath());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listener, 4), 0);

        testkit::FakeClock clock;
        std::future<device_events::Sent> sent =
            std::async(std::launch::async, [] { return device_events::SendDeviceEvent(device_events::HomeKey{}); });
        int client = ::accept(listener, nullptr, nullptr);
        std::string line;
        char unit = 0;
        pollfd reading{client, POLLIN, 0};
        while (::poll(&reading, 1, 60000) == 1 && ::recv(client, &unit, 1, 0) == 1 && unit != '\n') line += unit;
        EXPECT_EQ(line, "v2\thome");
        const std::size_t length = std::strlen(c.reply);
        if (length > 0) {
            EXPECT_EQ(::send(client, c.reply, length, MSG_NOSIGNAL), static_cast<ssize_t>(length));
        }
        if (c.closes) {
            ::close(client);
            client = -1;
        }
        while (sent.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            clock.AdvanceMilliseconds(1000);
        }
        const device_events::Sent result = sent.get();
        EXPECT_EQ(result.delivery, c.delivery);
        EXPECT_EQ(result.listenerVersion, c.listenerVersion);
        if (client >= 0 && length == 0) {
            EXPECT_EQ(::send(client, "v2 taken\n", 9, MSG_NOSIGNAL), -1) << "the claim after the sender gave up";
            EXPECT_EQ(errno, EPIPE);
        }
        if (client >= 0) ::close(client);
        ::close(listener);
    }
}

// What the companion's exit code says: 0 only for an event carried out. A listener whose connection ends after
// its claim and before its answer gives 3 however it ends (its end shut down, or its process killed), one of
// another version 4; a listener that carries nothing out 1.
TEST_F(DeviceEvents, TheCompanionExitsZeroOnlyForAnEventCarriedOut) {
    enum class Then { StaysOpen, ShutsDown, Closes };  // what the listener's end does after its reply
    const struct {
        const char* what;
        const char* reply;
        Then then;
        int exitCode;
    } cases[] = {
        {"carried out", "v2 taken\nok\n", Then::StaysOpen, 0},
        {"no effect", "v2 taken\nno\n", Then::StaysOpen, 1},
        {"its end shut down after the claim", "v2 taken\n", Then::ShutsDown, 3},
        {"closed after the claim", "v2 taken\n", Then::Closes, 3},
        {"closed unclaimed", "", Then::Closes, 1},
        {"the first exchange", "+no\n", Then::StaysOpen, 4},
        {"a later version", "v3 other\n", Then::StaysOpen, 4},
    };
    ASSERT_TRUE(settings::PrivateRuntimeFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(socketPath());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listener, 4), 0);
        std::future<int> companion = std::async(std::launch::async, [] { return RunCompanion({"home"}); });
        int client = ::accept(listener, nullptr, nullptr);
        char unit = 0;
        pollfd reading{client, POLLIN, 0};
        while (::poll(&reading, 1, 60000) == 1 && ::recv(client, &unit, 1, 0) == 1 && unit != '\n') {
        }
        const std::size_t length = std::strlen(c.reply);
        if (length > 0) {
            EXPECT_EQ(::send(client, c.reply, length, MSG_NOSIGNAL), static_cast<ssize_t>(length));
        }
        if (c.then == Then::ShutsDown) ::shutdown(client, SHUT_WR);
        if (c.then == Then::Closes) {
            ::close(client);
            client = -1;
        }
        EXPECT_EQ(companion.get(), c.exitCode);
        if (client >= 0) ::close(client);
        ::close(listener);
    }

    // A listener process killed between its claim and its answer.
    std::filesystem::remove(socketPath());
    HelperProcess dying({"claim-then-die", socketPath().string()});
    ASSERT_EQ(dying.ReadLine(), "ready");
    EXPECT_EQ(RunCompanion({"home"}), 3);
    EXPECT_EQ(dying.Finish(), -1) << "killed";
}

// A request of another version of the exchange, or of none (a companion of an older build), is refused
// unclaimed, carries nothing out and is told on the debug output; the listener goes on serving.
TEST_F(DeviceEvents, ARequestOfAnotherVersionIsRefusedAndTold) {
    RegisterHomeKey();
    testkit::DebugOutputCapture output;
    {
        const Listening listening;
        ASSERT_TRUE(listening.started());
        for (const char* request : {"home\n", "v3\thome\n", "v22\thome\n"}) {
            SCOPED_TRACE(request);
            const StallingClient sender(socketPath());
            ASSERT_TRUE(sender.connected());
            ASSERT_TRUE(sender.Write(request));
            EXPECT_EQ(sender.Answer(), "v2 other\n");
        }
        EXPECT_EQ(RunCompanion({"home"}), 0);
    }
    Pump();
    EXPECT_EQ(shell_.messages(kHomeMessage).size(), 1u) << "only the companion's";
    const std::string text = output.utf8();
    for (const char* first : {"\"home\"", "\"v3\"", "\"v22\""}) {
        EXPECT_NE(text.find(std::string("Device events: a request of another version of the exchange (") + first),
                  std::string::npos)
            << text;
    }
}

}  // namespace
}  // namespace devicestest
