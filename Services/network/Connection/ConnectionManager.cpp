/*
 * Finds a working network path for each request and reports it by posts to the UI thread.
 * RequestConnection numbers a connection, subscribes it to the shared signal and starts a thread
 * in Establish, which tries destinations in order and posts the outcome. Later platform messages
 * carry the same number through PostStatuses, and each connection picks its own out of the signal.
 * TryAlternatePath and ReleaseConnection open and close a trial of the opposite proxy setting. The
 * request and trial state has no lock, so those calls must stay on one thread.
 */
#include "Connection/ConnectionManager.h"

#include "platform/ThreadStart.h"

#include "Connection/ConnectionImpl.h"
#include "Connection/ProxySettings.h"

#include "tarnwell/ThreadDispatcher.h"

#include <boost/bind/bind.hpp>

#include <atomic>
#include <thread>

namespace Parvel::Services {
namespace {

using platform::connmgr::Guid;
namespace connmgr = platform::connmgr;

constexpr platform::DWORD kApiReadyMs = 10000;
constexpr platform::DWORD kEstablishMs = 60000;
constexpr platform::DWORD kDefaultFlags =
    connmgr::CONNMGR_FLAG_PROXY_HTTP | connmgr::CONNMGR_FLAG_PROXY_SOCKS4 | connmgr::CONNMGR_FLAG_PROXY_SOCKS5;

// Tried after the address's own destination network, in this order.
constexpr Guid kFixedDestinations[] = {
    {0xEF66A9D6, 0xEFD4, 0xB6D8, {0xD5, 0x2D, 0xB2, 0x81, 0xD0, 0x62, 0xA4, 0x04}},
    {0x33CEA0D1, 0xE6D3, 0x6A70, {0xD2, 0x24, 0x1A, 0x5D, 0xC5, 0x5E, 0xFE, 0x10}},
    {0x27949CC4, 0xDAC6, 0x7E2A, {0xC7, 0x18, 0x40, 0x49, 0xC2, 0x57, 0x56, 0xCC}},
    {0xFB3C95C3, 0xD3C1, 0xA282, {0xC0, 0x11, 0xE8, 0x95, 0xCB, 0x4D, 0xAF, 0xA8}},
};

std::atomic<int> establishing{0};

bool IsLocalHostSocks(const std::optional<connmgr::ProxyConfig>& config) {
    if (!config || (config->type != connmgr::PROXY_TYPE_SOCKS4 && config->type != connmgr::PROXY_TYPE_SOCKS5)) {
        return false;
    }
    return config->server.find(u"localhost") != std::u16string::npos ||
           config->server.find(u"127.0.0.1") != std::u16string::npos;
}

}  // namespace

// Exact codes go first, since 0x11, 0x25 and 0x26 would also meet the 0xAF mask and come out as
// Disconnected. Of the rest, 0x20 & 0xAF is nonzero, so Disconnected; 0x40 & 0xAF is 0, so the
// next test makes it Connecting; 0 meets neither mask and is ignored.
std::optional<ConnectionStatus::Value> ConnectionManager::TranslatePlatformStatus(platform::WPARAM status) {
    switch (status) {
    case 0x10:
        return ConnectionStatus::Connected;
    case 0x11:
    case 0x25:
    case 0x26:
        return ConnectionStatus::Unavailable;
    default:
        break;
    }
    if ((status & 0xAF) != 0) {
        return ConnectionStatus::Disconnected;
    }
    if ((status & 0x40) != 0) {
        return ConnectionStatus::Connecting;
    }
    return std::nullopt;
}

int ConnectionManager::EstablishingThreads() { return establishing.load(); }

ConnectionManager::ConnectionManager()
    : provider_(connmgr::GetConnectionProvider()), shared_(std::make_shared<Shared>()) {
    provider_->WaitApiReady(kApiReadyMs);
    // The handler runs on the status-window thread and holds a weak reference, so a late platform
    // message does not keep the signal alive.
    std::weak_ptr<Shared> shared = shared_;
    statusWindow_ = std::make_unique<StatusWindowThread>(
        kStatusMessage, [shared](platform::WPARAM status, platform::LPARAM number) {
            if (const auto translated = TranslatePlatformStatus(status)) {
                PostStatuses(shared, {*translated}, static_cast<std::uint32_t>(number), nullptr);
            }
        });
}

// Joined before the members go, so the status window still exists while a thread may name it to
// the platform. The wait can be long: each establishing call is given 60 s.
ConnectionManager::~ConnectionManager() {
    // An establishing thread only waits for the provider and posts; it needs nothing of this thread to finish.
    for (Establisher& establisher : establishers_) establisher.thread.join();
}

void ConnectionManager::JoinFinishedEstablishers() {
    for (auto it = establishers_.begin(); it != establishers_.end();) {
        // done is set as the thread's last step, so the join hardly blocks.
        if (it->done->load()) {
            it->thread.join();
            it = establishers_.erase(it);
        } else {
            ++it;
        }
    }
}

ConnectionPtr ConnectionManager::RequestConnection(const char16_t* url) {
    const ConnectionImpl::AlternatePath alternate{attemptRunning_, alternateIgnoreProxy_};
    boost::intrusive_ptr<ConnectionImpl> connection(
        new ConnectionImpl(nextConnectionNumber_++, alternate, provider_));
    // Bound to the raw pointer, because a counted one would let the signal keep the connection
    // alive. The subscription ends with the connection instead.
    connection->Subscribe(shared_->statusSignal.connect(
        boost::bind(&ConnectionImpl::OnStatus, connection.get(), boost::placeholders::_1, boost::placeholders::_2)));
    Guid destination = connmgr::GUID_NULL;
    if (url != nullptr) {
        destination = provider_->MapURL(url);
    }
    JoinFinishedEstablishers();
    establishing.fetch_add(1);
    auto done = std::make_shared<std::atomic<bool>>(false);
    establishers_.push_back(Establisher{platform::StartThread(&ConnectionManager::Establish, provider_,
                                                    std::weak_ptr<Shared>(shared_), statusWindow_->Window(),
                                                    connection, destination, done),
                                        done});
    return connection;
}

// On the connection's own thread: only the provider, the connection's handle and posts are touched.
void ConnectionManager::Establish(std::shared_ptr<connmgr::IConnectionProvider> provider,
                                  std::weak_ptr<Shared> shared, platform::HWND statusWindow,
                                  boost::intrusive_ptr<ConnectionImpl> connection, Guid destination,
                                  std::shared_ptr<std::atomic<bool>> done) {
    const auto overrideFlags = ReadOverrideFlags();
    const bool allowLocalHostProxy = ReadAllowLocalHostProxy();

    std::vector<Guid> candidates{destination};
    candidates.insert(candidates.end(), std::begin(kFixedDestinations), std::end(kFixedDestinations));
    // A NIC or PC connection with an IP address drops the address's own destination: its slot
    // becomes GUID_NULL, which the loop below skips, as it does after a null url. Only the four
    // fixed destinations are then tried.
    for (const auto& detail : provider->QueryDetailedStatus()) {
        if (detail.hasIpAddress && (detail.type == connmgr::CONNTYPE_NIC || detail.type == connmgr::CONNTYPE_PC)) {
            candidates.front() = connmgr::GUID_NULL;
            break;
        }
    }

    const auto establish = [&](const Guid& candidate, platform::DWORD flags) -> connmgr::ConnectionHandle {
        connmgr::ConnectionInfo info;
        info.params = connmgr::CONNMGR_PARAM_GUIDDESTNET;
        info.flags = flags;
        info.priority = connmgr::CONNMGR_PRIORITY_USERINTERACTIVE;
        info.destination = candidate;
        info.lParam = static_cast<platform::LPARAM>(connection->Number());
        // Naming the status window lets later changes of the connection (a drop) reach the request.
        info.window = statusWindow;
        info.message = kStatusMessage;
        const auto result = provider->EstablishConnectionSync(info, kEstablishMs);
        // All three must hold. A handle that came back without a connected status still has to be
        // released; the 0 returned then sends the loop on.
        if (result.result == platform::S_OK && result.handle != 0 && result.status == connmgr::CONNMGR_STATUS_CONNECTED) {
            return result.handle;
        }
        if (result.handle != 0) {
            provider->ReleaseConnection(result.handle, 1);
        }
        return 0;
    };

    connmgr::ConnectionHandle accepted = 0;
    for (const auto& candidate : candidates) {
        if (candidate == connmgr::GUID_NULL) {
            continue;
        }
        // An override replaces the default flags as a whole, even when it is 0.
        const auto handle = establish(candidate, overrideFlags.value_or(kDefaultFlags));
        if (handle == 0) {
            continue;
        }
        if (allowLocalHostProxy || !IsLocalHostSocks(provider->GetProxyConfig(handle))) {
            accepted = handle;
            break;
        }
        // A SOCKS proxy on this machine cannot carry the client's traffic: ask again for an HTTP proxy only.
        provider->ReleaseConnection(handle, 1);
        // This second handle is taken without looking at its proxy again; if it is 0, the next
        // destination follows.
        accepted = establish(candidate, connmgr::CONNMGR_FLAG_PROXY_HTTP);
        if (accepted != 0) {
            break;
        }
    }

    // The last reference travels with the final post, so the connection dies on the UI thread.
    const std::uint32_t number = connection->Number();
    // The number is read beforehand because the connection is moved into the post. The handle is
    // set first, since a handler of Connected may already need it through GetProxy.
    if (accepted != 0) {
        connection->SetHandle(accepted);
        PostStatuses(shared, {ConnectionStatus::Connecting, ConnectionStatus::Connected}, number,
                     std::move(connection));
    } else {
        PostStatuses(shared, {ConnectionStatus::Disconnected}, number, std::move(connection));
    }
    establishing.fetch_sub(1);
    done->store(true);
}

void ConnectionManager::PostStatuses(std::weak_ptr<Shared> shared, std::vector<ConnectionStatus::Value> statuses,
                                     std::uint32_t number, boost::intrusive_ptr<ConnectionImpl> keepAlive) {
    // Held registered for the whole post: the application may be ending its dispatcher meanwhile.
    CThreadDispatcher::PostToMainDispatcher([shared, statuses = std::move(statuses), number, keepAlive] {
        for (const auto status : statuses) {
            // Looked up for each status: a handler of an earlier one may have ended the manager.
            const auto alive = shared.lock();
            if (!alive) {
                return;
            }
            // The locked pointer keeps the signal in place for this call even if a handler
            // destroys the manager during it.
            alive->statusSignal(status, number);
        }
    });
}

// A manager decides at most one trial. It starts only if the connection has a proxy config, and
// takes the opposite of the stored setting: with HTTP.IgnoreProxy at 0, connections requested from
// then on go without a proxy. Callers get true while it runs and its result once decided.
bool ConnectionManager::TryAlternatePath(const ConnectionPtr& connection) {
    if (attemptRunning_) {
        return true;
    }
    if (decided_) {
        return alternateResult_;
    }
    const auto* impl = static_cast<const ConnectionImpl*>(connection.get());
    if (!provider_->GetProxyConfig(impl->Handle())) {
        return false;
    }
    attemptRunning_ = true;
    alternateIgnoreProxy_ = !ReadIgnoreProxy();
    return true;
}

// Only a marked connection ends the trial; one requested before it started leaves it running.
// Success saves the choice, so later unmarked connections follow it too; failure leaves the
// registry as it was. The platform handle is not released here but when the connection is
// destroyed.
void ConnectionManager::ReleaseConnection(ConnectionPtr connection, bool succeeded) {
    const auto* impl = static_cast<const ConnectionImpl*>(connection.get());
    if (attemptRunning_ && impl != nullptr && impl->Alternate().marked) {
        if (succeeded) {
            WriteIgnoreProxy(alternateIgnoreProxy_);
        }
        attemptRunning_ = false;
        decided_ = true;
        alternateResult_ = succeeded;
    }
}

}  // namespace Parvel::Services
