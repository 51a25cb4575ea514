// The demo generator's files that the shell is strict about: a signed root package that passes the shell's own
// integrity check with the key from the hive the generator writes, and text sources stored with the byte-order
// mark the device's readers require.

#include "Movies.h"
#include "PackageFiles.h"

#include "kit/DocumentBuilder.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TempRegistry.h"

#include "Parvel/PackageIntegrity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// 64 digits for 32 bytes, the first half in lower case and the second in upper case, so one key
// exercises both.
constexpr const char* kKey = "00112233445566778899aabbccddeeffFFEEDDCCBBAA99887766554433221100";

// Stream-buffer iterators keep whitespace bytes that formatted reading would skip. A file that
// cannot be opened gives an empty vector, so the caller's comparison fails.
std::vector<std::uint8_t> ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackageFilesTest : public TempDeviceRoot {
protected:
    testkit::TempRegistry registry;
};

TEST_F(PackageFilesTest, TheSignedRootPassesTheShellsCheckWithTheKeyOfTheWrittenHive) {
    const std::optional<demo::PackageKey> key = demo::ParsePackageKey(kKey);
    ASSERT_TRUE(key.has_value());
    MakeHostFolder("Movies");
    std::vector<std::uint8_t> root = demo::RootMovie();
    // Taken before the trailer is added, because AppendIntegrityTrailer grows the same vector in
    // place.
    const std::size_t movieSize = root.size();
    demo::AppendIntegrityTrailer(root, *key);
    ASSERT_EQ(root.size(), movieSize + 64);
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Movies\\root.ondrel", root));

    registry.writeHiveFile(platform::HKEY_LOCAL_MACHINE, demo::MachineHive(*key));
    ASSERT_TRUE(registry.restart());
    // ReadPackageKey takes no argument, so a match here shows that the key survived being written
    // as hive text and loaded by the restart.
    ASSERT_EQ(Parvel::ReadPackageKey(), key) << demo::MachineHive(*key);
    EXPECT_TRUE(Parvel::CheckPackageIntegrity(Bstrlib::BString(u"\\Movies\\root.ondrel"), *key));

    // Flipping the lowest bit of the last byte turns 00 into 01, so a check that ignored the end
    // of the key would wrongly pass.
    demo::PackageKey other = *key;
    other[31] ^= 1;
    EXPECT_FALSE(Parvel::CheckPackageIntegrity(Bstrlib::BString(u"\\Movies\\root.ondrel"), other));
}

TEST(PackageKeyTest, IsSixtyFourHexadecimalDigits) {
    const std::string good(kKey);
    EXPECT_EQ((*demo::ParsePackageKey(good))[10], 0xAA) << "either case";
    // In order: 63 digits, 65 digits, a non-digit at the right length, nothing, and a space inside
    // 64 characters, which a number parser that skips leading blanks would accept.
    for (const std::string& bad : {good.substr(1), good + "0", "g" + good.substr(1), std::string(),
                                   good.substr(0, 62) + " 0"}) {
        EXPECT_FALSE(demo::ParsePackageKey(bad).has_value()) << bad;
    }
}

TEST_F(PackageFilesTest, TextSourcesAreStoredAsUtf16WithAByteOrderMark) {
    const fs::path sources = root() / "sources";
    fs::create_directories(sources / "Movies" / "locales");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // CopyTextTree reads it.
    std::ofstream(sources / "Movies" / "locales" / "title.xml") << "<a>\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2</a>";
    ASSERT_TRUE(demo::CopyTextTree(sources, root() / "device"));

    // FF FE is the little-endian byte-order mark. The four Cyrillic letters take two UTF-8 bytes
    // each in the source, such as D0 93 for U+0413.
    std::vector<std::uint8_t> expected{0xFF, 0xFE};
    const std::vector<std::uint8_t> text = testkit::Utf16Bytes(u"<a>\u0413\u043B\u0430\u0432</a>", false);
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(ReadHostFile(root() / "device" / "Movies" / "locales" / "title.xml"), expected);
}

TEST_F(PackageFilesTest, ASourceThatIsNotUtf8IsRefused) {
    const fs::path sources = root() / "sources";
    fs::create_directories(sources);
    // In UTF-8, E9 opens a three-byte sequence, but the next byte is the plain character <, so
    // decoding must fail.
    std::ofstream(sources / "latin1.xml") << "<a>caf\xE9</a>";
    EXPECT_FALSE(demo::CopyTextTree(sources, root() / "device"));
}

}  // namespace
