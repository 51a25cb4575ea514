// The hive store's files: loading both hives from a folder, writing a hive back, and exporting a key.

#include "AtomicFile.h"
#include "HiveFile.h"
#include "HiveStore.h"
#include "KeyNames.h"
#include "NotificationBroker.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::registry {
namespace {

std::filesystem::path FileOf(const std::filesystem::path& folder, Hive hive) {
    return folder / (Utf16ToUtf8(HiveName(hive)) + ".reg");
}

void Report(const std::string& line) { OutputDebugString(Utf8ToUtf16(line + "\n")); }

// The contents of a hive file; an empty text for a missing file. No value when it cannot be read as a whole
// (refusal says why).
std::optional<std::string> ReadHiveFile(const std::filesystem::path& file, std::string& refusal) {
    std::error_code code;
    if (!std::filesystem::exists(file, code)) return std::string();
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    if (!sizeError && size > kMaxExportTextSize) {
        refusal = "it is larger than " + std::to_string(kMaxExportTextSize / (1024 * 1024)) + " MiB";
        return std::nullopt;
    }
    std::ifstream stream;
    if (!sizeError && std::filesystem::is_regular_file(file, code)) stream.open(file, std::ios::binary);
    if (!stream.is_open()) {
        refusal = "it cannot be read";
        return std::nullopt;
    }
    // Read in one go; a file that grew meanwhile is read to its end all the same.
    std::string contents(static_cast<std::size_t>(size), '\0');
    stream.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    contents.resize(static_cast<std::size_t>(stream.gcount()));
    if (stream) contents.append(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        refusal = "it cannot be read";
        return std::nullopt;
    }
    return contents;
}

// How long a save waits for another process's save of the same hive.
constexpr std::chrono::milliseconds kSaveWait{5000};

// What a save compares the hive file with: a hash of its bytes, with its size (a missing file reads as empty).
std::size_t IdentityOf(std::string_view contents) {
    return std::hash<std::string_view>()(contents) ^ (contents.size() * 0x9E3779B97F4A7C15ull);
}

// Removes the temporary files of saves that a crash cut short. Under the save lock no other save of the hive is
// under way, so every "<file>.tmp.*" beside it is left over.
void RemoveLeftTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp.";
    std::error_code code;
    std::vector<std::filesystem::path> leftovers;
    for (std::filesystem::directory_iterator entry(file.parent_path(), code), end; !code && entry != end;
         entry.increment(code)) {
        if (entry->path().filename().string().rfind(prefix, 0) == 0) leftovers.push_back(entry->path());
    }
    for (const auto& leftover : leftovers) std::filesystem::remove(leftover, code);
}

// Keeps file as "<file>.orig" unless that exists already (it is never replaced); the lines to report are
// appended. False when the original could not be kept: the file must not be written over then.
bool KeepOriginal(const std::filesystem::path& file, std::vector<std::string>& reports) {
    std::filesystem::path original = file;
    original += ".orig";
    std::error_code code;
    if (!std::filesystem::exists(file, code) || std::filesystem::exists(original, code)) return true;
    std::string refusal, error;
    const std::optional<std::string> contents = ReadHiveFile(file, refusal);
    if (contents && CreateFileAtomically(original, *contents, error)) {
        reports.push_back("Registry: lines of " + file.string() + " were skipped at load; its original is kept as " +
                          original.string());
        return true;
    }
    reports.push_back("Registry: cannot keep the original of " + file.string() + " as " + original.string() + ": " +
                      (contents ? error : refusal) + "; the hive file is not written");
    return false;
}

}  // namespace

bool HiveStore::SetFolder(const std::filesystem::path& folder) {
    std::vector<std::string> reports;
    bool refusedAny = false;
    // The hives being replaced go when this function ends, outside the locks: freeing a big hive takes a while.
    std::shared_ptr<Key> before[kHiveCount];
    {
        std::lock_guard<std::mutex> files(fileMutex_);
        std::lock_guard<std::mutex> lock(mutex_);
        std::copy(std::begin(roots_), std::end(roots_), std::begin(before));
        ReplaceRoots();
        folder_ = folder;
        for (auto& hold : holds_) hold.reset();
        for (std::size_t i = 0; i < kHiveCount && !folder.empty(); ++i) {
            const Hive hive = static_cast<Hive>(i);
            const std::filesystem::path file = FileOf(folder, hive);
            holds_[i] = HiveLock::Hold(file);
            // Temporary files of saves a crash cut short go, unless another process is saving just now.
            if (holds_[i] && holds_[i]->LockSave(std::chrono::milliseconds(0))) {
                RemoveLeftTemporaries(file);
                holds_[i]->UnlockSave();
            }
            std::string refusal;
            const std::optional<std::string> contents = ReadHiveFile(file, refusal);
            if (contents) baseline_[i] = IdentityOf(*contents);
            HiveLoadResult loaded;
            if (contents) {
                loaded = LoadHiveText(hive, *contents);
                if (!loaded.root) refusal = "line " + std::to_string(loaded.errorLine) + ": it is no UTF-8 or UTF-16 text";
            }
            if (!refusal.empty()) {
                refused_[i] = refusedAny = true;
                reports.push_back("Registry: refused the hive file " + file.string() + ", " + refusal);
                continue;
            }
            if (loaded.root) roots_[i] = std::move(loaded.root);
            for (const SkippedLine& line : loaded.skipped) {
                reports.push_back("Registry: " + file.string() + ", line " + std::to_string(line.line) +
                                  " skipped: " + line.why);
            }
            keepOriginal_[i] = !loaded.skipped.empty();
            stored_[i] = IdentityOf(WriteHiveText(*roots_[i]));
        }
        // Watchers see a reload as the changes it makes (comparing the hives is not free: only for them).
        if (NotificationBroker::Instance().HasWatches()) {
            for (std::size_t i = 0; i < kHiveCount; ++i) PublishDifferences(before[i].get(), roots_[i].get());
        }
    }
    // Reported outside the locks: the debug sink may be anybody's code.
    for (const auto& line : reports) Report(line);
    return !refusedAny;
}

std::filesystem::path HiveStore::Folder() {
    std::lock_guard<std::mutex> lock(mutex_);
    return folder_;
}

bool HiveStore::HeldElsewhere() {
    std::lock_guard<std::mutex> files(fileMutex_);
    for (const auto& hold : holds_) {
        if (hold && hold->HeldElsewhere()) return true;
    }
    return false;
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

LONG HiveStore::Release() {
    std::vector<std::string> reports;
    LONG result = ERROR_SUCCESS;
    {
        std::lock_guard<std::mutex> files(fileMutex_);
        std::filesystem::path folder;
        std::string texts[kHiveCount];
        {
            std::lock_guard<std::mutex> lock(mutex_);
            folder.swap(folder_);
            for (std::size_t i = 0; i < kHiveCount && !folder.empty(); ++i) texts[i] = WriteHiveText(*roots_[i]);
        }
        for (std::size_t i = 0; i < kHiveCount && !folder.empty(); ++i) {
            // A hive unchanged since it was read or saved is not written: a file edited by hand keeps its form.
            if (refused_[i] || IdentityOf(texts[i]) == stored_[i]) continue;
            const LONG saved = WriteHive(i, FileOf(folder, static_cast<Hive>(i)), texts[i], reports);
            if (result == ERROR_SUCCESS) result = saved;
        }
        for (auto& hold : holds_) hold.reset();
    }
    for (const auto& line : reports) Report(line);
    return result;
}

LONG HiveStore::SaveHive(Hive hive) {
    std::vector<std::string> reports;
    LONG result = ERROR_SUCCESS;
    {
        std::lock_guard<std::mutex> files(fileMutex_);
        const std::size_t i = static_cast<std::size_t>(hive);
        std::filesystem::path file;
        std::string text;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (folder_.empty()) return ERROR_SUCCESS;
            // A refused file was reported at load; it holds data that only a person can rescue.
            if (refused_[i]) return ERROR_ACCESS_DENIED;
            file = FileOf(folder_, hive);
            text = WriteHiveText(*roots_[i]);
        }
        result = WriteHive(i, file, text, reports);
    }
    for (const auto& line : reports) Report(line);
    return result;
}

LONG HiveStore::WriteHive(std::size_t i, const std::filesystem::path& file, const std::string& text,
                          std::vector<std::string>& reports) {
    if (!holds_[i]) {
        reports.push_back("Registry: cannot write the hive file " + file.string() + ": its lock file cannot be made");
        return ERROR_ACCESS_DENIED;
    }
    if (!holds_[i]->LockSave(kSaveWait)) {
        reports.push_back("Registry: cannot save the hive file " + file.string() + ": another program kept saving it");
        return ERROR_SHARING_VIOLATION;
    }
    LONG result = ERROR_SUCCESS;
    std::string refusal, error;
    const std::optional<std::string> onDisk = ReadHiveFile(file, refusal);
    if (!onDisk) {
        reports.push_back("Registry: cannot write the hive file " + file.string() + ": " + refusal);
        result = ERROR_ACCESS_DENIED;
    } else if (IdentityOf(*onDisk) != baseline_[i]) {
        // Writing the whole hive now would silently undo the other program's save: this one fails instead.
        reports.push_back("Registry: the hive file " + file.string() +
                          " was saved by another program since this one read it; not written over, so this "
                          "program's changes to it are not saved until it reads the file again");
        result = ERROR_FILE_INVALID;
    } else if (keepOriginal_[i] && !KeepOriginal(file, reports)) {
        result = ERROR_ACCESS_DENIED;
    } else if (ReplaceFileAtomically(file, text, error)) {
        keepOriginal_[i] = false;
        baseline_[i] = stored_[i] = IdentityOf(text);
    } else {
        reports.push_back("Registry: cannot write the hive file " + file.string() + ": " + error);
        result = ERROR_ACCESS_DENIED;
        // Only the folder's sync may have failed, with the new text in place: it is then what this process wrote.
        const std::optional<std::string> now = ReadHiveFile(file, refusal);
        if (now && *now == text) baseline_[i] = IdentityOf(text);
    }
    holds_[i]->UnlockSave();
    return result;
}

LONG HiveStore::ExportKey(HKEY key, std::u16string_view subKey, std::string& text) {
    std::vector<std::u16string_view> names;
    LONG error = SplitKeyPath(subKey, names);
    if (error != ERROR_SUCCESS) return error;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* found = nullptr;
    if ((error = Resolve(key, found)) != ERROR_SUCCESS) return error;
    if (!(*found)->path.empty()) return ERROR_INVALID_PARAMETER;  // only below a root: sections need full names
    std::u16string section(HiveName((*found)->hive));
    const Key* current = found->get();
    for (const auto name : names) {
        const auto next = current->subKeys.find(FoldCase(name));
        if (next == current->subKeys.end()) return ERROR_FILE_NOT_FOUND;
        current = next->second.get();
        section += u'\\';
        section += current->name;
    }
    text = WriteKeyText(*current, section);
    return ERROR_SUCCESS;
}

void HiveStore::Reset() {
    std::lock_guard<std::mutex> files(fileMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    ReplaceRoots();
    folder_.clear();
    for (auto& hold : holds_) hold.reset();
}

}  // namespace platform::registry
