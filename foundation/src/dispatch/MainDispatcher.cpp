#include "tarnwell/ThreadDispatcher.h"

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// Only dispatcher number 0 is ever registered, so the registry is one slot. Both are constant-initialised
// globals, usable by destructors that run at process exit.
std::mutex registryLock;
CThreadDispatcher* mainDispatcher = nullptr;

}  // namespace

void CThreadDispatcher::RegisterMainDispatcher(CThreadDispatcher* dispatcher) {
    std::lock_guard<std::mutex> lock(registryLock);
    if (mainDispatcher == nullptr) mainDispatcher = dispatcher;
}

void CThreadDispatcher::UnregisterMainDispatcher() {
    std::lock_guard<std::mutex> lock(registryLock);
    mainDispatcher = nullptr;
}

CThreadDispatcher* CThreadDispatcher::FindMainDispatcher() {
    std::lock_guard<std::mutex> lock(registryLock);
    return mainDispatcher;
}

bool CThreadDispatcher::PostToMainDispatcher(Function function) {
    return PostToMain(std::nullopt, std::move(function));
}

bool CThreadDispatcher::PostToMainDispatcher(ClientId clientId, Function function) {
    return PostToMain(clientId, std::move(function));
}

bool CThreadDispatcher::PostToMain(std::optional<ClientId> clientId, Function function) {
    {
        std::lock_guard<std::mutex> lock(registryLock);
        if (mainDispatcher != nullptr &&
            mainDispatcher->TryPost(Lane::Ordinary, clientId ? *clientId : mainDispatcher->NextClientId(), function)) {
            return true;
        }
    }
    // Refused: the function is destroyed on return, after the registration was let go.
    return false;
}

CThreadDispatcher& CThreadDispatcher::GetMainDispatcher() {
    CThreadDispatcher* dispatcher = FindMainDispatcher();
    if (dispatcher == nullptr) throw std::exception();
    return *dispatcher;
}
