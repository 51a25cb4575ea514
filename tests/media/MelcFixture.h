#pragma once
// Fresh registry hives with the audio program's information key, a captured debug output, and helpers that
// play the program's part: its window, its published values, and reading what was sent to it.

#include "audio/CommandMailbox.h"
#include "audio/Melc.h"
#include "kit/DebugOutputCapture.h"
#include "kit/TempRegistry.h"

#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace media_test {

using namespace Parvel::Services::Media;

// A window of the audio program's class, owned by the calling thread while it lives.
class EngineWindow {
public:
    EngineWindow() {
        platform::WNDCLASS windowClass{};
        windowClass.lpfnWndProc = platform::DefWindowProc;
        windowClass.lpszClassName = kAudioEngineWindowClass;
        platform::RegisterClass(&windowClass);
        window_ = platform::CreateWindow(kAudioEngineWindowClass, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                         nullptr);
    }
    ~EngineWindow() { platform::DestroyWindow(window_); }
    EngineWindow(const EngineWindow&) = delete;
    EngineWindow& operator=(const EngineWindow&) = delete;

private:
    platform::HWND window_;
};

class MelcTest : public testing::Test {
protected:
    void SetUp() override {
        platform::HKEY key = nullptr;
        ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, kInformationKey, &key, nullptr), 0);
        platform::RegCloseKey(key);
    }

    // Publishes a value as the audio program would.
    static void publish(const char16_t* name, platform::DWORD value) {
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, name, value);
    }
    static void publish(const char16_t* name, std::u16string_view text) {
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, name, text);
    }
    static void unpublish(const char16_t* name) {
        platform::SimulateRegistryDeleteValue(platform::HKEY_LOCAL_MACHINE, kInformationKey, name);
    }

    static std::optional<platform::DWORD> value(const char16_t* name) {
        platform::DWORD read = 0;
        if (platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, kInformationKey, name, &read) < 0) {
            return std::nullopt;
        }
        return read;
    }
    // The last command word, or nullopt when none was ever sent.
    static std::optional<platform::DWORD> commandWord() { return value(u"command"); }
    // The id of the last command when one was sent after `before` (a command word read earlier).
    static std::optional<std::uint16_t> sentSince(std::optional<platform::DWORD> before) {
        const auto now = commandWord();
        if (!now || now == before) return std::nullopt;
        return static_cast<std::uint16_t>(*now & 0xFFFF);
    }

    testkit::TempRegistry registry_;
    testkit::DebugOutputCapture capture_;
    Melc melc_;
};

}  // namespace media_test
