// Linked into every test program (tests/CMakeLists.txt). The runtime folder is where the system's programs find
// each other (platform/Settings.h): shared windows listen there, and the single-instance locks and the device
// event channel live there. At the user's default, test programs running side by side (CTest's parallel areas,
// another tree's suite, a shell the user runs) would meet there: a test that looks for a window of its own process
// finds another program's window of that class once its own is gone, and a program that it starts in-process is
// taken for running because another process runs it.
//
// So every test program runs with a runtime folder of its own: before main it points XDG_RUNTIME_DIR, which holds
// the default folder, at a new temporary folder, and removes that folder when it exits. A test that names
// PARVEL_RUNTIME_DIR still takes its own, and falls back to this one when it lets its own go. A test program that
// a test starts again (a death test, a story in a fresh process) inherits its parent's folder, as the programs of
// one session share theirs.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testkit::runtime_folder {
namespace {

constexpr const char* kPrefix = "parvel-tests-run-";

// The folder a test program made for itself, present while its process runs.
bool MadeByATestProgram(const char* folder) {
    if (folder == nullptr) return false;
    const std::filesystem::path path(folder);
    std::error_code error;
    return path.parent_path() == std::filesystem::temp_directory_path(error) &&
           path.filename().string().rfind(kPrefix, 0) == 0 && std::filesystem::is_directory(path, error);
}

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() {
        if (MadeByATestProgram(std::getenv("XDG_RUNTIME_DIR"))) return;
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(kPrefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no private runtime folder: " + pattern);
        path_ = pattern;
        owner_ = ::getpid();
        ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    }

    // Only the process that made the folder removes it: a child forked without a new program image exits with a
    // copy of this object.
    ~PrivateRuntimeFolder() {
        if (path_.empty() || ::getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    std::filesystem::path path_;
    pid_t owner_ = 0;
};

const PrivateRuntimeFolder g_folder;

}  // namespace
}  // namespace testkit::runtime_folder
