/*
 * Routes text, integer, binary and event calls to one of two storage providers, chosen by
 * lifetime. GetStorageProvider builds a provider on its first request and keeps it in providers_,
 * so later calls share its values and events. An unknown lifetime gives null, which the calls that
 * take a lifetime turn into a dropped write, an empty or zero result, or a null event.
 */
#include "Store/Store.h"

#include "MemoryStorageProvider.h"
#include "PersistantStorageProvider.h"

#include "platform/Text.h"

#include <memory>

namespace Parvel::Services {

using Bstrlib::BString;

IStorageProvider* Store::GetStorageProvider(Lifetime lifetime) {
    const auto found = providers_.find(lifetime);
    if (found != providers_.end()) {
        return found->second;
    }
    std::unique_ptr<IStorageProvider> provider;
    switch (lifetime) {
        case Lifetime_Application:
            provider = std::make_unique<MemoryStorageProvider>();
            break;
        case Lifetime_Permanent:
            provider = std::make_unique<PersistantStorageProvider>();
            break;
        default:
            // Leaves before the insertion, so an unknown lifetime adds no entry to providers_.
            return nullptr;
    }
    // Taken before release() empties the unique_ptr. Callers must not delete the pointer, because
    // later lookups return the same one.
    IStorageProvider* const made = provider.get();
    std::int32_t key = lifetime;
    providers_.insert(key, provider.release());
    return made;
}

void Store::SetStringValue(Lifetime lifetime, const BString& key, const BString& text) {
    if (IStorageProvider* provider = GetStorageProvider(lifetime)) {
        // The provider's bool is dropped, so a caller is not told of a refused write, such as text
        // for an application key that holds an integer.
        provider->SetStringValue(key, text);
    }
}

BString Store::GetStringValue(Lifetime lifetime, const BString& key) {
    IStorageProvider* provider = GetStorageProvider(lifetime);
    return provider != nullptr ? provider->GetStringValue(key) : BString();
}

void Store::SetIntValue(Lifetime lifetime, const BString& key, std::int32_t value) {
    if (IStorageProvider* provider = GetStorageProvider(lifetime)) {
        provider->SetIntValue(key, value);
    }
}

std::int32_t Store::GetIntValue(Lifetime lifetime, const BString& key) {
    IStorageProvider* provider = GetStorageProvider(lifetime);
    return provider != nullptr ? provider->GetIntValue(key) : 0;
}

BinaryRegistryData Store::GetBinaryValue(const BString& key) {
    // Needs no null check: the switch in GetStorageProvider builds a provider for this lifetime.
    return GetStorageProvider(Lifetime_Application)->GetBinaryValue(key);
}

tarnwell::event<>* Store::GetValueChangedEvent(Lifetime lifetime, const BString& key) {
    IStorageProvider* provider = GetStorageProvider(lifetime);
    return provider != nullptr ? &provider->GetValueChangedEvent(key) : nullptr;
}

BString Store::CreateStoreName() {
    // The counter moves on after each name, so store_7 is followed by store_8.
    return BString(platform::Format(u"store_%u", storeNameCounter_++).c_str());
}

}  // namespace Parvel::Services
