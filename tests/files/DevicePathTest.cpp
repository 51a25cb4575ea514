/*
 * Pins how device paths are put into canonical form and then mapped to host paths under a
 * temporary device root. The first two tests are plain tables that need no files. The fixture
 * tests first build a small host tree, because the mapping matches names against what is on disk.
 * The redirection callback and the device root are set through free functions, so they are shared
 * state that a test changes around its HostPath calls.
 */
#include "kit/TempDeviceRoot.h"

#include "platform/DevicePath.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::FileError;

// Components are resolved from left to right: in "\a/b\../c/." a and b are taken, ".." drops b, c
// is taken and "." adds nothing, which gives "\a\c". Either slash separates, repeated and trailing
// ones vanish, and an empty outcome is the root "\".
TEST(DevicePath, CanonicalForm) {
    const struct {
        std::u16string path;
        std::u16string canonical;
    } cases[] = {
        {u"\\Windows\\foo.txt", u"\\Windows\\foo.txt"},
        {u"/Windows/foo.txt", u"\\Windows\\foo.txt"},
        {u"Windows\\foo.txt", u"\\Windows\\foo.txt"},  // no current folder: relative to the root
        {u"\\\\a\\\\b\\", u"\\a\\b"},
        {u"\\a\\.\\b\\..\\c", u"\\a\\c"},
        {u"\\a/b\\../c/.", u"\\a\\c"},
        {u"a\\..", u"\\"},
        {u"\\", u"\\"},
        {u"/", u"\\"},
        {u".", u"\\"},
        {u"\\Caf\u00E9\\\u65E5\u672C.txt", u"\\Caf\u00E9\\\u65E5\u672C.txt"},
        {u"\\a\\...", u"\\a\\..."},  // only "." and ".." are special
    };
    for (const auto& c : cases) {
        const auto canonical = platform::CanonicalDevicePath(c.path);
        ASSERT_TRUE(canonical.ok()) << platform::Utf16ToUtf8(c.path);
        EXPECT_EQ(*canonical, c.canonical) << platform::Utf16ToUtf8(c.path);
    }
}

// What matters is the depth at each step, not where the path ends: "\a\..\..\a\b" goes 1, 0, -1
// and is refused there, although its last two components would lie inside again.
TEST(DevicePath, RefusedPaths) {
    const struct {
        // The row with an embedded null gives its length of 4, since a plain literal would stop at
        // the null and become the valid path "\a".
        std::u16string path;
        FileError error;
    } cases[] = {
        {u"", FileError::PathNotFound},
        {u"..", FileError::AccessDenied},
        {u"\\..\\etc\\passwd", FileError::AccessDenied},
        {u"\\Windows\\..\\..\\x", FileError::AccessDenied},
        {u"a/b/../../../x", FileError::AccessDenied},
        {u"\\a\\..\\..\\a\\b", FileError::AccessDenied},  // climbing out and back in is still out
        {u"C:\\Windows", FileError::InvalidName},
        {u"\\Windows\\*.txt", FileError::InvalidName},
        {u"\\a?b", FileError::InvalidName},
        {u"\\a|b", FileError::InvalidName},
        {u"\\a<b>", FileError::InvalidName},
        {u"\\\"quoted\"", FileError::InvalidName},
        {std::u16string(u"\\a\0b", 4), FileError::InvalidName},
        {u"\\a\tb", FileError::InvalidName},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::CanonicalDevicePath(c.path).error(), c.error) << platform::Utf16ToUtf8(c.path);
        // HostPath has to pass the same error on, so a refused path never turns into a host path.
        EXPECT_EQ(platform::HostPath(c.path).error(), c.error) << platform::Utf16ToUtf8(c.path);
    }
}

class DevicePathMapping : public TempDeviceRoot {};

// Data and data exist side by side, so this needs a host file system that tells case apart.
// "\DATA" matches neither exactly and takes Data, because 'D' sorts before 'd' in bytes.
TEST_F(DevicePathMapping, ComponentsMatchWithoutCase) {
    MakeHostFile("Windows/Foo.txt");
    MakeHostFile("Windows/Fonts/Sans.ttf");
    MakeHostFile("Data/a.txt");
    MakeHostFile("data/b.txt");
    // The host name is UTF-8, where C3 A9 is the small é. The table asks for it with the capital
    // É, so folding case must reach beyond ASCII.
    MakeHostFile("Caf\xC3\xA9/x.txt");

    const struct {
        std::u16string path;
        const char* host;
    } cases[] = {
        {u"\\Windows\\Foo.txt", "Windows/Foo.txt"},
        {u"\\WINDOWS\\foo.TXT", "Windows/Foo.txt"},
        {u"windows/fonts/SANS.TTF", "Windows/Fonts/Sans.ttf"},
        {u"\\windows\\.\\Fonts\\..\\foo.txt", "Windows/Foo.txt"},
        {u"\\data", "data"},                      // an exact match wins
        {u"\\Data", "Data"},
        {u"\\DATA", "Data"},                      // else the first caseless one in byte order
        {u"\\CAF\u00C9\\X.TXT", "Caf\xC3\xA9/x.txt"},
        {u"\\Windows\\New\\Sub\\File.Dat", "Windows/New/Sub/File.Dat"},  // missing components keep their case
        {u"\\windows\\NEW.txt", "Windows/NEW.txt"},
        {u"\\Windows\\Foo.txt\\inside", "Windows/Foo.txt/inside"},
        {u"\\windows\\FOO.txt\\Inside\\x", "Windows/Foo.txt/Inside/x"},  // a file on the way is no folder
    };
    for (const auto& c : cases) {
        const auto host = platform::HostPath(c.path);
        ASSERT_TRUE(host.ok()) << platform::Utf16ToUtf8(c.path);
        EXPECT_EQ(*host, root() / c.host) << platform::Utf16ToUtf8(c.path);
    }
    // Kept out of the table because root() / "" would end in a separator and compare unequal to
    // root().
    EXPECT_EQ(*platform::HostPath(u"\\"), root());
}

TEST_F(DevicePathMapping, RedirectionIsTriedBeforeTheGivenPath) {
    MakeHostFile("windows/movie.bin", "given");
    MakeHostFile("windows/0000beef_data", "hashed");
    MakeHostFile("windows/other.bin");
    // The callback compares exactly and sees the case the caller wrote, so "\Windows\movie.bin"
    // gets no alternative. The alternative it names is itself matched without case: 0000BEEF_data
    // finds 0000beef_data.
    platform::SetPathRedirection([](std::u16string_view path) -> std::optional<std::u16string> {
        if (path == u"\\Windows\\Movie.bin" || path == u"\\Windows\\Other.bin") return u"\\Windows\\0000BEEF_data";
        if (path == u"\\Windows\\Gone.bin") return u"\\Windows\\ffff0000_data";
        return std::nullopt;
    });

    const struct {
        std::u16string path;
        const char* host;
    } cases[] = {
        {u"\\Windows\\Movie.bin", "windows/0000beef_data"},
        {u"\\Windows\\Gone.bin", "windows/Gone.bin"},  // the alternative is missing: the given path
        {u"\\Windows\\movie.bin", "windows/movie.bin"},  // no alternative named
    };
    for (const auto& c : cases) {
        EXPECT_EQ(*platform::HostPath(c.path), root() / c.host) << platform::Utf16ToUtf8(c.path);
    }

    // An empty function takes the redirection away, and the same path now reaches the given file
    // through the caseless match.
    platform::SetPathRedirection({});
    EXPECT_EQ(*platform::HostPath(u"\\Windows\\Movie.bin"), root() / "windows/movie.bin");
}

TEST_F(DevicePathMapping, RootIsAbsoluteAndDefaultsBesideTheExecutable) {
    EXPECT_EQ(platform::GetDeviceRoot(), root());
    // Appending "" leaves a trailing separator, which the stored root must not keep. The folder is
    // not created here, so setting a root does not depend on its existence.
    platform::SetDeviceRoot(root() / "sub" / "");
    EXPECT_EQ(platform::GetDeviceRoot(), root() / "sub");

    // An empty path brings back the default. On Linux /proc/self/exe links to the running program,
    // which gives the expected folder without a fixed path.
    platform::SetDeviceRoot({});
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(platform::GetDeviceRoot(), executable.parent_path() / "device");
}

}  // namespace
