// Settings from the environment.

#include "HelperProcess.h"
#include "TempRuntime.h"

#include "platform/DevicePath.h"
#include "platform/Settings.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devicestest {
namespace {

using namespace platform;

class Settings : public TempRuntime {};

// Gives the user write access to the folder through an access list beside its group's; false where the file system
// keeps none. The list is written in the kernel's own form: a version, then (tag, rights, id) entries in order.
bool GiveUserWriteByAccessList(const std::filesystem::path& folder, uid_t user) {
    struct Entry {
        std::uint16_t tag;
        std::uint16_t rights;
        std::uint32_t id;
    };
    constexpr std::uint32_t kVersion = 2;
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    const Entry entries[] = {{0x01, 7, kNoId}, {0x02, 7, user}, {0x04, 7, kNoId}, {0x10, 7, kNoId}, {0x20, 5, kNoId}};
    std::string value(reinterpret_cast<const char*>(&kVersion), sizeof kVersion);
    value.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return ::setxattr(folder.c_str(), "system.posix_acl_access", value.data(), value.size(), 0) == 0;
}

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
    std::filesystem::create_symlink("loop", base() / "loop");
    ::setenv("PARVEL_RUNTIME_DIR", (base() / "loop" / "run").c_str(), 1);
    EXPECT_EQ(settings::CheckRuntimeFolder().problem, "the runtime folder " + (base() / "loop" / "run").string() +
                                                          " cannot be made: Too many levels of symbolic links");
}

// The place is where the folder really lies, one for every spelling: the links on the way are resolved as the system
// resolves them, each relative target from the link's own folder and ".." from where the link led.
TEST_F(Settings, ThePlaceIsTheFolderWithEveryLinkOnTheWayResolved) {
    namespace fs = std::filesystem;
    fs::create_directories(base() / "a" / "b");
    fs::create_directory_symlink(base() / "a" / "b", base() / "absolute");
    fs::create_directory_symlink("a/b", base() / "relative");
    fs::create_directory_symlink("../a/b/../b", base() / "a" / "up");
    fs::create_directory_symlink("absolute", base() / "chain");
    const fs::path place = fs::canonical(base() / "a" / "b") / "run";
    for (const fs::path& spelt : {base() / "a" / "b" / "run", base() / "absolute" / "run", base() / "relative" / "run",
                                  base() / "a" / "up" / "run", base() / "chain" / "run"}) {
        SCOPED_TRACE(spelt);
        ::setenv("PARVEL_RUNTIME_DIR", spelt.c_str(), 1);
        const settings::RuntimeFolder folder = settings::CheckRuntimeFolder();
        EXPECT_EQ(folder.problem, "");
        EXPECT_EQ(folder.place, place);
    }
    const fs::path working = fs::current_path();
    fs::current_path(base());
    ::setenv("PARVEL_RUNTIME_DIR", "relative/run", 1);
    const settings::RuntimeFolder relative = settings::CheckRuntimeFolder();
    fs::current_path(working);
    EXPECT_EQ(relative.problem, "");
    EXPECT_EQ(relative.place, place) << "a relative path is taken from the working folder";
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

// A link of this user's is followed, but the folder that holds it is passed on the way too: where others may write
// it, they could put another link in its place, so the folder is refused though the link's target is private.
TEST_F(Settings, AFolderPassedOnTheWayToALinkIsJudgedLikeAnyOther) {
    namespace fs = std::filesystem;
    const fs::path open = base() / "open";
    const fs::path target = base() / "target";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    fs::create_directory(target);
    fs::permissions(target, fs::perms::owner_all);
    fs::create_directory_symlink(target, open / "link");
    const fs::path folder = open / "link" / "run";
    ::setenv("PARVEL_RUNTIME_DIR", folder.c_str(), 1);
    EXPECT_EQ(settings::CheckRuntimeFolder().problem,
              "the runtime folder " + folder.string() + " cannot be used: the folder " + open.string() +
                  " on the way to it may be written by other users without the sticky bit (mode 0777)");
    EXPECT_FALSE(fs::exists(target / "run"));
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

// A group may write a folder on the way only where it holds this user alone (a user-private group, as distributions
// with umask 002 give every user): then no other user can change the folder. A group that holds another user, one the
// group database does not know, or an access list that may name anyone beside the group, is refused. Giving a
// folder another group needs root; root's own group holds root alone.
TEST_F(Settings, AFolderItsGroupMayWriteIsUsedOnlyWhereTheGroupHoldsThisUserAlone) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder another group";
    const group* daemon = ::getgrnam("daemon");
    ASSERT_NE(daemon, nullptr) << "the system's daemon group, the primary group of its daemon user";
    const gid_t daemonGroup = daemon->gr_gid;
    gid_t unknownGroup = 54321;
    while (::getgrgid(unknownGroup) != nullptr) ++unknownGroup;
    const fs::path parent = base() / "parent";
    const fs::path folder = parent / "run";
    const std::string written = "the runtime folder " + folder.string() + " cannot be used: its parent folder " +
                                parent.string() + " may be written by ";
    struct Case {
        const char* name;
        gid_t group;
        fs::perms mode;
        bool accessList;    // an access list that lets user 65534 write
        std::string problem;  // empty: usable
    };
    const fs::perms groupWritten = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                   fs::perms::others_exec;
    const std::vector<Case> cases = {
        {"root's own group", 0, groupWritten, false, ""},
        {"root's own group, sticky", 0, groupWritten | fs::perms::sticky_bit, false, ""},
        {"a group another user has as primary group", daemonGroup, groupWritten, false,
         written + "other users of its group " + std::to_string(daemonGroup) + " without the sticky bit (mode 0775)"},
        {"a group another user has, sticky", daemonGroup, groupWritten | fs::perms::sticky_bit, false, ""},
        {"a group the database does not know", unknownGroup, fs::perms::owner_all | fs::perms::group_all, false,
         written + "other users of its group " + std::to_string(unknownGroup) + " without the sticky bit (mode 0770)"},
        {"root's own group with an access list", 0, groupWritten, true,
         written + "the users its access list names without the sticky bit (mode 0775)"},
    };
    ::setenv("PARVEL_RUNTIME_DIR", folder.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(parent, ignored);
        fs::create_directory(parent);
        ASSERT_EQ(::chown(parent.c_str(), 0, c.group), 0);
        fs::permissions(parent, c.mode);
        if (c.accessList && !GiveUserWriteByAccessList(parent, 65534)) {
            std::printf("skipped: the file system keeps no access lists\n");
            continue;
        }
        EXPECT_EQ(settings::CheckRuntimeFolder().problem, c.problem);
        EXPECT_EQ(fs::exists(folder), c.problem.empty()) << "nothing is made in a refused place";
    }
}

// A link on the way can be pointed elsewhere at any time by its owner (even in a sticky folder, which keeps it to
// its owner), so a link of another user's is not followed: the folder is refused, and nothing is made where it led.
// Only root can give a link another owner.
TEST_F(Settings, ALinkOnTheWayIsFollowedOnlyWhereItsOwnerIsThisUserOrRoot) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
    const fs::path sticky = base() / "sticky";
    const fs::path target = base() / "target";
    fs::create_directory(sticky);
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    fs::create_directory(target);
    fs::permissions(target, fs::perms::owner_all);
    const fs::path link = sticky / "link";
    fs::create_directory_symlink(target, link);
    ::setenv("PARVEL_RUNTIME_DIR", (link / "run").c_str(), 1);
    EXPECT_EQ(settings::CheckRuntimeFolder().problem, "") << "this user's own link";
    fs::remove(target / "run");
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    EXPECT_EQ(settings::CheckRuntimeFolder().problem, "the runtime folder " + (link / "run").string() +
                                                          " cannot be used: the link " + link.string() +
                                                          " on the way to it belongs to user 65534");
    EXPECT_FALSE(fs::exists(target / "run"));
    // Further along the way, through a link of this user's, it is the same.
    fs::create_directory_symlink(sticky, base() / "own");
    ::setenv("PARVEL_RUNTIME_DIR", (base() / "own" / "link" / "run").c_str(), 1);
    EXPECT_EQ(settings::CheckRuntimeFolder().problem,
              "the runtime folder " + (base() / "own" / "link" / "run").string() + " cannot be used: the link " +
                  link.string() + " on the way to it belongs to user 65534");
}

// A sandbox that maps only its user into a user namespace of its own shows root's folders (and every other owner
// it does not map) as owned by the overflow id 65534. No process inside can act as that id, so such folders are
// trusted as root's are, and what another user could still change is still refused. The helper becomes another
// user and enters the namespace (root makes that user's folders here).
TEST_F(Settings, InASandboxOfThisUserAloneTheUnmappedOwnersAreTrustedAsRoot) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start the sandbox as another user";
    constexpr unsigned kUser = 54321;
    fs::permissions(base(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path own = base() / "own";
    fs::create_directory(own);
    fs::permissions(own, fs::perms::owner_all);
    ASSERT_EQ(::chown(own.c_str(), kUser, kUser), 0);
    const fs::path open = base() / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    struct Case {
        const char* name;
        fs::path folder;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"in a fresh folder of the user's own", own / "run", "usable"},
        {"in a folder all may write without the sticky bit", open / "run",
         "the runtime folder " + (open / "run").string() + " cannot be used: its parent folder " + open.string() +
             " may be written by other users without the sticky bit (mode 0777)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("PARVEL_RUNTIME_DIR", c.folder.c_str(), 1);
        HelperProcess sandboxed({"runtime-folder-in-sandbox", std::to_string(kUser)});
        const std::optional<std::string> answer = sandboxed.ReadLine();
        ASSERT_TRUE(answer.has_value());
        if (*answer == "no sandbox") GTEST_SKIP() << "this system lets no user make a user namespace";
        EXPECT_EQ(*answer, c.answer);
        EXPECT_EQ(sandboxed.Finish(), 0);
    }
}

}  // namespace
}  // namespace devicestest
