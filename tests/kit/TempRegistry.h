#pragma once
// Fresh, empty registry hives whose files live in a temporary folder while the fixture lives. On destruction
// the registry is reset (every notification closed), the previous folder is loaded again and the temporary
// folder is removed.

#include "platform/Registry.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace testkit {

class TempRegistry {
public:
    TempRegistry();
    ~TempRegistry();
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // The hive file of a predefined root.
    std::filesystem::path hiveFile(platform::HKEY root) const;
    // Whole contents of a hive file ("" when missing), and writing one (for hand-written fixtures).
    std::string readHiveFile(platform::HKEY root) const;
    void writeHiveFile(platform::HKEY root, std::string_view utf8) const;

    // Makes a key (and its parents) exist without values. Reads do not look again for a key that was missing
    // when first opened, so a fixture whose values appear later makes their key first.
    void createKey(platform::HKEY root, std::u16string_view path) const;

    // Starts over as a new process would: every notification closed, unsaved changes dropped, both hives
    // loaded from their files. Returns what SetRegistryFolder returns.
    bool restart() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

}  // namespace testkit
