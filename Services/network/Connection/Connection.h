#pragma once
// A data connection as the HTTP client sees it: counted, reporting its state changes on the UI thread.

#include "Bstrlib/BString.h"
#include "tarnwell/optional.h"

#include <boost/function.hpp>
#include <boost/intrusive_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <atomic>
#include <cstdint>

namespace Parvel::Services {

struct ConnectionStatus {
    enum Value : std::int32_t {
        Connecting = 0,
        Connected = 1,
        Unavailable = 2,   // suspended, or waiting for a path or for the phone
        Disconnected = 3,  // disconnected or failed
    };
};

class IConnection {
public:
    virtual ~IConnection() = default;
    // The handler hears every later status of this connection, on the UI thread, for the connection's life.
    virtual boost::signals2::connection ConnectStatusHandler(boost::function<void(ConnectionStatus::Value)> handler) = 0;
    virtual bool IsUsable() = 0;
    // The proxy server to use ("host:port"), or none for a direct connection. UI thread.
    virtual tarnwell::optional<Bstrlib::BString> GetProxy() = 0;
    // Blocks until the connection is Connected or Disconnected and answers which. Never on the UI thread.
    virtual ConnectionStatus::Value WaitForResult() = 0;

    friend void intrusive_ptr_add_ref(IConnection* connection) { connection->references_.fetch_add(1); }
    friend void intrusive_ptr_release(IConnection* connection) {
        if (connection->references_.fetch_sub(1) == 1) {
            delete connection;
        }
    }

private:
    std::atomic<std::uint32_t> references_{0};
};

using ConnectionPtr = boost::intrusive_ptr<IConnection>;

}  // namespace Parvel::Services
