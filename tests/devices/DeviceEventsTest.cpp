// Device events: the keys, the touch screen, the backlight and other programs' registry writes, in this
// process and sent by the companion program.

#include "TempRuntime.h"

#include "kit/FakeClock.h"
#include "kit/RecordingWindow.h"
#include "kit/TempRegistry.h"

#include "platform/DeviceEvents.h"
#include "platform/Messages.h"
#include "platform/Power.h"
#include "platform/Registry.h"
#include "platform/ShellLibrary.h"

#include <gmock/gmock.h>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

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

// The companion's exit code.
int RunCompanion(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{DEVICE_COMPANION};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A client of the device-event socket that connects and then sends nothing.
class SilentClient {
public:
    // Connects without blocking, trying again (up to a generous guard) while the listener's backlog is full, so
    // a listener that stops accepting fails the test instead of hanging it.
    explicit SilentClient(const std::filesystem::path& socketPath)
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
    ~SilentClient() { ::close(socket_); }
    SilentClient(const SilentClient&) = delete;
    SilentClient& operator=(const SilentClient&) = delete;

    bool connected() const { return connected_; }
    // The listener has not let it go: nothing to read, not even the end of the stream.
    bool StillHeld() const {
        pollfd ready{socket_, POLLIN, 0};
        return ::poll(&ready, 1, 0) == 0;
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

// A temporary folder for the whole process, removed with its contents when the process ends.
class ListeningFolder {
public:
    ListeningFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-listening-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~ListeningFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ListeningFolder(const ListeningFolder&) = delete;
    ListeningFolder& operator=(const ListeningFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class DeviceEvents : public TempRuntime {
protected:
    // The listener starts once per process, in the runtime folder of that moment, and serves there until the
    // process ends: the tests that talk to it share one folder that lives as long as the process (a folder made
    // per suite would be gone in a repeated run while the listener still serves from it).
    static std::filesystem::path ListeningRuntime() {
        static const ListeningFolder folder;
        return folder.path() / "run";
    }
    static void Listen() {
        ::setenv("PARVEL_RUNTIME_DIR", ListeningRuntime().c_str(), 1);
        ASSERT_TRUE(device_events::ListenForDeviceEvents());
    }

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
    Listen();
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

// Clients are served side by side: a soft key goes through while silent clients stay connected and silent (the
// listener's clock stands still, so no deadline of theirs can pass), and a flood of them is bounded: the
// oldest silent ones are let go to make room.
TEST_F(DeviceEvents, SilentClientsHoldNoEventBack) {
    Listen();
    testkit::FakeClock clock;
    std::vector<std::unique_ptr<SilentClient>> silent;
    for (int i = 0; i < 40; ++i) {  // more than the listener keeps open at once
        silent.push_back(std::make_unique<SilentClient>(ListeningRuntime() / "devices.sock"));
        ASSERT_TRUE(silent.back()->connected()) << i;
    }

    EXPECT_EQ(RunCompanion({"softkey", "right"}), 0);
    EXPECT_TRUE(silent.back()->StillHeld()) << "the newest silent client was not waited out";
    Pump();
    ASSERT_EQ(shell_.messages(WM_COMMAND).size(), 1u);
    EXPECT_EQ(shell_.messages(WM_COMMAND)[0].wParam, WPARAM{40001});
    EXPECT_TRUE(silent.front()->LetGo()) << "the oldest silent client still holds a place";
}

}  // namespace
}  // namespace devicestest
