// Importing and exporting export texts through the registry's own calls, as another program would.

#include "ExportText.h"
#include "HiveStore.h"

#include "platform/Registry.h"

#include <string>

namespace platform {
namespace {

using registry::Hive;

HKEY RootOf(Hive hive) { return hive == Hive::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

std::string Failed(const char* what, LONG error) { return std::string(what) + " (error " + std::to_string(error) + ")"; }

// Applies what the reader finds as it goes. Each call returns an empty string on success, or else
// the reason it failed. Values carry no key of their own: they go to the key that the last OpenKey
// named.
class Importer : public registry::ExportTextHandler {
public:
    std::string OpenKey(Hive hive, const std::vector<std::u16string_view>& names) override {
        // Both are set before the key is created, so that after a failure later values cannot land
        // in the previous section's key.
        root_ = RootOf(hive);
        path_ = Joined(names);
        HKEY key = nullptr;
        const LONG error = RegCreateKeyEx(root_, path_.c_str(), &key, nullptr);
        if (error != ERROR_SUCCESS) return Failed("the key cannot be created", error);
        // The handle is not needed, as values are written by root and path. Creating the key here
        // still matters for a section without values.
        RegCloseKey(key);
        return {};
    }

    std::string DeleteKey(Hive hive, const std::vector<std::u16string_view>& names) override {
        if (names.empty()) return "a whole hive is never deleted";
        const LONG error = SimulateRegistryDeleteKey(RootOf(hive), Joined(names));
        // A key that is already missing counts as deleted, so importing the same text twice gives
        // no error here.
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) return Failed("the key cannot be deleted", error);
        return {};
    }

    std::string SetValue(registry::Value value) override {
        const LONG error = SimulateRegistryWrite(root_, path_, value.name, value.type,
                                                 std::vector<BYTE>(value.data.begin(), value.data.end()));
        return error == ERROR_SUCCESS ? std::string() : Failed("the value cannot be written", error);
    }

    std::string DeleteValue(std::u16string_view name) override {
        const LONG error = SimulateRegistryDeleteValue(root_, path_, name);
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) return Failed("the value cannot be deleted", error);
        return {};
    }

private:
    static std::u16string Joined(const std::vector<std::u16string_view>& names) {
        // Software and Foo give Software\Foo; no names give an empty path, which stands for the
        // root itself.
        std::u16string path;
        for (const auto name : names) {
            if (!path.empty()) path += u'\\';
            path += name;
        }
        return path;
    }

    HKEY root_ = nullptr;
    std::u16string path_;  // of the section read last
};

}  // namespace

// Skipped lines do not show in the result by themselves: a caller who cares must pass skipped,
// which is appended to and not cleared first.
bool ImportRegistryText(std::string_view bytes, std::vector<std::string>* skipped) {
    Importer importer;
    const registry::ExportTextResult result = registry::ReadExportText(bytes, importer);
    if (skipped) {
        for (const auto& line : result.skipped) skipped->push_back("line " + std::to_string(line.line) + ": " + line.why);
    }
    return result.isText;
}

LONG ExportRegistryKey(HKEY root, std::u16string_view subKey, std::string& text) {
    // The section names written start with the root's full name, so handles to opened keys are
    // turned away.
    if (root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE) return ERROR_INVALID_HANDLE;
    return registry::HiveStore::Instance().ExportKey(root, subKey, text);
}

}  // namespace platform
