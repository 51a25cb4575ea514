// The companion program's ticker mode, as the shell's ticker reader starts it ("hidden"): paced over its socket,
// it publishes its entries in this process's registry through device events, each entry's texts before the
// "Id" that announces it, and it ends when the socket closes.

#include "kit/ChildSpawn.h"
#include "kit/TempRegistry.h"

#include "platform/DeviceEvents.h"
#include "platform/RegistryNotify.h"

#include <gmock/gmock.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tickerprogramtest {
namespace {

using namespace platform;
using testing::ElementsAre;
using testing::Pair;

constexpr const char16_t* kEntryKey = u"Software\\Orvo\\VendrillMessage";

// A guard that only stops a hung test: no answer within it fails the test.
constexpr timeval kGuard{30, 0};

// The ticker program as a child process; collected (killed first when it still runs) on destruction.
class TickerProcess {
public:
    TickerProcess() {
        char program[] = DEVICE_COMPANION;
        char hidden[] = "hidden";
        char* argv[] = {program, hidden, nullptr};
        if (testkit::SpawnChild(&pid_, program, argv, environ) != 0) pid_ = -1;
    }
    ~TickerProcess() {
        if (pid_ > 0 && !exitCode_) testkit::KillChild(pid_);
    }
    TickerProcess(const TickerProcess&) = delete;
    TickerProcess& operator=(const TickerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Waits for the program to end, up to a guard of a minute that only stops a hung test; its exit code (-1 when
    // it did not exit by itself), or nullopt when it still runs after the guard.
    std::optional<int> WaitWithinGuard() {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!exitCode_ && std::chrono::steady_clock::now() < guard) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return exitCode_;
    }
    // Waits for the program to end, within the guard; its exit code (-1 when it did not exit by itself, or still
    // runs after the guard: it is killed with this object then).
    int Wait() { return WaitWithinGuard().value_or(-1); }

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

// A listening socket of the pacing program, and the one connection the ticker makes to it.
class Pacer {
public:
    explicit Pacer(const std::filesystem::path& path) : listener_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVTIMEO, &kGuard, sizeof kGuard) != 0) {
            throw std::runtime_error("no pacing socket");
        }
    }
    ~Pacer() { Close(); }
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

    bool Accept() {
        connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return connection_ >= 0 && ::setsockopt(connection_, SOL_SOCKET, SO_RCVTIMEO, &kGuard, sizeof kGuard) == 0;
    }
    // Sends the line; the answer line without its line feed ("" when none came).
    std::string Ask(const std::string& line) {
        const std::string request = line + "\n";
        if (::send(connection_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
            return "";
        }
        std::string answer;
        char unit = 0;
        while (::recv(connection_, &unit, 1, 0) == 1 && unit != '\n') answer.push_back(unit);
        return answer;
    }
    void Close() {
        for (int* end : {&connection_, &listener_}) {
            if (*end >= 0) ::close(std::exchange(*end, -1));
        }
    }

private:
    int listener_;
    int connection_ = -1;
};

std::u16string Text(const char16_t* name) {
    char16_t text[256] = {};
    return RegistryGetString(HKEY_CURRENT_USER, kEntryKey, name, text, 256) == S_OK ? text : u"";
}

// Each announcement ("Id" written) with the description that was there when it came.
class Announcements {
public:
    Announcements() { RegistryNotifyCallback(HKEY_CURRENT_USER, kEntryKey, u"Id", &Seen, DWORD_PTR(this), &watch_); }
    ~Announcements() { RegistryCloseNotification(watch_); }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    std::vector<std::pair<DWORD, std::u16string>> seen() {
        WaitForRegistryNotifications();
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

private:
    static void Seen(HREGNOTIFY, DWORD_PTR self, const BYTE*, UINT) {
        auto& announcements = *reinterpret_cast<Announcements*>(self);
        DWORD id = 0;
        RegistryGetDWORD(HKEY_CURRENT_USER, kEntryKey, u"Id", &id);
        std::lock_guard<std::mutex> lock(announcements.mutex_);
        announcements.seen_.emplace_back(id, Text(u"Description"));
    }

    HREGNOTIFY watch_ = nullptr;
    std::mutex mutex_;
    std::vector<std::pair<DWORD, std::u16string>> seen_;
};

class TickerProgram : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-ticker-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        base_ = pattern;
        ::setenv("PARVEL_RUNTIME_DIR", (base_ / "run").c_str(), 1);
        ::setenv("PARVEL_TICKER_CONTROL", pacing().c_str(), 1);
    }
    void TearDown() override {
        // The listening ends with the test: its events act on the test's registry.
        device_events::StopListeningForDeviceEvents();
        ::unsetenv("PARVEL_RUNTIME_DIR");
        ::unsetenv("PARVEL_TICKER_CONTROL");
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }

    std::filesystem::path pacing() const { return base_ / "ticker.sock"; }

    testkit::TempRegistry registry_;

private:
    std::filesystem::path base_;
};

TEST_F(TickerProgram, PublishesAnEntryEachTimeItIsAskedAndEndsWithItsSocket) {
    ASSERT_TRUE(device_events::ListenForDeviceEvents());
    Pacer pacer(pacing());
    Announcements announcements;
    TickerProcess ticker;
    ASSERT_TRUE(ticker.started());
    ASSERT_TRUE(pacer.Accept());
    EXPECT_THAT(announcements.seen(), ElementsAre()) << "nothing is published before it is asked";

    EXPECT_EQ(pacer.Ask("next"), "published 2");
    EXPECT_THAT(announcements.seen(), ElementsAre(Pair(2u, u"Saturday's stalls open in the old boat hall.")))
        << "the texts are in place when \"Id\" announces them";
    EXPECT_EQ(Text(u"Channel"), u"Harbour Radio");
    EXPECT_EQ(Text(u"Title"), u"Market moves indoors. ");
    EXPECT_EQ(Text(u"DateTime"), u"15 Dec 2026, 09:25");

    const struct {
        const char* request;
        const char* answer;
    } steps[] = {{"next", "published 3"}, {"next", "none"}, {"again", "unknown"}, {"next", "none"}};
    for (const auto& step : steps) EXPECT_EQ(pacer.Ask(step.request), step.answer) << step.request;
    EXPECT_THAT(announcements.seen(), ElementsAre(Pair(2u, u"Saturday's stalls open in the old boat hall."),
                                                  Pair(3u, u"Two new stops open at the end of January.")));

    pacer.Close();
    EXPECT_EQ(ticker.Wait(), 0) << "it ends when the socket closes";
}

TEST_F(TickerProgram, EndsAtOnceWhenNothingPacesIt) {
    TickerProcess ticker;
    ASSERT_TRUE(ticker.started());
    EXPECT_EQ(ticker.Wait(), 1) << "no socket at the pacing path";
    ::unsetenv("PARVEL_TICKER_CONTROL");
    TickerProcess unpaced;
    EXPECT_EQ(unpaced.Wait(), 1) << "no pacing path";
}

// A pacing program whose backlog stays full (it never accepts) counts as none: the ticker's connect waits in
// line there for its 10 s at most and the ticker ends with 1. Before, the connect had no limit and the ticker
// waited there for as long as that program lived, outliving the shell that started it.
TEST_F(TickerProgram, EndsWhenThePacingProgramNeverHasAPlaceForIt) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, pacing().c_str(), sizeof address.sun_path - 1);
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listener, raw, sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    const int filling = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(filling, raw, sizeof address), 0) << "the one place of the backlog";

    TickerProcess ticker;
    ASSERT_TRUE(ticker.started());
    EXPECT_EQ(ticker.WaitWithinGuard(), std::optional<int>(1)) << "nullopt: it still waits for a place";
    ::close(filling);
    ::close(listener);
}

}  // namespace
}  // namespace tickerprogramtest
