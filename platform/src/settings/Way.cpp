#include "Way.h"

#include "Trust.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <system_error>
#include <vector>

namespace platform::settings {
namespace fs = std::filesystem;

namespace {

// As many links as the system follows on one path before it gives up with "too many levels of symbolic links".
constexpr int kMostLinks = 40;

// A folder passed or a link met on the way, as lstat found it.
struct Step {
    fs::path path;
    struct stat status;
};

WayVerdict NotMade(int error) { return {{}, "made: " + std::generic_category().message(error)}; }

// Whether the folder carries an access list that may let named users or groups in beside its group (the group's
// mode bits are then only the list's upper bound). A list that cannot be read counts as one.
bool HasAccessList(const fs::path& folder) {
    if (::lgetxattr(folder.c_str(), "system.posix_acl_access", nullptr, 0) >= 0) return true;
    return errno != ENODATA && errno != ENOTSUP;
}

// Why another user could change what lies below the folder; empty when none can.
std::string FolderVerdict(const Step& step, const std::string& named) {
    const unsigned mode = step.status.st_mode & 07777;
    if (!TrustedOwner(step.status.st_uid)) return named + " belongs to user " + std::to_string(step.status.st_uid);
    if ((mode & S_ISVTX) != 0) return {};
    if ((mode & S_IWOTH) != 0) {
        return named + " may be written by other users without the sticky bit (mode " + OctalMode(mode) + ")";
    }
    if ((mode & S_IWGRP) == 0) return {};
    if (HasAccessList(step.path)) {
        return named + " may be written by the users its access list names without the sticky bit (mode " +
               OctalMode(mode) + ")";
    }
    if (!GroupHoldsOnlyThisUser(step.status.st_gid)) {
        return named + " may be written by other users of its group " + std::to_string(step.status.st_gid) +
               " without the sticky bit (mode " + OctalMode(mode) + ")";
    }
    return {};
}

// How a folder passed is named in a sentence: by where it lies from the runtime folder's parent, when the way led
// there (`parent` is then that resolved parent).
std::string Named(const fs::path& folder, const fs::path* parent) {
    if (parent != nullptr && folder == *parent) return "its parent folder " + folder.string();
    if (parent != nullptr &&
        std::mismatch(folder.begin(), folder.end(), parent->begin(), parent->end()).first == folder.end()) {
        return "the folder " + folder.string() + " above it";
    }
    return "the folder " + folder.string() + " on the way to it";
}

}  // namespace

std::string OctalMode(unsigned mode) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", mode);
    return octal;
}

WayVerdict JudgeWay(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    if (error) return NotMade(error.value());
    // The names still to walk, the next one last.
    std::vector<std::string> ahead;
    for (const fs::path& name : absolute.parent_path().relative_path()) ahead.push_back(name.string());
    std::reverse(ahead.begin(), ahead.end());

    fs::path at = "/";
    std::vector<Step> steps(1, Step{at, {}});
    if (::lstat("/", &steps.back().status) != 0) return NotMade(errno);
    bool resolved = true;
    int links = 0;
    while (!ahead.empty()) {
        const std::string name = std::move(ahead.back());
        ahead.pop_back();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            at = at.parent_path();  // a folder already passed: "/" is its own parent
            continue;
        }
        Step step{at / name, {}};
        if (::lstat(step.path.c_str(), &step.status) != 0) return NotMade(errno);
        if (S_ISLNK(step.status.st_mode)) {
            steps.push_back(step);
            // A link whose owner may point it elsewhere at any time is not followed: it is the verdict.
            if (!TrustedOwner(step.status.st_uid)) {
                resolved = false;
                break;
            }
            if (++links > kMostLinks) return NotMade(ELOOP);
            char target[PATH_MAX];
            const ssize_t length = ::readlink(step.path.c_str(), target, sizeof target);
            if (length < 0) return NotMade(errno);
            if (static_cast<std::size_t>(length) == sizeof target) return NotMade(ENAMETOOLONG);
            const fs::path into(std::string(target, static_cast<std::size_t>(length)));
            if (into.is_absolute()) at = "/";
            std::vector<std::string> names;
            for (const fs::path& part : into.relative_path()) names.push_back(part.string());
            ahead.insert(ahead.end(), names.rbegin(), names.rend());
            continue;
        }
        if (!S_ISDIR(step.status.st_mode)) return NotMade(ENOTDIR);
        steps.push_back(step);
        at = step.path;
    }

    for (const Step& step : steps) {
        if (S_ISLNK(step.status.st_mode)) {
            if (TrustedOwner(step.status.st_uid)) continue;
            return {{}, "used: the link " + step.path.string() + " on the way to it belongs to user " +
                            std::to_string(step.status.st_uid)};
        }
        const std::string verdict = FolderVerdict(step, Named(step.path, resolved ? &at : nullptr));
        if (!verdict.empty()) return {{}, "used: " + verdict};
    }
    return {at / absolute.filename(), {}};
}

}  // namespace platform::settings
