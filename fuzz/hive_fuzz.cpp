// Fuzzes the hive reader, which reads files people edit: any bytes must load (or be refused) without a fault,
// and whatever loads must come back unchanged through our writer, both as a hive file and as an import.

#include "platform/DebugOutput.h"
#include "platform/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A private folder for the hive files (in memory when the system offers one), removed at exit.
class HiveFolder {
public:
    HiveFolder() {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                   : std::filesystem::temp_directory_path();
        std::string pattern = (base / "parvel-hive-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        // The reader reports every skipped line; keep them for the checks instead of printing them.
        platform::SetDebugOutputSink([this](std::u16string_view text) { output_ += text; });
    }
    ~HiveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    // Loads bytes as the file of HKEY_CURRENT_USER; false when it was refused.
    bool Load(std::string_view bytes) {
        std::ofstream(path_ / "HKEY_CURRENT_USER.reg", std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        output_.clear();
        return platform::SetRegistryFolder(path_);
    }

    bool SkippedAny() const { return output_.find(u" skipped: ") != std::u16string::npos; }

private:
    std::filesystem::path path_;
    std::u16string output_;
};

std::string Exported(platform::HKEY root) {
    std::string text;
    if (platform::ExportRegistryKey(root, u"", text) != platform::ERROR_SUCCESS) std::abort();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HiveFolder folder;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (folder.Load(input)) {
        const std::string written = Exported(platform::HKEY_CURRENT_USER);
        if (!folder.Load(written) || folder.SkippedAny()) std::abort();
        if (Exported(platform::HKEY_CURRENT_USER) != written) std::abort();
    }

    platform::ResetRegistry();
    if (platform::ImportRegistryText(input, nullptr)) {
        const std::string user = Exported(platform::HKEY_CURRENT_USER);
        const std::string machine = Exported(platform::HKEY_LOCAL_MACHINE);
        platform::ResetRegistry();
        std::vector<std::string> skipped;
        if (!platform::ImportRegistryText(user, &skipped) || !platform::ImportRegistryText(machine, &skipped) ||
            !skipped.empty()) {
            std::abort();
        }
        if (Exported(platform::HKEY_CURRENT_USER) != user || Exported(platform::HKEY_LOCAL_MACHINE) != machine) {
            std::abort();
        }
    }
    return 0;
}
