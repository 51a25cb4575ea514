/*
 * Turns the numbered statuses sent by the manager into the state of one connection. OnStatus
 * stores a matching status under the mutex, wakes WaitForResult on a final one, then fires the
 * handlers. The platform handle, once set, is owned here and released on destruction.
 */
#include "Connection/ConnectionImpl.h"

#include "Connection/ProxySettings.h"

namespace Parvel::Services {

ConnectionImpl::ConnectionImpl(std::uint32_t number, AlternatePath alternate,
                               std::shared_ptr<platform::connmgr::IConnectionProvider> provider)
    : provider_(std::move(provider)), number_(number), alternate_(alternate) {}

ConnectionImpl::~ConnectionImpl() {
    if (handle_ != 0) {
        provider_->ReleaseConnection(handle_, 1);
    }
}

boost::signals2::connection ConnectionImpl::ConnectStatusHandler(
    boost::function<void(ConnectionStatus::Value)> handler) {
    return statusSignal_.connect(handler);
}

tarnwell::optional<Bstrlib::BString> ConnectionImpl::GetProxy() {
    // A connection made during an alternate attempt keeps that attempt's choice; the others read
    // the registry on each call.
    const bool ignore = alternate_.marked ? alternate_.ignoreProxy : ReadIgnoreProxy();
    if (ignore) {
        return {};
    }
    const auto config = provider_->GetProxyConfig(handle_);
    if (!config) {
        return {};
    }
    return Bstrlib::BString(config->server.c_str());
}

ConnectionStatus::Value ConnectionImpl::WaitForResult() {
    std::unique_lock lock(mutex_);
    // A result that arrived earlier satisfies the test at once. OnStatus comes on the UI thread,
    // so waiting there would block the very call that ends the wait.
    result_.wait(lock, [this] {
        return status_ == ConnectionStatus::Connected || status_ == ConnectionStatus::Disconnected;
    });
    return status_;
}

void ConnectionImpl::OnStatus(ConnectionStatus::Value status, std::uint32_t number) {
    if (number != number_) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        if (status == ConnectionStatus::Connected || status == ConnectionStatus::Disconnected) {
            result_.notify_all();
        }
    }
    // Fired after the lock is released, so a handler may call WaitForResult without deadlocking.
    statusSignal_(status);
}

}  // namespace Parvel::Services
