#pragma once
// Application-lifetime values, in memory. A key holds one kind of value at a time: a write of another kind is
// refused and leaves the old value. A successful write fires the key's event at once, when someone asked for it.

#include "Store/Store.h"

#include <map>
#include <variant>

namespace Parvel::Services {

class MemoryStorageProvider final : public IStorageProvider {
public:
    bool SetStringValue(const Bstrlib::BString& key, const Bstrlib::BString& text) override;
    Bstrlib::BString GetStringValue(const Bstrlib::BString& key) override;
    bool SetIntValue(const Bstrlib::BString& key, std::int32_t value) override;
    std::int32_t GetIntValue(const Bstrlib::BString& key) override;
    bool SetBinaryValue(const Bstrlib::BString& key, const BinaryRegistryData& bytes) override;
    BinaryRegistryData GetBinaryValue(const Bstrlib::BString& key) override;
    tarnwell::event<>& GetValueChangedEvent(const Bstrlib::BString& key) override;

private:
    using Value = std::variant<Bstrlib::BString, std::int32_t, BinaryRegistryData>;

    // Stores the value unless the key holds another kind; fires the key's event after a store.
    template <class T>
    bool Put(const Bstrlib::BString& key, T value);
    // The value of kind T under the key, or T's empty value.
    template <class T>
    T Find(const Bstrlib::BString& key) const;

    std::map<Bstrlib::BString, tarnwell::event<>> events_;
    std::map<Bstrlib::BString, Value> values_;
};

}  // namespace Parvel::Services
