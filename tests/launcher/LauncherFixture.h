#pragma once
// A device root, registry hives and the debug output of their own for the
// launcher's readers and items.

#include "kit/DebugOutputCapture.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TempRegistry.h"
#include "platform/Registry.h"

#include <optional>
#include <string>

class LauncherFixture : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        registry_.emplace();
        output_.emplace();
    }
    void TearDown() override {
        output_.reset();
        registry_.reset();
        TempDeviceRoot::TearDown();
    }

    // A REG_SZ value under HKEY_LOCAL_MACHINE, written as another program would.
    static void WriteText(const std::u16string& key, const std::u16string& name, const std::u16string& text) {
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, key, name, std::u16string_view(text));
    }
    // A text value as stored (without a trailing zero), or none.
    static std::optional<std::u16string> ReadText(platform::HKEY root, const std::u16string& key,
                                                  const std::u16string& name) {
        platform::HKEY handle = nullptr;
        if (platform::RegOpenKeyEx(root, key.c_str(), &handle) != platform::ERROR_SUCCESS) return std::nullopt;
        char16_t buffer[1024] = {};
        platform::DWORD size = sizeof buffer;
        const auto result =
            platform::RegQueryValueEx(handle, name.c_str(), nullptr, reinterpret_cast<platform::BYTE*>(buffer), &size);
        platform::RegCloseKey(handle);
        if (result != platform::ERROR_SUCCESS) return std::nullopt;
        std::u16string text(buffer, size / 2);
        while (!text.empty() && text.back() == 0) text.pop_back();
        return text;
    }

    std::string Output() const { return output_->utf8(); }
    void ClearOutput() { output_->clear(); }

private:
    std::optional<testkit::TempRegistry> registry_;
    std::optional<testkit::DebugOutputCapture> output_;
};
