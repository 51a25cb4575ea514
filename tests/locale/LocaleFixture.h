#pragma once
// Localisation tests run against a fresh device root holding a copy of data/Movies: the movie folder
// \Movies\Home\ with string files for en-us, ru-ru and ja-jp under locales\ (UTF-16 with a byte-order mark).

#include "kit/TempDeviceRoot.h"
#include "kit/DocumentBuilder.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class LocaleFixture : public TempDeviceRoot {
protected:
    // The movie document that the data's string files belong to (the document itself is not needed).
    static constexpr const char16_t* kMoviePath = u"\\Movies\\Home\\home.ondrel";

    void SetUp() override {
        TempDeviceRoot::SetUp();
        std::filesystem::copy(std::filesystem::path(PARVEL_TEST_DATA) / "Movies", root() / "Movies",
                              std::filesystem::copy_options::recursive);
    }

    // Writes text to a device file as a string file is stored: byte-order mark FF FE, then UTF-16LE.
    static void WriteStringFile(std::u16string_view devicePath, std::u16string_view text) {
        std::vector<std::uint8_t> bytes{0xFF, 0xFE};
        const std::vector<std::uint8_t> units = testkit::Utf16Bytes(text, false);
        bytes.insert(bytes.end(), units.begin(), units.end());
        ASSERT_TRUE(testkit::WriteDeviceFile(devicePath, bytes));
    }

    // An XLIFF document whose one file's body holds the given trans-units.
    static std::u16string Xliff(std::u16string_view units) {
        return u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<xliff version=\"1.2\"><file original=\"x\" "
               u"source-language=\"en-us\" datatype=\"plaintext\"><body>" +
               std::u16string(units) + u"</body></file></xliff>";
    }
};
