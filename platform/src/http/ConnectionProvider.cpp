/*
 * Keeps one shared connection provider and supplies a default that treats the machine as
 * permanently connected. The default is made by the first GetConnectionProvider call that finds
 * none; SetConnectionProvider swaps in another. Both hold providerLock, so a swap never overlaps a
 * read of the pointer.
 */
#include "platform/ConnectionProvider.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace platform::connmgr {
namespace {

// A machine on a wired network: every request is connected at once, without proxy.
class DirectConnectionProvider : public IConnectionProvider {
public:
    bool WaitApiReady(DWORD) override { return true; }
    Guid MapURL(std::u16string_view) override { return kInternet; }
    EstablishResult EstablishConnectionSync(const ConnectionInfo&, DWORD) override {
        // The increment comes first, so handles start at 1, and the atomic gives concurrent
        // callers distinct ones.
        return {S_OK, ++lastHandle_, CONNMGR_STATUS_CONNECTED};
    }
    std::optional<ProxyConfig> GetProxyConfig(ConnectionHandle) override { return std::nullopt; }
    void ReleaseConnection(ConnectionHandle, LONG) override {}
    std::vector<ConnectionDetail> QueryDetailedStatus() override { return {{CONNTYPE_NIC, true}}; }

private:
    static constexpr Guid kInternet{0x436EF144, 0xB4FB, 0x4863, {0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72}};
    std::atomic<ConnectionHandle> lastHandle_{0};
};

std::mutex providerLock;
std::shared_ptr<IConnectionProvider> provider;

}  // namespace

bool Guid::operator==(const Guid& other) const {
    return data1 == other.data1 && data2 == other.data2 && data3 == other.data3 &&
           std::memcmp(data4, other.data4, sizeof data4) == 0;
}

std::shared_ptr<IConnectionProvider> GetConnectionProvider() {
    std::lock_guard lock(providerLock);
    if (!provider) {
        provider = std::make_shared<DirectConnectionProvider>();
    }
    // The caller gets shared ownership: a provider replaced meanwhile lives on until its last user
    // lets go.
    return provider;
}

void SetConnectionProvider(std::shared_ptr<IConnectionProvider> replacement) {
    std::lock_guard lock(providerLock);
    // A null replacement brings the default back on the next Get, as a new object whose handles
    // start at 1 again.
    provider = std::move(replacement);
}

}  // namespace platform::connmgr
