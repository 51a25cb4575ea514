#pragma once
// What the camera album's tests share: a fresh device root, registry and private runtime folder (where the
// named mutex lives), a fake clock, the album log captured, and helpers that write media lists and pictures.

#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"
#include "kit/ScopedDeviceRoot.h"
#include "kit/TempRegistry.h"

#include "platform/Text.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace albumtest {

inline const std::string kListFile = "Application Data/Orvo/Orvo ALBUM/PT_MediaList.db";

// The bytes of UTF-8 text as UTF-16LE units, without a byte-order mark: media lists are written from readable
// lines, and escapes like u"\uFEFF" and "\r" put marks and CRs where a case wants them.
inline std::string Utf16le(std::string_view utf8) {
    std::string bytes;
    for (const char16_t unit : platform::Utf8ToUtf16(utf8)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class AlbumFixture : public testing::Test {
protected:
    AlbumFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "album-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) runtime_ = pattern;
        ::setenv("PARVEL_RUNTIME_DIR", (runtime_ / "run").c_str(), 1);
    }
    ~AlbumFixture() override {
        ::unsetenv("PARVEL_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }

    const std::filesystem::path& root() const { return root_.path(); }
    void WriteHostFile(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = root() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void WriteHostFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        WriteHostFile(relative, std::string(bytes.begin(), bytes.end()));
    }
    // The media list: a byte-order mark, then the UTF-8 text as UTF-16LE.
    void WriteList(std::string_view utf8) const { WriteHostFile(kListFile, "\xFF\xFE" + Utf16le(utf8)); }
    void WriteListBytes(const std::string& bytes) const { WriteHostFile(kListFile, bytes); }
    // A file under "\Pictures" with a little content; its device path.
    std::string MakeFile(const std::string& name, const std::string& content = "x") const {
        WriteHostFile("Pictures/" + name, content);
        return "\\Pictures\\" + name;
    }
    std::string Log() const { return log_.utf8(); }
    void ClearLog() { log_.clear(); }

    testkit::FakeClock clock;

private:
    std::filesystem::path runtime_;
    testkit::ScopedDeviceRoot root_;
    testkit::TempRegistry registry_;
    testkit::DebugOutputCapture log_;
};

// A picture made with the image library: `width` x `height` of `colour` with a block of `mark` in the
// top-left corner (an eighth of each side), saved as a JPEG of quality 100 (or another format).
std::vector<std::uint8_t> MakePicture(int width, int height, FREE_IMAGE_FORMAT format = FIF_JPEG,
                                      RGBQUAD colour = {255, 0, 0, 0}, RGBQUAD mark = {0, 0, 255, 0});
// The JPEG with an APP1 EXIF segment carrying the orientation spliced in after its start marker; big-endian
// TIFF data when asked.
std::vector<std::uint8_t> WithOrientation(std::vector<std::uint8_t> jpeg, int orientation, bool bigEndian = false);

}  // namespace albumtest
