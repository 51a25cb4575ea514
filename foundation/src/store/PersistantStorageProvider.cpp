/*
 * Maps each typed call onto one registry value and turns registry change callbacks into events.
 * Getters and setters go straight to key_ and keep no copy of a value here. GetValueChangedEvent
 * sets up a watch with a dispatcher client id of its own; OnRegistryChange posts under that id,
 * and the destructor uses it to cancel what is still queued.
 */
#include "PersistantStorageProvider.h"

#include <tuple>

namespace Parvel::Services {

using Bstrlib::BString;

PersistantStorageProvider::PersistantStorageProvider()
    : key_(platform::HKEY_CURRENT_USER, BString(u"Software\\Orvo\\Parvel")) {}

PersistantStorageProvider::~PersistantStorageProvider() {
    for (auto& [name, entry] : watches_) {
        // The handle starts as null, so an entry whose registration gave none has nothing to
        // close.
        if (entry.notification != nullptr) {
            platform::RegistryCloseNotification(entry.notification);
        }
        // Queued posts hold a raw pointer to the entry, so they must be cancelled before the map
        // frees it. The watch is closed first because a later callback would post again.
        if (CThreadDispatcher* dispatcher = CThreadDispatcher::FindMainDispatcher()) {
            dispatcher->Cancel(entry.clientId);
        }
    }
}

bool PersistantStorageProvider::SetStringValue(const BString& key, const BString& text) {
    return key_.SetStringValue(key, text);
}

BString PersistantStorageProvider::GetStringValue(const BString& key) {
    BString text;
    key_.GetStringValue(key, text);
    return text;
}

bool PersistantStorageProvider::SetIntValue(const BString& key, std::int32_t value) {
    // The cast keeps the bits: -1 is stored as 4294967295, and GetIntValue turns it back into -1.
    return key_.SetDWORDValue(key, static_cast<platform::DWORD>(value));
}

std::int32_t PersistantStorageProvider::GetIntValue(const BString& key) {
    // Starts at 0 because the result of the read is not checked: if the call leaves the variable
    // alone, the caller gets 0.
    platform::DWORD value = 0;
    key_.GetDWORDValue(key, value);
    return static_cast<std::int32_t>(value);
}

bool PersistantStorageProvider::SetBinaryValue(const BString& key, const BinaryRegistryData& bytes) {
    return key_.SetBinaryValue(key, bytes);
}

BinaryRegistryData PersistantStorageProvider::GetBinaryValue(const BString& key) {
    BinaryRegistryData bytes;
    key_.GetBinaryValue(key, bytes);
    return bytes;
}

tarnwell::event<>& PersistantStorageProvider::GetValueChangedEvent(const BString& key) {
    auto found = watches_.find(key);
    if (found == watches_.end()) {
        // Fetched before the entry is added: when this throws for want of a dispatcher, the map is
        // unchanged and a later request can try again.
        const CThreadDispatcher::ClientId clientId = CThreadDispatcher::GetMainDispatcher().NewClientId();
        // Constructed inside the map node, since the entry's final address is handed to the
        // registry just below.
        found = watches_.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(clientId))
                    .first;
        WatchEntry& entry = found->second;
        platform::RegistryNotifyCallback(key_.GetRoot(), key_.GetPath().data(), key.data(), &OnRegistryChange,
                                         reinterpret_cast<platform::DWORD_PTR>(&entry), &entry.notification);
    }
    return found->second.event;
}

void PersistantStorageProvider::OnRegistryChange(platform::HREGNOTIFY, platform::DWORD_PTR entry,
                                                 const platform::BYTE*, platform::UINT) {
    // Without a main dispatcher the application is ending: nobody is left to tell.
    auto* watched = reinterpret_cast<WatchEntry*>(entry);
    // Only the constant client id is read on this thread; the event itself is touched when the
    // posted call runs.
    CThreadDispatcher::PostToMainDispatcher(watched->clientId, [watched] { watched->event.Invoke(); });
}

}  // namespace Parvel::Services
