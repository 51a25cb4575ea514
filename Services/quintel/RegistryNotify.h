#pragma once
// One watched registry value whose changes call a function on the notification broker's thread. A watch that
// the broker refuses is tried twice more, 200 ms apart on the clock in force, and then stays off.

#include "platform/RegistryNotify.h"

#include <functional>
#include <string>

namespace Parvel::Operator::Vexo::Quintel {

class RegistryNotify {
public:
    RegistryNotify(platform::HKEY root, std::u16string keyPath, std::u16string valueName,
                   std::function<void()> callback);
    // Ends the watch; a callback that is running finishes first.
    ~RegistryNotify();
    RegistryNotify(const RegistryNotify&) = delete;
    RegistryNotify& operator=(const RegistryNotify&) = delete;

    // Registers the watch: S_OK when started (or already started), E_INVALIDARG without root, path or value
    // name, else the broker's result of the last try.
    platform::HRESULT Start();
    bool started() const { return notification_ != nullptr; }

private:
    static void OnChange(platform::HREGNOTIFY, platform::DWORD_PTR self, const platform::BYTE*, platform::UINT);

    platform::HREGNOTIFY notification_ = nullptr;
    const platform::HKEY root_;
    const std::u16string keyPath_;
    const std::u16string valueName_;
    const std::function<void()> callback_;
};

}  // namespace Parvel::Operator::Vexo::Quintel
