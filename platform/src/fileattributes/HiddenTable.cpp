#include "HiddenTable.h"

#include "platform/DevicePath.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <sys/stat.h>

namespace platform::hidden {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTableName = ".parvel-hidden";

// Kept as a plain string: a walk asks for it once an entry, and a path would parse itself each time.
std::string TableFile() {
    std::string file = GetDeviceRoot().native();
    if (file.empty() || file.back() != '/') file += '/';
    return file + kTableName;
}

// The name under the device root; empty for a path outside it.
std::string Relative(const fs::path& hostPath) {
    const fs::path relative = hostPath.lexically_relative(GetDeviceRoot());
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative.generic_string();
}

// One state of the table file as the host reports it. We rewrite the table through a rename, so each of our
// versions is a new file; another program's edit in place changes its size or its change time.
struct FileVersion {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};

    static FileVersion Of(const std::string& file) {
        FileVersion version;
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) return version;
        version.exists = true;
        version.device = info.st_dev;
        version.inode = info.st_ino;
        version.size = info.st_size;
        version.modified = info.st_mtim;
        version.changed = info.st_ctim;
        return version;
    }

    bool operator==(const FileVersion& other) const {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

// The table as last read, with the file and the version it came from. A walk asks whether each of
// its entries is hidden: the file is read again only when it is another file or has changed since.
struct Cache {
    std::string file;
    std::optional<FileVersion> version;  // none until read
    std::set<std::string> entries;
};

std::mutex g_Mutex;
Cache g_Cache;  // guarded by g_Mutex

std::set<std::string> Read(const std::string& file) {
    std::set<std::string> entries;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) entries.insert(line);
    }
    return entries;
}

// The table's entries now; the caller holds g_Mutex.
const std::set<std::string>& Load() {
    const std::string file = TableFile();
    // The version is taken before reading, so a change made while we read shows as a change next time.
    const FileVersion version = FileVersion::Of(file);
    if (g_Cache.version && g_Cache.file == file && *g_Cache.version == version) return g_Cache.entries;
    g_Cache.entries = version.exists ? Read(file) : std::set<std::string>{};
    g_Cache.file = file;
    g_Cache.version = version;
    return g_Cache.entries;
}

// Rewrites the table whole through a temporary file, so a reader never sees half of it. The next look-up reads
// the file again rather than trusting what we meant to write. The caller holds g_Mutex.
bool Store(const std::set<std::string>& entries) {
    g_Cache.version.reset();
    const fs::path table = TableFile();
    std::error_code error;
    if (entries.empty()) {
        fs::remove(table, error);
    } else {
        const fs::path temporary = table.string() + ".new";
        {
            std::ofstream out(temporary, std::ios::trunc);
            for (const std::string& entry : entries) out << entry << '\n';
            if (!out.flush()) return false;
        }
        fs::rename(temporary, table, error);
    }
    return !error;
}

bool IsAtOrBelow(const std::string& entry, const std::string& name) {
    return entry == name || (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
                             entry[name.size()] == '/');
}

}  // namespace

bool IsHidden(const fs::path& hostPath) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    const std::set<std::string>& entries = Load();
    if (entries.empty()) return false;  // the usual case: nothing is hidden, no name to work out
    const std::string name = Relative(hostPath);
    return !name.empty() && entries.count(name) != 0;
}

bool SetHidden(const fs::path& hostPath, bool hidden) {
    const std::string name = Relative(hostPath);
    if (name.empty()) return !hidden;
    std::lock_guard<std::mutex> lock(g_Mutex);
    std::set<std::string> entries = Load();
    const bool changed = hidden ? entries.insert(name).second : entries.erase(name) != 0;
    return !changed || Store(entries);
}

void Forget(const fs::path& hostPath) {
    const std::string name = Relative(hostPath);
    if (name.empty()) return;
    std::lock_guard<std::mutex> lock(g_Mutex);
    std::set<std::string> entries = Load();
    const std::size_t before = entries.size();
    for (auto it = entries.begin(); it != entries.end();) {
        it = IsAtOrBelow(*it, name) ? entries.erase(it) : std::next(it);
    }
    if (entries.size() != before) Store(entries);
}

void Moved(const fs::path& from, const fs::path& to) {
    const std::string source = Relative(from);
    const std::string target = Relative(to);
    if (source.empty() || target.empty()) return;
    std::lock_guard<std::mutex> lock(g_Mutex);
    const std::set<std::string>& entries = Load();
    std::set<std::string> moved;
    bool changed = false;
    for (const std::string& entry : entries) {
        if (IsAtOrBelow(entry, target)) {
            changed = true;  // the replaced target's marks go with it
        } else if (IsAtOrBelow(entry, source)) {
            moved.insert(target + entry.substr(source.size()));
            changed = true;
        } else {
            moved.insert(entry);
        }
    }
    if (changed) Store(moved);
}

bool IsSideTable(const fs::path& hostPath) {
    return hostPath.parent_path() == GetDeviceRoot() &&
           (hostPath.filename() == kTableName || hostPath.filename() == std::string(kTableName) + ".new");
}

}  // namespace platform::hidden
