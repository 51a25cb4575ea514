#pragma once
// Obtains data connections before any HTTP traffic, decides which proxy a connection uses, and reports each
// connection's state on the UI thread. Each connection is established on a thread of its own; a status-window
// thread turns the platform's later status messages (1147, wParam the status, lParam the connection number)
// into statuses of the connection.

#include "Connection/Connection.h"
#include "Connection/StatusWindowThread.h"

#include "platform/ConnectionProvider.h"

#include <boost/signals2/signal.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace Parvel::Services {

class ConnectionImpl;

class ConnectionManager {
public:
    // Waits up to 10 s for the platform, then starts the status-window thread. UI thread.
    ConnectionManager();
    // Waits for the connections still being established (none is left running when the process exits), then
    // stops the status-window thread; statuses still on their way are dropped.
    virtual ~ConnectionManager();
    ConnectionManager(const ConnectionManager&) = delete;
    ConnectionManager& operator=(const ConnectionManager&) = delete;

    // A connection in Connecting at once; its outcome follows as statuses. url may be null.
    virtual ConnectionPtr RequestConnection(const char16_t* url);
    // Whether a request that could not reach its server should be tried again the other way round (with the
    // proxy when it went without, without it when it went through one).
    virtual bool TryAlternatePath(const ConnectionPtr& connection);
    // Told when a request on the connection ends.
    virtual void ReleaseConnection(ConnectionPtr connection, bool succeeded);

    // The message that carries a platform connection status, and its translation (none: ignored).
    static constexpr platform::UINT kStatusMessage = platform::WM_USER + 123;
    static std::optional<ConnectionStatus::Value> TranslatePlatformStatus(platform::WPARAM status);
    // Establishing threads of every manager that have not finished (tests wait for 0 before they end).
    static int EstablishingThreads();

private:
    using StatusSignal = boost::signals2::signal<void(ConnectionStatus::Value, std::uint32_t)>;

    // The part that posted statuses reach; it outlives the manager while posts are on their way.
    struct Shared {
        StatusSignal statusSignal;
    };

    // Runs on the connection's own thread: tries the destinations in turn and posts the outcome.
    static void Establish(std::shared_ptr<platform::connmgr::IConnectionProvider> provider,
                          std::weak_ptr<Shared> shared, platform::HWND statusWindow,
                          boost::intrusive_ptr<ConnectionImpl> connection, platform::connmgr::Guid destination,
                          std::shared_ptr<std::atomic<bool>> done);
    // Joins the establishing threads that have finished.
    void JoinFinishedEstablishers();

    // A thread establishing one connection; done is set as it finishes.
    struct Establisher {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Posts the statuses, in order, to the UI thread as one item (one wake-up of it).
    static void PostStatuses(std::weak_ptr<Shared> shared, std::vector<ConnectionStatus::Value> statuses,
                             std::uint32_t number, boost::intrusive_ptr<ConnectionImpl> keepAlive);

    std::shared_ptr<platform::connmgr::IConnectionProvider> provider_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<StatusWindowThread> statusWindow_;
    std::vector<Establisher> establishers_;  // UI thread only
    std::uint32_t nextConnectionNumber_ = 1;
    bool attemptRunning_ = false;
    bool decided_ = false;
    bool alternateIgnoreProxy_ = false;
    bool alternateResult_ = false;
};

}  // namespace Parvel::Services
