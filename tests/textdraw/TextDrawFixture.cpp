/*
 * Prepares a device folder with the test fonts before each test and takes back the font resources
 * afterwards. SetUp places the system files through PlaceFont; a test then registers them with
 * Add, which records what TearDown must remove.
 */
#include "TextDrawFixture.h"

#include "kit/HostFileCopy.h"

#include "platform/Registry.h"

namespace fs = std::filesystem;

fs::path TextDrawTest::SystemFont(const std::string& relative) {
    return fs::path("/usr/share/fonts/truetype") / relative;
}

void TextDrawTest::SetUp() {
    for (const char* font :
         {"dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf", "dejavu/DejaVuSans-ExtraLight.ttf",
          "dejavu/DejaVuSerif.ttf", "dejavu/DejaVuSansMono.ttf", "droid/DroidSansFallbackFull.ttf"}) {
        ASSERT_TRUE(fs::exists(SystemFont(font))) << SystemFont(font) << " is missing: run scripts/install-deps";
        // Only the file name is kept, so dejavu/DejaVuSans.ttf becomes fonts/DejaVuSans.ttf, the
        // place the device paths in the header name.
        PlaceFont("fonts/" + fs::path(font).filename().string(), font);
    }
}

void TextDrawTest::TearDown() {
    for (const std::u16string& path : added_) platform::RemoveFontResource(path);
}

int TextDrawTest::Add(std::u16string_view devicePath) {
    const int faces = platform::AddFontResource(devicePath);
    // Only a call that added faces is recorded, so TearDown makes one removal for each successful
    // add, including repeated ones.
    if (faces > 0) added_.emplace_back(devicePath);
    return faces;
}

void TextDrawTest::PlaceFont(const std::string& relative, const std::string& systemRelative) const {
    fs::create_directories((root() / relative).parent_path());
    testkit::PlaceHostFile(SystemFont(systemRelative), root() / relative);
}

void TextDrawTest::Link(std::u16string_view face, std::u16string_view value) const {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, platform::kFontLinkKey, face, value),
              platform::ERROR_SUCCESS);
}

std::shared_ptr<const platform::Font> TextDrawTest::MakeFont(std::u16string face, platform::LONG height) {
    platform::FontRequest request;
    request.face = std::move(face);
    request.height = height;
    return MakeFont(request);
}

std::shared_ptr<const platform::Font> TextDrawTest::MakeFont(const platform::FontRequest& request) {
    return platform::CreateFont(request);
}
