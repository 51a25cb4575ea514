// The hive store's files: loading both hives from a folder, and writing a hive back.

#include "AtomicFile.h"
#include "HiveFile.h"
#include "HiveStore.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace platform::registry {
namespace {

std::filesystem::path FileOf(const std::filesystem::path& folder, Hive hive) {
    return folder / (Utf16ToUtf8(HiveName(hive)) + ".reg");
}

void Report(const std::string& line) { OutputDebugString(Utf8ToUtf16(line + "\n")); }

}  // namespace

bool HiveStore::SetFolder(const std::filesystem::path& folder) {
    std::vector<std::string> refusals;
    {
        std::lock_guard<std::mutex> files(fileMutex_);
        std::lock_guard<std::mutex> lock(mutex_);
        ReplaceRoots();
        folder_ = folder;
        for (std::size_t i = 0; i < kHiveCount && !folder.empty(); ++i) {
            const Hive hive = static_cast<Hive>(i);
            const std::filesystem::path file = FileOf(folder, hive);
            std::error_code code;
            if (!std::filesystem::exists(file, code)) continue;
            std::ifstream stream;
            if (std::filesystem::is_regular_file(file, code)) stream.open(file, std::ios::binary);
            std::string contents;
            if (stream) contents.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
            if (!stream.is_open() || stream.bad()) {
                refused_[i] = true;
                refusals.push_back("Registry: refused the hive file " + file.string() + ": it cannot be read");
                continue;
            }
            HiveParseResult parsed = ParseHiveText(hive, contents);
            if (!parsed.root) {
                refused_[i] = true;
                refusals.push_back("Registry: refused the hive file " + file.string() + ", line " +
                                   std::to_string(parsed.errorLine) + ": " + parsed.error);
                continue;
            }
            roots_[i] = std::move(parsed.root);
        }
    }
    // Reported outside the locks: the debug sink may be anybody's code.
    for (const auto& line : refusals) Report(line);
    return refusals.empty();
}

std::filesystem::path HiveStore::Folder() {
    std::lock_guard<std::mutex> lock(mutex_);
    return folder_;
}

std::filesystem::path HiveStore::HiveFile(HKEY root) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (folder_.empty() || (root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE)) return {};
    return FileOf(folder_, root == HKEY_CURRENT_USER ? Hive::CurrentUser : Hive::LocalMachine);
}

LONG HiveStore::Flush(HKEY key) {
    Hive hive;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::shared_ptr<Key>* found = nullptr;
        const LONG error = Resolve(key, found);
        if (error != ERROR_SUCCESS) return error;
        hive = (*found)->hive;
    }
    return SaveHive(hive);
}

LONG HiveStore::SaveAll() {
    const LONG user = SaveHive(Hive::CurrentUser);
    const LONG machine = SaveHive(Hive::LocalMachine);
    return user != ERROR_SUCCESS ? user : machine;
}

LONG HiveStore::SaveHive(Hive hive) {
    std::string failure;
    {
        std::lock_guard<std::mutex> files(fileMutex_);
        std::filesystem::path file;
        std::string text;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (folder_.empty()) return ERROR_SUCCESS;
            const std::size_t i = static_cast<std::size_t>(hive);
            // A refused file was reported at load; it holds data that only a person can rescue.
            if (refused_[i]) return ERROR_ACCESS_DENIED;
            file = FileOf(folder_, hive);
            text = WriteHiveText(*roots_[i]);
        }
        std::string error;
        if (ReplaceFileAtomically(file, text, error)) return ERROR_SUCCESS;
        failure = "Registry: cannot write the hive file " + file.string() + ": " + error;
    }
    Report(failure);
    return ERROR_ACCESS_DENIED;
}

void HiveStore::Reset() {
    std::lock_guard<std::mutex> files(fileMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    ReplaceRoots();
    folder_.clear();
}

}  // namespace platform::registry
