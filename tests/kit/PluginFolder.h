#pragma once
// A plugin folder of the test's own (PARVEL_PLUGIN_DIR) for as long as the object lives, into which a test
// installs the test plugins (tests/plugins) under the file names the plugin table gives the device libraries;
// and the reach into a loaded plugin's own exports (its journal, its configuration). Free of the test
// framework, so that benchmarks can use it too. Test areas that use it define PARVEL_TEST_PLUGINS (the folder
// the test plugins are built into) and depend on `test_plugins`.

#include "platform/Library.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace testkit {

class PluginFolder {
public:
    // An empty folder, made the plugin folder; throws std::runtime_error when none can be made.
    PluginFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-plugins-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary plugin folder: " + pattern);
        path_ = pattern;
        if (const char* previous = std::getenv("PARVEL_PLUGIN_DIR")) previous_ = previous;
        ::setenv("PARVEL_PLUGIN_DIR", path_.c_str(), 1);
    }
    ~PluginFolder() {
        if (previous_) {
            ::setenv("PARVEL_PLUGIN_DIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("PARVEL_PLUGIN_DIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Copies the built test plugin `built` (a file name in `builtFolder`) here as `asFile`.
    void Install(const std::filesystem::path& builtFolder, const std::string& built, const std::string& asFile) const {
        std::filesystem::copy_file(builtFolder / built, path_ / asFile,
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

// The export `name` of the loaded device library `library` as F; null when either is missing.
template <class F>
F PluginExport(const char16_t* library, const char* name) {
    platform::HMODULE module = platform::LoadLibrary(library);
    return module != nullptr ? reinterpret_cast<F>(platform::GetProcAddress(module, name)) : nullptr;
}

// The calls that a loaded test plugin recorded since its journal was last cleared ("" when not loaded).
inline std::string PluginJournal(const char16_t* library) {
    const auto journal = PluginExport<const char* (*)()>(library, "TestPlugin_Journal");
    return journal != nullptr ? journal() : "";
}
inline void ClearPluginJournal(const char16_t* library) {
    if (const auto clear = PluginExport<void (*)()>(library, "TestPlugin_ClearJournal")) clear();
}

}  // namespace testkit
