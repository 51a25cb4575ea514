#pragma once
// The settings store: named text and integer values (and, for native code, byte blocks), each under a string
// key and with a lifetime. Application values live in memory for the life of the process; permanent values
// live in the registry, one value per key under HKEY_CURRENT_USER "Software\Orvo\Parvel", and survive
// restarts. Every key has a change event without arguments; listeners read the new value themselves.
// Application values fire it synchronously on the setter's thread; permanent values fire it on the UI thread
// (through the main dispatcher) whenever the registry value changes, whoever changed it. UI thread only.

#include "Bstrlib/BString.h"
#include "Registry/BinaryRegistryData.h"
#include "tarnwell/CountedObject.h"
#include "tarnwell/event.h"

#include <boost/ptr_container/ptr_map.hpp>

#include <cstdint>

namespace Parvel::Services {

enum Lifetime : std::int32_t {
    Lifetime_Application = 0,  // in memory
    Lifetime_Permanent = 1,    // in the registry
};

// Where the values of one lifetime are kept. Getters answer the empty value (empty text, 0, no bytes) for an
// absent key; setters answer whether the value was stored.
class IStorageProvider {
public:
    virtual bool SetStringValue(const Bstrlib::BString& key, const Bstrlib::BString& text) = 0;
    virtual Bstrlib::BString GetStringValue(const Bstrlib::BString& key) = 0;
    virtual bool SetIntValue(const Bstrlib::BString& key, std::int32_t value) = 0;
    virtual std::int32_t GetIntValue(const Bstrlib::BString& key) = 0;
    virtual bool SetBinaryValue(const Bstrlib::BString& key, const BinaryRegistryData& bytes) = 0;
    virtual BinaryRegistryData GetBinaryValue(const Bstrlib::BString& key) = 0;
    // The key's change event, owned by the provider and made on first request.
    virtual tarnwell::event<>& GetValueChangedEvent(const Bstrlib::BString& key) = 0;
    virtual ~IStorageProvider() = default;
};

// Counted: the application and scripts share it.
class Store : public tarnwell::CountedObject {
public:
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The provider of a lifetime, made on first use; null for a lifetime other than the two.
    IStorageProvider* GetStorageProvider(Lifetime lifetime);

    // For a lifetime without provider the setters do nothing and the getters answer empty text, 0 or no event.
    // The provider's answer to a set is not passed on.
    void SetStringValue(Lifetime lifetime, const Bstrlib::BString& key, const Bstrlib::BString& text);
    Bstrlib::BString GetStringValue(Lifetime lifetime, const Bstrlib::BString& key);
    void SetIntValue(Lifetime lifetime, const Bstrlib::BString& key, std::int32_t value);
    std::int32_t GetIntValue(Lifetime lifetime, const Bstrlib::BString& key);
    // Always the application value.
    BinaryRegistryData GetBinaryValue(const Bstrlib::BString& key);
    // A key's first permanent event throws std::exception when no main dispatcher is registered.
    tarnwell::event<>* GetValueChangedEvent(Lifetime lifetime, const Bstrlib::BString& key);

    // "store_0", "store_1", ...: names unique within the process's store.
    Bstrlib::BString CreateStoreName();

private:
    boost::ptr_map<std::int32_t, IStorageProvider> providers_;
    std::uint32_t storeNameCounter_ = 0;
};

}  // namespace Parvel::Services
