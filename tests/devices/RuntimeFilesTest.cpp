// The runtime files' keeper under a flood of connects to the held mutex's sign, which any local user may make.

#include "TempRuntime.h"

#include "platform/Errors.h"
#include "platform/Handles.h"
#include "platform/Mutex.h"
#include "platform/RuntimeFiles.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace devicestest {
namespace {

using namespace platform;

// Bounds for what the keeper does within seconds; only a keeper that never does it reaches them.
constexpr auto kGenerousBound = std::chrono::seconds(60);

// The address of the sign this process holds, as the kernel reports it for the socket bound in the abstract
// namespace under the mutexes' prefix.
std::optional<std::pair<sockaddr_un, socklen_t>> HeldSignAddress() {
    constexpr char kPrefix[] = "parvel-mutex-";
    for (int descriptor = 0; descriptor < 1024; ++descriptor) {
        sockaddr_un address{};
        socklen_t length = sizeof address;
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
        if (address.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path) + 1) continue;
        if (address.sun_path[0] == '\0' && std::strncmp(address.sun_path + 1, kPrefix, sizeof kPrefix - 1) == 0) {
            return std::pair{address, length};
        }
    }
    return std::nullopt;
}

// Threads that connect to an address and close, as fast as they can, until destroyed.
class ConnectFlood {
public:
    ConnectFlood(const sockaddr_un& address, socklen_t length, int threads) {
        for (int index = 0; index < threads; ++index) {
            threads_.emplace_back([this, address, length] {
                while (!stop_) {
                    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                    if (probe < 0) continue;
                    if (::connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0) ++connects_;
                    ::close(probe);
                }
            });
        }
    }
    ~ConnectFlood() {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
    }
    ConnectFlood(const ConnectFlood&) = delete;
    ConnectFlood& operator=(const ConnectFlood&) = delete;

    long Connects() const { return connects_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> connects_{0};
    std::vector<std::thread> threads_;
};

// Waits until the condition holds or the bound passes; whether it held.
template <class Condition>
bool WaitUntil(Condition condition) {
    const auto until = std::chrono::steady_clock::now() + kGenerousBound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class RuntimeFiles : public TempRuntime {};

// Probes are answered a bounded number at a time: while a flood goes on, the keeper still puts a removed lock file
// back, and its destruction (the shell's end) still returns.
TEST_F(RuntimeFiles, AFloodOfConnectsToTheSignHoldsNeitherTheKeeperNorItsEnd) {
    const HANDLE mutex = CreateMutex(nullptr, 0, u"Parvel");
    ASSERT_NE(mutex, nullptr);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    const auto sign = HeldSignAddress();
    ASSERT_TRUE(sign.has_value()) << "the held mutex has its sign";
    auto keeper = std::make_unique<RuntimeFilesKeeper>(mutex);
    std::future<void> ended;  // declared before the flood: a keeper held by it ends once the flood does
    {
        ConnectFlood flood(sign->first, sign->second, 6);
        ASSERT_TRUE(WaitUntil([&flood] { return flood.Connects() > 1000; })) << "the flood reaches the sign";

        const std::filesystem::path lockFile = runtime() / "mutex-Parvel.lock";
        ASSERT_TRUE(std::filesystem::remove(lockFile));
        EXPECT_TRUE(WaitUntil([&lockFile] { return std::filesystem::exists(lockFile); }))
            << "the lock file is put back during the flood";

        ended = std::async(std::launch::async, [&keeper] { keeper.reset(); });
        EXPECT_EQ(ended.wait_for(kGenerousBound), std::future_status::ready) << "the keeper ends during the flood";
    }
    ended.wait();
    CloseHandle(mutex);
}

}  // namespace
}  // namespace devicestest
