#pragma once
// A device root in a temporary folder whose \fonts folder links to the system's font files, fresh registry
// hives (for font links), and the fonts a test adds, taken back after it.

#include "kit/TempDeviceRoot.h"
#include "kit/TempRegistry.h"

#include "platform/Font.h"
#include "platform/TextDraw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

inline constexpr char16_t kSans[] = u"\\fonts\\DejaVuSans.ttf";
inline constexpr char16_t kSansBold[] = u"\\fonts\\DejaVuSans-Bold.ttf";
inline constexpr char16_t kSansLight[] = u"\\fonts\\DejaVuSans-ExtraLight.ttf";
inline constexpr char16_t kSerif[] = u"\\fonts\\DejaVuSerif.ttf";
inline constexpr char16_t kMono[] = u"\\fonts\\DejaVuSansMono.ttf";
inline constexpr char16_t kFallback[] = u"\\fonts\\DroidSansFallbackFull.ttf";

class TextDrawTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& root() const { return device_.path(); }
    // The host file of a font of the system's font folder, as the Debian packages install it.
    static std::filesystem::path SystemFont(const std::string& relative);

    // AddFontResource, taken back after the test.
    int Add(std::u16string_view devicePath);
    // Links a system font file under a host path relative to the device root.
    void PlaceFont(const std::string& relative, const std::string& systemRelative) const;
    // Writes the face's link value (REG_SZ).
    void Link(std::u16string_view face, std::u16string_view value) const;

    static std::shared_ptr<const platform::Font> MakeFont(std::u16string face, platform::LONG height = -20);
    static std::shared_ptr<const platform::Font> MakeFont(const platform::FontRequest& request);

private:
    testkit::TempRegistry registry_;
    testkit::ScopedDeviceRoot device_;
    std::vector<std::u16string> added_;
};
