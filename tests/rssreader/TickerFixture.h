#pragma once
// A phone for the ticker tests: the fake clock, fresh registry hives, the test's thread as the UI thread, a
// plugin folder of the test's own and the debug output captured; and the entry records the ticker libraries
// hand out, built byte by byte.

#include "EntryRecords.h"
#include "RSSReaderBase.h"

#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"
#include "kit/PluginFolder.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tickertest {

using namespace Orvo::Services::RSSReader;

inline std::string Utf8(const Bstrlib::BString& text) {
    return platform::Utf16ToUtf8(std::u16string_view(text.data(), static_cast<std::size_t>(text.length())));
}

// The sibling library's entry: UTF-8 fields at their offsets.
struct DroskEntryBytes {
    DroskEntryBuffer bytes{};
    DroskEntryBytes& Field(std::size_t offset, const std::string& text) {
        std::memcpy(bytes.data() + offset, text.data(), text.size());
        return *this;
    }
    DroskEntryBytes& Title(const std::string& text) { return Field(510, text); }
    DroskEntryBytes& Image(const std::string& text) { return Field(0, text); }
    DroskEntryBytes& Summary(const std::string& text) { return Field(765, text); }
    DroskEntryBytes& Launch(const std::string& text) { return Field(kDroskLaunchTextOffset, text); }
    DroskEntryBytes& Red(std::uint32_t flag) {
        std::memcpy(bytes.data() + 1792, &flag, 4);
        return *this;
    }
};

// The outside library's entry: UTF-16 fields of 255 units and the id.
struct MorvekEntryBytes {
    MorvekEntryBuffer bytes{};
    MorvekEntryBytes& Field(std::size_t offset, const std::u16string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            bytes[offset + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
            bytes[offset + 2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
        }
        return *this;
    }
    MorvekEntryBytes& Id(std::uint32_t id) {
        std::memcpy(bytes.data() + 2040, &id, 4);
        return *this;
    }
};

class TickerFixture : public ::testing::Test {
protected:
    template <std::size_t N>
    static void HandOut(const char16_t* library, const std::array<std::uint8_t, N>& bytes) {
        testkit::PluginExport<void (*)(const unsigned char*, std::size_t)>(library, "TestTicker_SetEntry")(bytes.data(),
                                                                                                        N);
    }
    void AdvanceMilliseconds(int milliseconds) {
        clock_.AdvanceMilliseconds(static_cast<platform::DWORD>(milliseconds));
        ui_.Pump();
    }

    testkit::FakeClock clock_;
    testkit::TempRegistry registry_;
    uithread::UiThread ui_;
    testkit::PluginFolder plugins_;
    testkit::DebugOutputCapture output_;
};

// Counts the entries a reader passes on and keeps the last.
struct EntryListener {
    int count = 0;
    SharedRSSInfo last;
    void OnEntry(SharedRSSInfo info) {
        ++count;
        last = std::move(info);
    }
};

}  // namespace tickertest
