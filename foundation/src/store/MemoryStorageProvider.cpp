/*
 * Keeps values of three kinds in one map and change events in another, both looked up by key. The
 * typed setters and getters are thin fronts: writes go through Put, which checks the kind, stores
 * and then fires the event, while reads go through Find, which never adds a key. A key can
 * therefore have an event without a value, or a value without an event.
 */
#include "MemoryStorageProvider.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <utility>

namespace Parvel::Services {

using Bstrlib::BString;

template <class T>
bool MemoryStorageProvider::Put(const BString& key, T value) {
    const auto existing = values_.find(key);
    // The first write fixes the key's kind, and no method here removes a key: after an integer, a
    // text write is refused from then on.
    if (existing == values_.end()) {
        values_.emplace(key, std::move(value));
    } else if (std::holds_alternative<T>(existing->second)) {
        existing->second = std::move(value);
    } else {
        return false;
    }
    // Looked up after the store, so a handler that reads the key gets the new value. Writing an
    // equal value fires too.
    const auto event = events_.find(key);
    if (event != events_.end()) {
        event->second.Invoke();
    }
    return true;
}

template <class T>
T MemoryStorageProvider::Find(const BString& key) const {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        if (const T* value = std::get_if<T>(&found->second)) {
            return *value;
        }
    }
    // A missing key and a key of another kind look alike to the caller: for an integer both give
    // 0.
    return T();
}

bool MemoryStorageProvider::SetStringValue(const BString& key, const BString& text) {
    return Put(key, text);
}

BString MemoryStorageProvider::GetStringValue(const BString& key) { return Find<BString>(key); }

bool MemoryStorageProvider::SetIntValue(const BString& key, std::int32_t value) {
    platform::OutputDebugString(platform::Format(u"MemoryStorageProvider::SetIntValue: %ls %i\n", key, value));
    return Put(key, value);
}

std::int32_t MemoryStorageProvider::GetIntValue(const BString& key) {
    platform::OutputDebugString(platform::Format(u"MemoryStorageProvider::GetIntValue: %ls\n", key));
    return Find<std::int32_t>(key);
}

bool MemoryStorageProvider::SetBinaryValue(const BString& key, const BinaryRegistryData& bytes) {
    return Put(key, bytes);
}

BinaryRegistryData MemoryStorageProvider::GetBinaryValue(const BString& key) { return Find<BinaryRegistryData>(key); }

tarnwell::event<>& MemoryStorageProvider::GetValueChangedEvent(const BString& key) {
    // Map nodes stay put when other keys are added, so the reference holds for as long as the
    // provider lives.
    return events_.try_emplace(key).first->second;
}

}  // namespace Parvel::Services
