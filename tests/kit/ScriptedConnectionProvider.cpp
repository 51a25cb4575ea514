/*
 * Answers connection requests from values a test has set beforehand and keeps a record of what was
 * asked. Establishing a connection stores the request with its handle, and that record later
 * drives the proxy answer and the status messages. One mutex guards the script and the records, so
 * the test thread can read them while other threads connect.
 */
#include "kit/ScriptedConnectionProvider.h"

#include "platform/Messages.h"

#include <algorithm>
#include <thread>

namespace testkit {

namespace connmgr = platform::connmgr;

std::shared_ptr<ScriptedConnectionProvider> ScriptedConnectionProvider::Install() {
    // The constructor is private, which std::make_shared could not reach, so the object is created
    // with new here.
    std::shared_ptr<ScriptedConnectionProvider> provider(new ScriptedConnectionProvider());
    connmgr::SetConnectionProvider(provider);
    return provider;
}

ScriptedConnectionProvider::~ScriptedConnectionProvider() = default;

void ScriptedConnectionProvider::FailDestination(const connmgr::Guid& destination) {
    std::lock_guard lock(mutex_);
    // Entries are not removed again, so a destination once listed fails for the rest of this
    // object's life.
    failing_.push_back(destination);
}

void ScriptedConnectionProvider::SetPause(std::chrono::milliseconds pause) {
    std::lock_guard lock(mutex_);
    pause_ = pause;
}

void ScriptedConnectionProvider::SetProxy(std::optional<connmgr::ProxyConfig> proxy) {
    std::lock_guard lock(mutex_);
    proxy_ = std::move(proxy);
}

void ScriptedConnectionProvider::SetHttpOnlyProxy(std::optional<connmgr::ProxyConfig> proxy) {
    std::lock_guard lock(mutex_);
    httpOnlyProxy_ = std::move(proxy);
}

void ScriptedConnectionProvider::SetDetails(std::vector<connmgr::ConnectionDetail> details) {
    std::lock_guard lock(mutex_);
    details_ = std::move(details);
}

bool ScriptedConnectionProvider::Report(platform::LPARAM connectionNumber, platform::WPARAM status) {
    std::lock_guard lock(mutex_);
    for (const auto& call : calls_) {
        // Failed requests have handle 0 and are skipped, as are requests without a window. If
        // several share the number, the earliest usable one gets the message; a post that fails
        // also returns false.
        if (call.info.lParam == connectionNumber && call.handle != 0 && call.info.window != nullptr) {
            return platform::PostMessage(call.info.window, call.info.message, status, connectionNumber) != 0;
        }
    }
    return false;
}

std::vector<ScriptedConnectionProvider::Established> ScriptedConnectionProvider::Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<connmgr::ConnectionHandle> ScriptedConnectionProvider::Released() {
    std::lock_guard lock(mutex_);
    return released_;
}

connmgr::EstablishResult ScriptedConnectionProvider::EstablishConnectionSync(const connmgr::ConnectionInfo& info,
                                                                              platform::DWORD) {
    std::chrono::milliseconds pause;
    {
        // The pause is copied out so that the sleep runs without the lock; otherwise the other
        // methods would block for its whole length.
        std::lock_guard lock(mutex_);
        pause = pause_;
    }
    if (pause.count() > 0) {
        std::this_thread::sleep_for(pause);
    }
    std::lock_guard lock(mutex_);
    const bool fails = std::find(failing_.begin(), failing_.end(), info.destination) != failing_.end();
    // Handles start at 1, leaving 0 to mean failure, and a failure uses up no number: success,
    // failure, success gives 1, 0, 2. The request is recorded after the pause, so it shows up in
    // Calls() once its outcome is settled.
    const connmgr::ConnectionHandle handle = fails ? 0 : ++lastHandle_;
    calls_.push_back({info, handle});
    if (fails) {
        return {static_cast<platform::HRESULT>(0x80004005u), 0, connmgr::CONNMGR_STATUS_CONNECTIONFAILED};
    }
    flagsOf_[handle] = info.flags;
    return {platform::S_OK, handle, connmgr::CONNMGR_STATUS_CONNECTED};
}

std::optional<connmgr::ProxyConfig> ScriptedConnectionProvider::GetProxyConfig(connmgr::ConnectionHandle handle) {
    std::lock_guard lock(mutex_);
    const auto flags = flagsOf_.find(handle);
    if (flags == flagsOf_.end()) {
        return std::nullopt;
    }
    // Compares the whole flags value, not one bit, so flags that combine the HTTP one with others
    // get the general proxy.
    return flags->second == connmgr::CONNMGR_FLAG_PROXY_HTTP ? httpOnlyProxy_ : proxy_;
}

void ScriptedConnectionProvider::ReleaseConnection(connmgr::ConnectionHandle handle, platform::LONG) {
    std::lock_guard lock(mutex_);
    // Records without checking: a handle released twice appears twice, and its flags stay, so its
    // proxy can still be queried.
    released_.push_back(handle);
}

std::vector<connmgr::ConnectionDetail> ScriptedConnectionProvider::QueryDetailedStatus() {
    std::lock_guard lock(mutex_);
    return details_;
}

}  // namespace testkit
