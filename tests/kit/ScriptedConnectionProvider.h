#pragma once
// A scripted connection manager for the network tests: which destination networks connect, after what pause,
// which proxy a connection reports, which connections the device lists, and a way to drop a connection as
// the platform would (its status message posted to the window the request named). Every call is recorded.
// Installs itself as the process's provider while it lives.

#include "platform/ConnectionProvider.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace testkit {

class ScriptedConnectionProvider : public platform::connmgr::IConnectionProvider,
                                   public std::enable_shared_from_this<ScriptedConnectionProvider> {
public:
    // The destination network MapURL answers for every address.
    static constexpr platform::connmgr::Guid kUrlDestination{0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};

    struct Established {
        platform::connmgr::ConnectionInfo info;
        platform::connmgr::ConnectionHandle handle;  // 0 when it failed
    };

    static std::shared_ptr<ScriptedConnectionProvider> Install();
    ~ScriptedConnectionProvider() override;

    // Script (call before connections are asked for).
    void FailDestination(const platform::connmgr::Guid& destination);
    void SetPause(std::chrono::milliseconds pause);
    // The proxy of connections made with flags other than 1 (HTTP only), and of those made with 1.
    void SetProxy(std::optional<platform::connmgr::ProxyConfig> proxy);
    void SetHttpOnlyProxy(std::optional<platform::connmgr::ProxyConfig> proxy);
    void SetDetails(std::vector<platform::connmgr::ConnectionDetail> details);
    // Posts the platform status for the connection that was established with this lParam, as the platform
    // would to the window the request named. False when no request named a window.
    bool Report(platform::LPARAM connectionNumber, platform::WPARAM status);

    // Records.
    std::vector<Established> Calls();
    std::vector<platform::connmgr::ConnectionHandle> Released();

    bool WaitApiReady(platform::DWORD) override { return true; }
    platform::connmgr::Guid MapURL(std::u16string_view) override { return kUrlDestination; }
    platform::connmgr::EstablishResult EstablishConnectionSync(const platform::connmgr::ConnectionInfo& info,
                                                               platform::DWORD timeoutMs) override;
    std::optional<platform::connmgr::ProxyConfig> GetProxyConfig(platform::connmgr::ConnectionHandle handle) override;
    void ReleaseConnection(platform::connmgr::ConnectionHandle handle, platform::LONG cache) override;
    std::vector<platform::connmgr::ConnectionDetail> QueryDetailedStatus() override;

private:
    ScriptedConnectionProvider() = default;

    std::mutex mutex_;
    std::vector<platform::connmgr::Guid> failing_;
    std::chrono::milliseconds pause_{0};
    std::optional<platform::connmgr::ProxyConfig> proxy_;
    std::optional<platform::connmgr::ProxyConfig> httpOnlyProxy_;
    std::vector<platform::connmgr::ConnectionDetail> details_;
    std::vector<Established> calls_;
    std::map<platform::connmgr::ConnectionHandle, platform::DWORD> flagsOf_;
    std::vector<platform::connmgr::ConnectionHandle> released_;
    platform::connmgr::ConnectionHandle lastHandle_ = 0;
};

}  // namespace testkit
