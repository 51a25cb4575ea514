#pragma once
// Permanent values: one registry value per key under HKEY_CURRENT_USER "Software\Orvo\Parvel" (texts as
// string values, integers as DWORD values, byte blocks as binary values). A key's event is backed by a
// registry watch of its value, registered on the event's first request: the broker's callback posts to the
// main dispatcher, and the event fires on the UI thread for every change, whoever made it.

#include "Registry/RegistryKey.h"
#include "Store/Store.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/ThreadDispatcher.h"

#include <map>

namespace Parvel::Services {

class PersistantStorageProvider final : public IStorageProvider {
public:
    PersistantStorageProvider();
    // Ends every watch and drops the change requests still queued, unrun.
    ~PersistantStorageProvider() override;
    PersistantStorageProvider(const PersistantStorageProvider&) = delete;
    PersistantStorageProvider& operator=(const PersistantStorageProvider&) = delete;

    bool SetStringValue(const Bstrlib::BString& key, const Bstrlib::BString& text) override;
    Bstrlib::BString GetStringValue(const Bstrlib::BString& key) override;
    bool SetIntValue(const Bstrlib::BString& key, std::int32_t value) override;
    std::int32_t GetIntValue(const Bstrlib::BString& key) override;
    // Only replaces an existing non-empty binary value.
    bool SetBinaryValue(const Bstrlib::BString& key, const BinaryRegistryData& bytes) override;
    BinaryRegistryData GetBinaryValue(const Bstrlib::BString& key) override;
    // Throws std::exception when the event is new and no main dispatcher is registered.
    tarnwell::event<>& GetValueChangedEvent(const Bstrlib::BString& key) override;

private:
    // One watched key. Its address is the watch's user data, so entries never move.
    struct WatchEntry {
        explicit WatchEntry(CThreadDispatcher::ClientId clientId) : clientId(clientId) {}

        platform::HREGNOTIFY notification = nullptr;
        const CThreadDispatcher::ClientId clientId;
        tarnwell::event<> event;
    };

    // The broker's thread: posts the firing of the entry's event to the main dispatcher.
    static void OnRegistryChange(platform::HREGNOTIFY notification, platform::DWORD_PTR entry,
                                 const platform::BYTE* data, platform::UINT size);

    RegistryKey key_;
    std::map<Bstrlib::BString, WatchEntry> watches_;
};

}  // namespace Parvel::Services
