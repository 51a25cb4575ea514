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

// Where another user may rename what lies below a folder on the way and put a link in its place, a check of the
// runtime folder and a later use of its path could meet different folders: such a place is refused before anything
// is made there. A sticky folder keeps each entry to its owner, as /tmp does, and is used.
TEST_F(Settings, APlaceWhereAnotherUserCouldSwapTheFolderIsRefused) {
    namespace fs = std::filesystem;
    const fs::path parent = base() / "parent";
    const fs::path folder = parent / "run";
    struct Case {
        const char* name;
        fs::perms parentMode;
        fs::perms baseMode;
        std::string verdict;  // what follows "the runtime folder <path> cannot be used: "; empty: usable
    };
    const fs::perms sticky = fs::perms::all | fs::perms::sticky_bit;
    const std::vector<Case> cases = {
        {"the parent private", fs::perms::owner_all, fs::perms::owner_all, ""},
        {"the parent open to all with the sticky bit", sticky, fs::perms::owner_all, ""},
        {"the parent open to all", fs::perms::all, fs::perms::owner_all,
         "its parent folder " + parent.string() + " may be written by other users without the sticky bit (mode 0777)"},
        {"the parent written by its group", fs::perms::owner_all | fs::perms::group_all, fs::perms::owner_all,
         "its parent folder " + parent.string() + " may be written by other users without the sticky bit (mode 0770)"},
        {"a folder further up open to all", fs::perms::owner_all, fs::perms::all,
         "the folder " + base().string() + " above it may be written by other users without the sticky bit (mode "
                                           "0777)"},
        {"a folder further up open to all with the sticky bit", fs::perms::owner_all, sticky, ""},
    };
    ::setenv("PARVEL_RUNTIME_DIR", folder.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(parent, ignored);
        fs::create_directory(parent);
        fs::permissions(parent, c.parentMode);
        fs::permissions(base(), c.baseMode);
        EXPECT_EQ(settings::CheckRuntimeFolder().problem,
                  c.verdict.empty() ? "" : "the runtime folder " + folder.string() + " cannot be used: " + c.verdict);
        EXPECT_EQ(fs::exists(folder), c.verdict.empty()) << "nothing is made in a refused place";
        // The same place reached through a link is the same place.
        fs::create_directory_symlink(parent, base() / "link");
        ::setenv("PARVEL_RUNTIME_DIR", (base() / "link" / "run").c_str(), 1);
        const std::string problem = settings::CheckRuntimeFolder().problem;
        EXPECT_EQ(problem.empty(), c.verdict.empty()) << problem;
        ::setenv("PARVEL_RUNTIME_DIR", folder.c_str(), 1);
        fs::remove(base() / "link");
        fs::permissions(base(), fs::perms::owner_all);
    }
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

TEST_F(Settings, APlaceAnotherUserOwnsIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    const std::filesystem::path parent = base() / "parent";
    std::filesystem::create_directory(parent);
    std::filesystem::permissions(parent, std::filesystem::perms::owner_all);
    ASSERT_EQ(::chown(parent.c_str(), 65534, 65534), 0);
    ::setenv("PARVEL_RUNTIME_DIR", (parent / "run").c_str(), 1);
    EXPECT_EQ(settings::CheckRuntimeFolder().problem, "the runtime folder " + (parent / "run").string() +
                                                          " cannot be used: its parent folder " + parent.string() +
                                                          " belongs to user 65534");
}

}  // namespace
}  // namespace devicestest
