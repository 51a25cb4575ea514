#include "Trust.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace platform::settings {
namespace {

// The id the kernel shows for owners (or groups) this namespace does not map ("uid" or "gid"), when the namespace
// maps nothing to it; 0 (never an overflow id) when it is mapped, as in the first namespace, or when /proc does
// not tell: a real user of that id could then act on its files.
unsigned UnmappedOverflowId(const char* kind) {
    unsigned overflow = 0;
    if (!(std::ifstream(std::string("/proc/sys/kernel/overflow") + kind) >> overflow) || overflow == 0) return 0;
    std::ifstream map(std::string("/proc/self/") + kind + "_map");
    if (!map) return 0;
    unsigned long long inside = 0;
    unsigned long long outside = 0;
    unsigned long long count = 0;
    while (map >> inside >> outside >> count) {
        if (overflow >= inside && overflow - inside < count) return 0;
    }
    return map.eof() ? overflow : 0;
}

bool ThisUserOrRoot(uid_t user) { return user == ::geteuid() || user == 0; }

// The user of a member's name; a name the database does not know could be anyone.
bool MemberIsThisUserOrRoot(const char* name) {
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    return ::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
           ThisUserOrRoot(found->pw_uid);
}

// Whether some user other than this one and root has the group as primary group, or the walk through the passwd
// database breaks off before its end and cannot tell. The database is walked with its one process-wide cursor, so
// walks are taken one at a time.
bool OtherUserMayHavePrimaryGroup(gid_t gid) {
    static std::mutex walking;
    std::lock_guard<std::mutex> lock(walking);
    ::setpwent();
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    int result = 0;
    bool other = false;
    while (!other && (result = ::getpwent_r(&entry, buffer.data(), buffer.size(), &found)) == 0 && found != nullptr) {
        other = found->pw_gid == gid && !ThisUserOrRoot(found->pw_uid);
    }
    ::endpwent();
    return other || result != ENOENT;
}

}  // namespace

bool TrustedOwner(uid_t owner) {
    return ThisUserOrRoot(owner) || (owner == UnmappedOverflowId("uid") && owner != 0);
}

bool GroupHoldsOnlyThisUser(gid_t gid) {
    if (gid == UnmappedOverflowId("gid") && gid != 0) return false;
    group entry {};
    group* found = nullptr;
    std::vector<char> buffer(16384);
    int result = 0;
    // A group with many members needs a larger buffer than most: grown until its entry fits.
    while ((result = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (std::size_t{1} << 24)) {
        buffer.resize(buffer.size() * 4);
    }
    if (result != 0 || found == nullptr) return false;
    for (char** member = found->gr_mem; *member != nullptr; ++member) {
        if (!MemberIsThisUserOrRoot(*member)) return false;
    }
    return !OtherUserMayHavePrimaryGroup(gid);
}

}  // namespace platform::settings
