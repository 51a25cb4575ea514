// Settings from the environment.

#include "TempRuntime.h"

#include "platform/DevicePath.h"
#include "platform/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace devicestest {
namespace {

using namespace platform;

class Settings : public TempRuntime {};

TEST_F(Settings, TheDeviceRootComesFromTheEnvironmentUnlessSet) {
    ::setenv("PARVEL_DEVICE_ROOT", base().c_str(), 1);
    SetDeviceRoot({});
    EXPECT_EQ(GetDeviceRoot(), base());
    SetDeviceRoot(base() / "explicit");
    EXPECT_EQ(GetDeviceRoot(), base() / "explicit");
    ::unsetenv("PARVEL_DEVICE_ROOT");
    SetDeviceRoot({});
    EXPECT_NE(GetDeviceRoot(), base());
}

TEST_F(Settings, OptionalSettingsAreAbsentWhenEmpty) {
    ::setenv("PARVEL_FRAME_TAP", "", 1);
    EXPECT_EQ(settings::FrameTapFolder(), std::nullopt);
    ::setenv("PARVEL_FRAME_TAP", "/x", 1);
    EXPECT_EQ(settings::FrameTapFolder(), std::filesystem::path("/x"));
    ::unsetenv("PARVEL_FRAME_TAP");
    ::setenv("PARVEL_FRAME_TAP_EACH", "yes", 1);
    EXPECT_FALSE(settings::FrameTapEveryFrame()) << "only \"1\" asks for every frame";
    ::setenv("PARVEL_FRAME_TAP_EACH", "1", 1);
    EXPECT_TRUE(settings::FrameTapEveryFrame());
    ::unsetenv("PARVEL_FRAME_TAP_EACH");
}

// The runtime folder follows the rules for a user's runtime directory: a real folder of this user with mode 0700.
// A folder made by the check gets that mode whatever the umask; one found existing is refused, never changed.
TEST_F(Settings, TheRuntimeFolderIsMadePrivateOrRefusedWithItsReason) {
    namespace fs = std::filesystem;
    const auto folderWithMode = [](fs::perms mode) {
        return [mode](const fs::path& folder) {
            fs::create_directory(folder);
            fs::permissions(folder, mode);
        };
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        std::string verdict;  // what follows "the runtime folder <path> cannot be "; empty: usable
        unsigned modeAfter;   // the folder's mode after the check (0: not a folder of its own)
    };
    const fs::path elsewhere = base() / "elsewhere";
    const std::vector<Case> cases = {
        {"missing", [](const fs::path&) {}, "", 0700},
        {"mode 0700", folderWithMode(fs::perms::owner_all), "", 0700},
        {"mode 0755", folderWithMode(fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec),
         "used: it may be entered by other users (mode 0755)", 0755},
        {"mode 0710", folderWithMode(fs::perms::owner_all | fs::perms::group_exec),
         "used: it may be entered by other users (mode 0710)", 0710},
        {"mode 0500", folderWithMode(fs::perms::owner_read | fs::perms::owner_exec), "used: its mode is 0500, not 0700",
         0500},
        {"a link to a private folder",
         [&elsewhere](const fs::path& folder) {
             fs::create_directory(elsewhere);
             fs::permissions(elsewhere, fs::perms::owner_all);
             fs::create_directory_symlink(elsewhere, folder);
         },
         "used: it is a symbolic link", 0},
        {"a dangling link", [](const fs::path& folder) { fs::create_symlink("nowhere", folder); },
         "used: it is a symbolic link", 0},
        {"a regular file", [](const fs::path& folder) { std::ofstream(folder) << "not a folder"; },
         "used: it is not a folder", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(runtime(), ignored);
        fs::remove_all(elsewhere, ignored);
        c.prepare(runtime());
        const settings::RuntimeFolder folder = settings::CheckRuntimeFolder();
        EXPECT_EQ(folder.path, runtime());
        if (c.verdict.empty()) {
            EXPECT_EQ(folder.problem, "");
            EXPECT_EQ(settings::PrivateRuntimeFolder(), runtime());
        } else {
            EXPECT_EQ(folder.problem, "the runtime folder " + runtime().string() + " cannot be " + c.verdict);
            EXPECT_EQ(settings::PrivateRuntimeFolder(), std::nullopt);
        }
        struct stat status {};
        ASSERT_EQ(::lstat(runtime().c_str(), &status), 0);
        if (c.modeAfter != 0) {
            EXPECT_EQ(status.st_mode & 0777, c.modeAfter) << "an existing folder is never changed";
        }
    }
}

// A trailing separator makes the system look through a link ("run/" is the link's target), so the folder is named
// without one: a link is refused however the path is spelled, and a real folder is the same folder.
TEST_F(Settings, ALinkIsRefusedHoweverTheFolderIsSpelled) {
    namespace fs = std::filesystem;
    const fs::path elsewhere = base() / "elsewhere";
    fs::create_directory(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all);
    for (const bool link : {true, false}) {
        std::error_code ignored;
        fs::remove_all(runtime(), ignored);
        if (link) fs::create_directory_symlink(elsewhere, runtime());
        for (const char* spelling : {"/", "/.", "//", "/./", "/../run/"}) {
            SCOPED_TRACE(std::string(link ? "a link as run" : "a folder as run") + spelling);
            ::setenv("PARVEL_RUNTIME_DIR", (runtime().string() + spelling).c_str(), 1);
            const settings::RuntimeFolder folder = settings::CheckRuntimeFolder();
            EXPECT_EQ(folder.path, runtime());
            EXPECT_EQ(folder.problem,
                      link ? "the runtime folder " + runtime().string() + " cannot be used: it is a symbolic link" : "");
        }
    }
}

TEST_F(Settings, AFolderTheCheckMakesIsPrivateWhateverTheUmask) {
    const mode_t previous = ::umask(0277);
    const settings::RuntimeFolder folder = settings::CheckRuntimeFolder();
    ::umask(previous);
    EXPECT_EQ(folder.problem, "");
    struct stat status {};
    ASSERT_EQ(::stat(runtime().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(Settings, ARuntimeFolderThatCannotBeMadeIsRefusedWithTheSystemsReason) {
    std::ofstream(base() / "file") << "a file, not a folder";
    ::setenv("PARVEL_RUNTIME_DIR", (base() / "file" / "run").c_str(), 1);
    EXPECT_EQ(settings::CheckRuntimeFolder().problem,
              "the runtime folder " + (base() / "file" / "run").string() + " cannot be made: Not a directory");
    ::setenv("PARVEL_RUNTIME_DIR", (base() / "missing" / "run").c_str(), 1);
    EXPECT_EQ(settings::CheckRuntimeFolder().problem, "the runtime folder " + (base() / "missing" / "run").string() +
                                                          " cannot be made: No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(base() / "missing")) << "no parent folder is made";
}

// Another user may make the default folder in /tmp first. Making a folder of another user needs root.
TEST_F(Settings, AnotherUsersFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
    std::filesystem::create_directory(runtime());
    std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
    ASSERT_EQ(::chown(runtime().c_str(), 65534, 65534), 0);
    EXPECT_EQ(settings::CheckRuntimeFolder().problem,
              "the runtime folder " + runtime().string() + " cannot be used: it belongs to user 65534");
    EXPECT_EQ(settings::PrivateRuntimeFolder(), std::nullopt);
}

}  // namespace
}  // namespace devicestest
