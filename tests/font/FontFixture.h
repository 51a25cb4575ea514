#pragma once
// A device root shared by the whole suite, since the engine adds each font file once per process and keeps
// it: every test places its files under names of its own. The registry starts empty for each test.

#include "kit/FontFileBuilder.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TempRegistry.h"

#include "Bstrlib/BString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class FontFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The host file of a font installed by the system's font packages.
    static std::filesystem::path SystemFont(const std::string& relative);
    static const std::filesystem::path& root() { return device_->path(); }

    // A new device path "\fonts\<unique>.ttf" whose file links to a system font.
    std::u16string PlaceSystemFont(const std::string& systemRelative) const;
    // A new device path for a file written by `write` (given the host path).
    template <class Write>
    std::u16string PlaceWritten(Write write) const {
        const std::string name = UniqueName();
        write(root() / "fonts" / name);
        return u"\\fonts\\" + std::u16string(name.begin(), name.end());
    }
    // Places a system font at a device path (folders made as needed), replacing what is there.
    void PlaceSystemFontAt(const std::string& hostRelative, const std::string& systemRelative) const;
    // Deletes the host file of a device path of the fonts folder.
    void Delete(const std::u16string& devicePath) const;

    // A value under the font link key, with its type; none when missing.
    struct LinkValue {
        std::uint32_t type;
        std::vector<std::uint8_t> bytes;
    };
    static std::optional<LinkValue> ReadLinkValue(const std::u16string& name);
    static void WriteLinkValue(const std::u16string& name, const std::u16string& text);

private:
    static std::string UniqueName();

    static std::optional<testkit::ScopedDeviceRoot> device_;
    testkit::TempRegistry registry_;
};

inline const char kSans[] = "dejavu/DejaVuSans.ttf";
inline const char kSerif[] = "dejavu/DejaVuSerif.ttf";
inline const char kFallback[] = "droid/DroidSansFallbackFull.ttf";

// The units of a BString, for readable comparisons.
inline std::u16string Text(const Bstrlib::BString& text) {
    return std::u16string(text.data(), static_cast<std::size_t>(text.length()));
}
