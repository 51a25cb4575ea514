// Linked into every test program (tests/CMakeLists.txt): the folders a test program would otherwise share with
// every other program of the user are its own.
//
// The runtime folder is where the system's programs find each other (platform/Settings.h): shared windows listen
// there, and the single-instance locks and the device event channel live there. At the user's default, test
// programs running side by side (CTest's parallel areas, another tree's suite, a shell the user runs) would meet
// there: a test that looks for a window of its own process finds another program's window of that class once its
// own is gone, and a program that it starts in-process is taken for running because another process runs it.
//
// The temporary folder is where the tests make their device roots, hives and runtime folders, each removed by its
// fixture. A process that ends without running its destructors leaves its folders behind: a death test's child
// and a story in a fresh process end inside the test's body (GoogleTest's child never reaches the fixture's
// TearDown), a forked child ends with _exit, and a program may be killed.
//
// So before main a test program makes one new folder under the temporary folder, points TMPDIR and
// XDG_RUNTIME_DIR (which holds the default runtime folder) at it, and removes it whole when it exits: whatever
// its children left there goes with it. A test program that a test starts again (a death test, a story in a fresh
// process) shares its parent's folder, as the programs of one session share theirs, and ends with its parent: a
// test program killed (CTest's time-out) leaves no copy of itself running. A test that names PARVEL_RUNTIME_DIR
// still takes its own runtime folder.

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testkit::private_folders {
namespace {

// Every test program names itself here for the test programs it starts again.
constexpr const char* kParentVariable = "PARVEL_TEST_PROGRAM";

// Whether a test program started this process, sharing its folder with it.
bool StartedByATestProgram() {
    const char* parent = std::getenv(kParentVariable);
    return parent != nullptr && std::to_string(::getppid()) == parent;
}

class PrivateFolders {
public:
    PrivateFolders() {
        if (StartedByATestProgram()) {
            // The parent may have gone between the check and the request: then this process goes at once.
            const std::string parent = std::getenv(kParentVariable);
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || std::to_string(::getppid()) != parent) ::_exit(1);
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "parvel-tests-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no private folder: " + pattern);
            path_ = pattern;
            // Others may pass through, as through the temporary folder itself: a test that runs its other end as
            // another user reaches the folders it made for that user here.
            if (::chmod(pattern.c_str(), 0711) != 0) throw std::runtime_error("no private folder: " + pattern);
            ::setenv("TMPDIR", pattern.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
        }
        ::setenv(kParentVariable, std::to_string(::getpid()).c_str(), 1);
        owner_ = ::getpid();
    }

    // Only the process that made the folder removes it: a child forked without a new program image exits with a
    // copy of this object.
    ~PrivateFolders() {
        if (path_.empty() || ::getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    PrivateFolders(const PrivateFolders&) = delete;
    PrivateFolders& operator=(const PrivateFolders&) = delete;

private:
    std::filesystem::path path_;
    pid_t owner_ = 0;
};

const PrivateFolders g_folders;

}  // namespace
}  // namespace testkit::private_folders
