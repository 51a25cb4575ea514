#pragma once
// The device's connection manager: it maps addresses to destination networks, establishes data connections on
// them, reports their proxies and lists the connections it holds. The process has one provider; by default a
// machine that is always connected, directly. Tests install a scripted one.

#include "platform/Errors.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::connmgr {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
    bool operator==(const Guid& other) const;
    bool operator!=(const Guid& other) const { return !(*this == other); }
};
constexpr Guid GUID_NULL{};

using ConnectionHandle = std::uint64_t;  // 0: none

// The device's destination networks (our own numbers: only their identity matters here).
constexpr Guid DESTNET_INTERNET{0x0DE57001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr Guid DESTNET_WORK{0x0DE57001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
constexpr Guid DESTNET_WAP{0x0DE57001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};
constexpr Guid DESTNET_SECURE_WAP{0x0DE57001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 4}};
constexpr DWORD CONNTYPE_BLUETOOTH = 3;
constexpr DWORD CONNTYPE_MODEM = 4;

constexpr DWORD CONNMGR_PARAM_GUIDDESTNET = 1;
constexpr DWORD CONNMGR_FLAG_PROXY_HTTP = 1;
constexpr DWORD CONNMGR_FLAG_PROXY_SOCKS4 = 4;
constexpr DWORD CONNMGR_FLAG_PROXY_SOCKS5 = 8;
constexpr DWORD CONNMGR_PRIORITY_USERINTERACTIVE = 0x8000;
constexpr DWORD CONNMGR_STATUS_CONNECTED = 0x10;
constexpr DWORD CONNMGR_STATUS_WAITINGCONNECTION = 0x40;
constexpr DWORD CONNMGR_STATUS_CONNECTIONFAILED = 0x21;
constexpr DWORD CONNTYPE_NIC = 2;
constexpr DWORD CONNTYPE_PC = 7;
constexpr DWORD PROXY_TYPE_SOCKS4 = 4;
constexpr DWORD PROXY_TYPE_SOCKS5 = 8;

struct ConnectionInfo {
    DWORD size = 64;
    DWORD params = 0;
    DWORD flags = 0;
    DWORD priority = 0;
    bool exclusive = false;
    bool disabled = false;
    Guid destination;
    LPARAM lParam = 0;
    // Where later status changes of the connection are posted (wParam the status, lParam the lParam above).
    HWND window = nullptr;
    UINT message = 0;
};

struct EstablishResult {
    HRESULT result = S_OK;
    ConnectionHandle handle = 0;
    DWORD status = 0;
};

struct ProxyConfig {
    DWORD type = 0;
    std::u16string server;
};

struct ConnectionDetail {
    DWORD type = 0;
    bool hasIpAddress = false;
};

class IConnectionProvider {
public:
    virtual ~IConnectionProvider() = default;
    // Waits at most timeoutMs for the manager to be ready; false when it was not.
    virtual bool WaitApiReady(DWORD timeoutMs) = 0;
    // The destination network that serves the address.
    virtual Guid MapURL(std::u16string_view url) = 0;
    // Blocks the calling thread until the connection is made, fails or the time-out passes.
    virtual EstablishResult EstablishConnectionSync(const ConnectionInfo& info, DWORD timeoutMs) = 0;
    // The connection's proxy set-up; none when the provider has none to give.
    virtual std::optional<ProxyConfig> GetProxyConfig(ConnectionHandle connection) = 0;
    virtual void ReleaseConnection(ConnectionHandle connection, LONG cache) = 0;
    virtual std::vector<ConnectionDetail> QueryDetailedStatus() = 0;
};

// The process's provider; never null.
std::shared_ptr<IConnectionProvider> GetConnectionProvider();
// Installs a provider; null brings back the always-connected one.
void SetConnectionProvider(std::shared_ptr<IConnectionProvider> provider);

}  // namespace platform::connmgr
