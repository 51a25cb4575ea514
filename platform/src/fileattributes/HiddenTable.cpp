#include "HiddenTable.h"

#include "platform/DevicePath.h"

#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace platform::hidden {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTableName = ".parvel-hidden";

std::mutex g_Mutex;

fs::path TableFile() { return GetDeviceRoot() / kTableName; }

// The name under the device root; empty for a path outside it.
std::string Relative(const fs::path& hostPath) {
    const fs::path relative = hostPath.lexically_relative(GetDeviceRoot());
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative.generic_string();
}

std::set<std::string> Load() {
    std::set<std::string> entries;
    std::ifstream in(TableFile());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) entries.insert(line);
    }
    return entries;
}

// Rewrites the table whole through a temporary file, so a reader never sees half of it.
bool Store(const std::set<std::string>& entries) {
    const fs::path table = TableFile();
    std::error_code error;
    if (entries.empty()) {
        fs::remove(table, error);
        return !error;
    }
    const fs::path temporary = table.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& entry : entries) out << entry << '\n';
        if (!out.flush()) return false;
    }
    fs::rename(temporary, table, error);
    return !error;
}

bool IsAtOrBelow(const std::string& entry, const std::string& name) {
    return entry == name || (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
                             entry[name.size()] == '/');
}

}  // namespace

bool IsHidden(const fs::path& hostPath) {
    const std::string name = Relative(hostPath);
    if (name.empty()) return false;
    std::lock_guard<std::mutex> lock(g_Mutex);
    return Load().count(name) != 0;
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
    std::set<std::string> entries = Load();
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
