#pragma once
// What the shell's tests share: a fresh device root and registry, a fake clock, configuration files written
// as the shell reads them (UTF-16 with a byte-order mark, from UTF-8 templates) and a live application.
// The test executable lies outside the device root, so its device path is "\<name>" and names made absolute
// against it land at the root without a leading backslash ("parvel.xml" is read as "\parvel.xml").
// Header-only: the kit library itself does not link the shell.

#include "kit/DocumentBuilder.h"
#include "kit/FakeClock.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TempRegistry.h"

#include "Log/ILogSink.h"
#include "Parvel/Application.h"
#include "platform/ShellLibrary.h"
#include "platform/Text.h"
#include "platform/WindowSharing.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// Writes UTF-8 text as a UTF-16LE file with the byte-order mark FF FE.
inline void WriteUtf16File(std::u16string_view devicePath, std::string_view utf8) {
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const std::vector<std::uint8_t> text = Utf16Bytes(platform::Utf8ToUtf16(utf8), false);
    bytes.insert(bytes.end(), text.begin(), text.end());
    ASSERT_TRUE(WriteDeviceFile(devicePath, bytes));
}

inline void WriteConfiguration(std::string_view utf8) { WriteUtf16File(u"\\parvel.xml", utf8); }

// Every log line that reaches it, as "<level> <channel> - <text>" in UTF-8.
class RecordingLogSink final : public Log::ILogSink {
public:
    void Write(boost::posix_time::ptime, Log::Level level, Bstrlib::BString channel, Bstrlib::BString text) override {
        lines.push_back(std::to_string(level) + " " + platform::Utf16ToUtf8(Bstrlib::View(channel)) + " - " +
                        platform::Utf16ToUtf8(Bstrlib::View(text)));
    }
    std::vector<std::string> lines;
};

class ShellFixture : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        platform::shell_library_simulation::SetForegroundAnswer(0);
        log.lines.clear();
        application.emplace(hooks);
        application->GetLog(Bstrlib::BString(u"test"))->AddSink(&log);
    }

    void TearDown() override {
        if (application.has_value()) application->GetLog(Bstrlib::BString(u"test"))->RemoveSink(&log);
        application.reset();
        // A start of the shell shares its window: its threads end with the test, as they do with the shell.
        platform::EndWindowSharing();
        TempDeviceRoot::TearDown();
    }

    // The launch's failure message; empty when it succeeded.
    std::string LaunchFailure() {
        try {
            if (!application->Launch()) return "the shell's ending was decided";
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return {};
    }

    bool Logged(const std::string& line) const {
        for (const std::string& entry : log.lines) {
            if (entry == line) return true;
        }
        return false;
    }

    FakeClock clock;
    TempRegistry registry;
    Parvel::ApplicationHooks hooks;
    RecordingLogSink log;
    std::optional<Parvel::Application> application;
};

}  // namespace testkit
