/*
 * Provides font tests with a device root that lives as long as the suite, font files under fresh
 * names, and access to the registry values that link fonts. SetUpTestSuite creates the root and
 * its fonts folder, SetUp selects that root before each test, and TearDownTestSuite drops it. The
 * placing functions turn host files into device paths, which tests then hand to the code they
 * check.
 */
#include "FontFixture.h"

#include "kit/HostFileCopy.h"

#include "platform/DevicePath.h"
#include "platform/Font.h"
#include "platform/Registry.h"

#include <atomic>

namespace fs = std::filesystem;

// Empty outside the suite's run. root() dereferences it without a check, so it may be used only
// between SetUpTestSuite and TearDownTestSuite.
std::optional<testkit::ScopedDeviceRoot> FontFixture::device_;

void FontFixture::SetUpTestSuite() {
    device_.emplace();
    fs::create_directories(root() / "fonts");
}

void FontFixture::TearDownTestSuite() {
    device_.reset();
}

void FontFixture::SetUp() {
    platform::SetDeviceRoot(root());
    for (const char* font : {kSans, kSerif, kFallback}) {
        // A fatal failure in SetUp keeps the test body from running, so a missing package is
        // reported once and clearly.
        ASSERT_TRUE(fs::exists(SystemFont(font))) << SystemFont(font) << " is missing: run scripts/install-deps";
    }
}

fs::path FontFixture::SystemFont(const std::string& relative) {
    return fs::path("/usr/share/fonts/truetype") / relative;
}

// The counter lasts for the whole process, so two calls in one test still differ, as in
// "ClearDropsTheFont-0.ttf" and "ClearDropsTheFont-1.ttf". Needs a running test: outside one,
// current_test_info() is null.
std::string FontFixture::UniqueName() {
    static std::atomic<int> next{0};
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->name()) + "-" + std::to_string(next++) + ".ttf";
}

std::u16string FontFixture::PlaceSystemFont(const std::string& systemRelative) const {
    return PlaceWritten([&](const fs::path& host) { testkit::PlaceHostFile(SystemFont(systemRelative), host); });
}

void FontFixture::PlaceSystemFontAt(const std::string& hostRelative, const std::string& systemRelative) const {
    const fs::path host = root() / hostRelative;
    fs::create_directories(host.parent_path());
    // Removing a link leaves its target alone, so the system's font is not touched. A file that is
    // not there is no error.
    fs::remove(host);
    testkit::PlaceHostFile(SystemFont(systemRelative), host);
}

void FontFixture::Delete(const std::u16string& devicePath) const {
    // The path must begin with "\fonts\", whose 7 units are skipped unchecked. Narrowing each unit
    // to a char works because the generated names are ASCII.
    const std::string name(devicePath.begin() + static_cast<std::ptrdiff_t>(std::u16string(u"\\fonts\\").size()),
                           devicePath.end());
    ASSERT_TRUE(fs::remove(root() / "fonts" / name)) << name;
}

std::optional<FontFixture::LinkValue> FontFixture::ReadLinkValue(const std::u16string& name) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, platform::kFontLinkKey, &key) != platform::ERROR_SUCCESS) {
        return std::nullopt;
    }
    LinkValue value{};
    platform::DWORD size = 0;
    // The first query has no buffer and only learns the size; the second one fetches the bytes.
    platform::LONG result = platform::RegQueryValueEx(key, name.c_str(), &value.type, nullptr, &size);
    if (result == platform::ERROR_SUCCESS) {
        value.bytes.resize(size);
        result = platform::RegQueryValueEx(key, name.c_str(), &value.type, value.bytes.data(), &size);
    }
    // Closed before the result is looked at, so a missing value does not leak the key.
    platform::RegCloseKey(key);
    if (result != platform::ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

void FontFixture::WriteLinkValue(const std::u16string& name, const std::u16string& text) {
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, platform::kFontLinkKey, name, text),
              platform::ERROR_SUCCESS);
}
