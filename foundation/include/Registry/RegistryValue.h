#pragma once
// A watched registry value: one named value under a shared key, stored in the registry as a DWORD, a string
// or BinaryRegistryData (TStored) and seen by its users through conversion functions as TExposed.
//
// OnValueChanged fires without arguments on the UI thread after the registry reports a change of the value,
// whoever made it; handlers read the new value with GetValue. The first connection to OnValueChanged starts
// the watch, which lasts until the value is destroyed. The broker's callback only posts a request under the
// value's client id to the main dispatcher; every change posts one request, so n changes fire n times.
//
// Values are read, written and destroyed on the UI thread. A main dispatcher must be registered when a value
// is constructed (its client id comes from there).

#include "Bstrlib/BString.h"
#include "Registry/AssertReporter.h"
#include "Registry/BinaryRegistryData.h"
#include "Registry/RegistryKey.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/CallbackFunctor.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/event.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace Parvel::Services {

namespace detail {

// The typed read and write of each stored type. A failed read leaves `stored` alone.
inline bool ReadStored(RegistryKey& key, const Bstrlib::BString& name, platform::DWORD& stored) {
    return key.GetDWORDValue(name, stored);
}
inline bool ReadStored(RegistryKey& key, const Bstrlib::BString& name, Bstrlib::BString& stored) {
    return key.GetStringValue(name, stored);
}
inline bool ReadStored(RegistryKey& key, const Bstrlib::BString& name, BinaryRegistryData& stored) {
    return key.GetBinaryValue(name, stored);
}
inline bool WriteStored(RegistryKey& key, const Bstrlib::BString& name, platform::DWORD stored) {
    return key.SetDWORDValue(name, stored);
}
inline bool WriteStored(RegistryKey& key, const Bstrlib::BString& name, const Bstrlib::BString& stored) {
    return key.SetStringValue(name, stored);
}
inline bool WriteStored(RegistryKey& key, const Bstrlib::BString& name, const BinaryRegistryData& stored) {
    return key.SetBinaryValue(name, stored);
}

}  // namespace detail

// The identity conversions: the stored value as it is, and the new value written unchanged.
template <class T>
T IdentityConverter(const T& stored) {
    return stored;
}
template <class T>
T IdentityUnconverter(const T&, const T& value) {
    return value;
}

template <class TStored, class TExposed = TStored>
class RegistryValue {
public:
    // Stored value -> exposed value; always set.
    using Converter = std::function<TExposed(const TStored&)>;
    // (current stored value, new exposed value) -> new stored value; empty when the value is not written.
    using Unconverter = std::function<TStored(const TStored&, const TExposed&)>;
    // Applies a new exposed value by other means; empty when setting has no side effect.
    using Setter = std::function<void(const TExposed&)>;

    // Fires without arguments on the UI thread after a change of the value.
    tarnwell::event<> OnValueChanged;

    // A value whose default stored value is TStored's empty value (0, empty text, no bytes).
    RegistryValue(boost::shared_ptr<RegistryKey> key, Bstrlib::BString name, Converter converter,
                  Unconverter unconverter = Unconverter(), Setter setter = Setter())
        : RegistryValue(std::move(key), std::move(name), TStored(), std::move(converter), std::move(unconverter),
                        std::move(setter)) {}
    // A value seen as it is stored, written unchanged: identity converter and unconverter, no setter.
    template <class S = TStored, std::enable_if_t<std::is_same_v<S, TExposed>, int> = 0>
    RegistryValue(boost::shared_ptr<RegistryKey> key, Bstrlib::BString name, TStored defaultValue = TStored())
        : RegistryValue(std::move(key), std::move(name), std::move(defaultValue), &IdentityConverter<TStored>,
                        &IdentityUnconverter<TStored>) {}
    // A value that is not written to the registry; setting it only runs the setter.
    RegistryValue(boost::shared_ptr<RegistryKey> key, Bstrlib::BString name, Converter converter, Setter setter)
        : RegistryValue(std::move(key), std::move(name), TStored(), std::move(converter), Unconverter(),
                        std::move(setter)) {}
    // Throws std::exception when no main dispatcher is registered.
    RegistryValue(boost::shared_ptr<RegistryKey> key, Bstrlib::BString name, TStored defaultValue,
                  Converter converter, Unconverter unconverter = Unconverter(), Setter setter = Setter())
        : key_(std::move(key)),
          name_(std::move(name)),
          default_(std::move(defaultValue)),
          _converter(std::move(converter)),
          _unconverter(std::move(unconverter)),
          _setter(std::move(setter)),
          clientId_(CThreadDispatcher::GetMainDispatcher().NewClientId()) {
        OnValueChanged.SetCountCallback(tarnwell::CallbackFunctor(this, &RegistryValue::StartWatch));
    }

    // Ends the watch and drops a change request still queued, unrun.
    ~RegistryValue() {
        if (notification_ != nullptr) {
            platform::RegistryCloseNotification(notification_);
        }
        if (CThreadDispatcher* dispatcher = CThreadDispatcher::FindMainDispatcher()) {
            dispatcher->Cancel(clientId_);
        }
    }
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;

    // The stored value (the default when it cannot be read), converted.
    TExposed GetValue() const { return _converter(ReadCurrent()); }

    // Computes the new stored value from the current one, runs the setter with the value, then writes the
    // stored value; a write failure is not reported. The stored value comes first so that a value the
    // unconverter refuses (it throws) leaves the device untouched as well as the registry. Without either
    // function it reports a failed assertion and does nothing. OnValueChanged is not fired here but when the
    // registry reports the change.
    void SetValue(const TExposed& value) {
        if (!_unconverter && !_setter) {
            detail::ReportAssertFailure(u"_unconverter != NULL || _setter != NULL",
                                            u"services\\machine_status\\registryvalue", 170);
            return;
        }
        std::optional<TStored> stored;
        if (_unconverter) {
            stored = _unconverter(ReadCurrent(), value);
        }
        if (_setter) {
            _setter(value);
        }
        if (stored) {
            detail::WriteStored(*key_, name_, *stored);
        }
    }

    // Whether the value exists.
    bool GetExists() const { return key_->HasValue(name_); }

    // Registers `callback` with `context` for changes of this value; the handle goes to `slot`. Nothing when
    // `slot` already holds a handle; a failed registration leaves it null. The key need not exist.
    void RegisterNotification(platform::REGISTRYNOTIFYCALLBACK callback, platform::DWORD_PTR context,
                              platform::HREGNOTIFY& slot) const {
        if (slot == nullptr) {
            platform::HREGNOTIFY handle = nullptr;
            if (platform::RegistryNotifyCallback(key_->GetRoot(), key_->GetPath().data(), name_.data(), callback,
                                                 context, &handle) == platform::S_OK) {
                slot = handle;
            }
        }
    }

    const boost::shared_ptr<RegistryKey>& GetKey() const { return key_; }
    const Bstrlib::BString& GetName() const { return name_; }

private:
    TStored ReadCurrent() const {
        TStored stored = default_;
        detail::ReadStored(*key_, name_, stored);
        return stored;
    }

    // The connection-count callback of OnValueChanged: every connection makes sure the watch is registered.
    static void StartWatch(RegistryValue* value) {
        value->RegisterNotification(&RegistryValue::OnRegistryChanged, reinterpret_cast<platform::DWORD_PTR>(value),
                                    value->notification_);
    }

    // The broker's thread: only posts the re-read to the UI thread. Reads nothing of the value but its client
    // id, which never changes. The post holds the main dispatcher's registration throughout: a watch may outlive
    // the application, whose dispatcher goes once it is unregistered; nothing is posted after that.
    static void OnRegistryChanged(platform::HREGNOTIFY, platform::DWORD_PTR context, const platform::BYTE*,
                                  platform::UINT) {
        auto* value = reinterpret_cast<RegistryValue*>(context);
        CThreadDispatcher::PostToMainDispatcher(value->clientId_, [value] { value->RaiseValueChanged(); });
    }

    // The UI thread: a key that could not be opened before is looked for again, then the handlers run.
    void RaiseValueChanged() {
        key_->Open(true);
        OnValueChanged.Invoke();
    }

    const boost::shared_ptr<RegistryKey> key_;
    platform::HREGNOTIFY notification_ = nullptr;
    const Bstrlib::BString name_;
    const TStored default_;
    const Converter _converter;
    const Unconverter _unconverter;
    const Setter _setter;
    const CThreadDispatcher::ClientId clientId_;
};

}  // namespace Parvel::Services
