#pragma once
// The store behind Registry.h: both hives, the table of open handles, and the hive files. One lock guards
// the trees and handles; every real change of a value is published to the notification broker under it.

#include "HiveLock.h"
#include "HiveTree.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::registry {

class HiveStore {
public:
    static HiveStore& Instance();

    HiveStore();
    HiveStore(const HiveStore&) = delete;
    HiveStore& operator=(const HiveStore&) = delete;

    // Opens key\subKey; with create, missing keys are made and *created tells whether the last one was.
    LONG OpenKey(HKEY key, std::u16string_view subKey, bool create, HKEY* result, bool* created);
    LONG CloseKey(HKEY key);
    LONG DeleteKey(HKEY key, std::u16string_view subKey);
    LONG QueryValue(HKEY key, std::u16string_view name, DWORD* type, BYTE* data, DWORD* size);
    LONG SetValue(HKEY key, std::u16string_view name, DWORD type, const BYTE* data, DWORD size);
    LONG DeleteValue(HKEY key, std::u16string_view name);
    LONG EnumKey(HKEY key, DWORD index, char16_t* name, DWORD* nameLength);
    LONG EnumValue(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* type, BYTE* data, DWORD* size);
    LONG QueryInfo(HKEY key, DWORD* subKeys, DWORD* maxSubKeyLength, DWORD* values, DWORD* maxValueNameLength,
                   DWORD* maxValueSize);
    // The hive and folded path of key\subKey, which need not exist (for watches).
    LONG Locate(HKEY key, std::u16string_view subKey, Hive& hive, std::u16string& path);

    bool SetFolder(const std::filesystem::path& folder);
    std::filesystem::path Folder();
    // Whether another process holds a hive of the folder.
    bool HeldElsewhere();
    std::filesystem::path HiveFile(HKEY root);
    LONG Flush(HKEY key);
    // The export text of key\subKey and everything below it.
    LONG ExportKey(HKEY key, std::u16string_view subKey, std::string& text);
    LONG SaveAll();
    // Saves each hive that changed since its file was read or written, then lets the files go.
    LONG Release();
    // Empty hives, no folder.
    void Reset();

private:
    // The key behind a handle, or an error; mutex_ held.
    LONG Resolve(HKEY key, const std::shared_ptr<Key>*& found);
    void ReplaceRoots();  // mutex_ held
    LONG SaveHive(Hive hive);
    // Writes hive i's text to its file under the save lock, unless the file is no longer what this process read
    // or wrote last; fileMutex_ held. The lines to report are appended.
    LONG WriteHive(std::size_t i, const std::filesystem::path& file, const std::string& text,
                   std::vector<std::string>& reports);
    // Publishes every value that differs between two versions of a key and the keys below it (either may be
    // missing: all its values were then created or deleted); mutex_ held.
    void PublishDifferences(const Key* before, const Key* after);

    std::mutex fileMutex_;  // taken before mutex_: keeps snapshot and file write of a hive in one order
    std::mutex mutex_;
    std::shared_ptr<Key> roots_[kHiveCount];
    bool refused_[kHiveCount] = {};       // the file was refused at load: never write over it
    bool keepOriginal_[kHiveCount] = {};  // its load skipped lines; guarded by fileMutex_
    // Guarded by fileMutex_: the hive held while the folder is set, and the hive file as this process read or
    // wrote it last (a save finding anything else on disk would write over another process's save).
    std::unique_ptr<HiveLock> holds_[kHiveCount];
    std::size_t baseline_[kHiveCount] = {};
    // Guarded by fileMutex_: the hive's own text as last read or saved, so that a release saves only a change.
    std::size_t stored_[kHiveCount] = {};
    std::filesystem::path folder_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Key>> handles_;
    std::uintptr_t nextHandle_ = 1;
};

}  // namespace platform::registry
