/*
 * Registers one registry value with the notification broker and forwards its changes to a stored
 * function. Start hands the broker this object's address, OnChange turns that address back into
 * the object, and the destructor ends the registration. The object must therefore stay in place
 * while the watch is on.
 */
#include "RegistryNotify.h"

#include "DebugPrintf.h"

#include "platform/Clock.h"

namespace Parvel::Operator::Vexo::Quintel {

namespace {

constexpr int kRetries = 2;
constexpr platform::DWORD kRetryPauseMilliseconds = 200;

}  // namespace

RegistryNotify::RegistryNotify(platform::HKEY root, std::u16string keyPath, std::u16string valueName,
                               std::function<void()> callback)
    : root_(root), keyPath_(std::move(keyPath)), valueName_(std::move(valueName)), callback_(std::move(callback)) {}

RegistryNotify::~RegistryNotify() {
    // The broker waits for a callback in progress before it lets the watch go.
    if (notification_ != nullptr) platform::RegistryCloseNotification(notification_);
}

platform::HRESULT RegistryNotify::Start() {
    if (root_ == nullptr || keyPath_.empty() || valueName_.empty()) return platform::E_INVALIDARG;
    // A second registration would overwrite the first handle, which the destructor could then no
    // longer close.
    if (notification_ != nullptr) return platform::S_OK;
    auto attempt = [this] {
        return platform::RegistryNotifyCallback(root_, keyPath_.c_str(), valueName_.c_str(), &OnChange,
                                                reinterpret_cast<platform::DWORD_PTR>(this), &notification_);
    };
    platform::HRESULT result = attempt();
    if (result == platform::S_OK) return result;
    Services::DebugPrintf(u"OrvoQuintel RegistryNotify::Start() error %s %s do retry", keyPath_.c_str(),
                          valueName_.c_str());
    // With the try above this makes at most three attempts. The pauses block the calling thread,
    // for up to 400 ms when all of them fail.
    for (int retry = 0; retry < kRetries && result != platform::S_OK; ++retry) {
        platform::Sleep(kRetryPauseMilliseconds);
        result = attempt();
    }
    if (result != platform::S_OK) {
        // Keeps started() false and leaves the destructor nothing to close.
        notification_ = nullptr;
        Services::DebugPrintf(u"OrvoQuintel RegistryNotify::Start() error %s %s do retry failed", keyPath_.c_str(),
                              valueName_.c_str());
    }
    return result;
}

void RegistryNotify::OnChange(platform::HREGNOTIFY, platform::DWORD_PTR self, const platform::BYTE*,
                              platform::UINT) {
    const auto* watch = reinterpret_cast<const RegistryNotify*>(self);
    // Calling an empty std::function would throw, so a watch made without a callback ignores its
    // changes.
    if (watch->callback_) watch->callback_();
}

}  // namespace Parvel::Operator::Vexo::Quintel
