#pragma once
// A connection of the ConnectionManager: the platform handle once established, the last status heard, and the
// alternate-path choice it was created under.

#include "Connection/Connection.h"

#include "platform/ConnectionProvider.h"

#include <boost/signals2/signal.hpp>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Parvel::Services {

class ConnectionImpl : public IConnection {
public:
    struct AlternatePath {
        bool marked = false;       // created while an alternate attempt ran
        bool ignoreProxy = false;  // the choice of that attempt
    };

    ConnectionImpl(std::uint32_t number, AlternatePath alternate,
                   std::shared_ptr<platform::connmgr::IConnectionProvider> provider);
    ~ConnectionImpl() override;

    boost::signals2::connection ConnectStatusHandler(boost::function<void(ConnectionStatus::Value)> handler) override;
    bool IsUsable() override { return true; }
    tarnwell::optional<Bstrlib::BString> GetProxy() override;
    ConnectionStatus::Value WaitForResult() override;

    std::uint32_t Number() const { return number_; }
    const AlternatePath& Alternate() const { return alternate_; }
    // Set by the establishing thread before it posts any status.
    void SetHandle(platform::connmgr::ConnectionHandle handle) { handle_ = handle; }
    platform::connmgr::ConnectionHandle Handle() const { return handle_; }
    // Takes a status of the manager's signal: its own number stores it, fires, and wakes waiters. UI thread.
    void OnStatus(ConnectionStatus::Value status, std::uint32_t number);
    // Keeps the subscription to the manager's signal for the connection's life.
    void Subscribe(boost::signals2::connection subscription) { subscription_ = subscription; }

private:
    std::shared_ptr<platform::connmgr::IConnectionProvider> provider_;
    platform::connmgr::ConnectionHandle handle_ = 0;
    const std::uint32_t number_;
    ConnectionStatus::Value status_ = ConnectionStatus::Connecting;
    boost::signals2::signal<void(ConnectionStatus::Value)> statusSignal_;
    std::mutex mutex_;
    std::condition_variable result_;
    const AlternatePath alternate_;
    boost::signals2::scoped_connection subscription_;
};

}  // namespace Parvel::Services
