// regimport: edits the hive files of a device's registry with registry-export files, as people edit a
// registry with an editor.
//
//   regimport <hive folder> import <file.reg>...   applies each file, then saves the hives
//   regimport <hive folder> export <key> [<file.reg>]   writes the key and everything below it (to stdout
//                                                         without a file), e.g. HKEY_CURRENT_USER\Software\Orvo
//
// The hive folder holds "HKEY_CURRENT_USER.reg" and "HKEY_LOCAL_MACHINE.reg". Imports go through the registry's
// own calls, as another program's changes would. A shell reads the files when it starts and writes them when it
// saves its settings, so import while it is stopped: while a running shell (or another program) holds the hives,
// import says so and changes nothing. Exit status: 0 when everything was applied, 1 otherwise (skipped lines are
// listed on stderr and the rest is still applied), 2 for a usage error.

#include "platform/Registry.h"
#include "platform/StandardDescriptors.h"
#include "platform/Text.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr const char* kUsage =
    "usage: regimport <hive folder> import <file.reg>...\n"
    "       regimport <hive folder> export <key> [<file.reg>]\n";

std::optional<std::string> ReadFile(const char* path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string contents((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) return std::nullopt;
    return contents;
}

int Import(int count, char** files) {
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        const auto bytes = ReadFile(files[i]);
        std::vector<std::string> skipped;
        if (!bytes) {
            std::cerr << files[i] << ": cannot be read\n";
            complete = false;
        } else if (!ImportRegistryText(*bytes, &skipped)) {
            std::cerr << files[i] << ": no UTF-8 or UTF-16 text; nothing imported from it\n";
            complete = false;
        }
        for (const std::string& line : skipped) std::cerr << files[i] << ", " << line << " (skipped)\n";
        complete = complete && skipped.empty();
    }
    if (const LONG saved = SaveRegistry(); saved != ERROR_SUCCESS) {
        std::cerr << "regimport: the hives could not be saved";
        if (saved == ERROR_FILE_INVALID) std::cerr << ": another program saved a hive meanwhile; import again";
        if (saved == ERROR_SHARING_VIOLATION) std::cerr << ": another program kept saving a hive";
        std::cerr << "\n";
        return 1;
    }
    return complete ? 0 : 1;
}

int Export(const std::string& name, const char* file) {
    const std::u16string path = Utf8ToUtf16(name);
    const std::size_t slash = path.find(u'\\');
    std::u16string root = path.substr(0, slash);
    for (char16_t& unit : root) unit = ToUpper(unit);
    const std::u16string subKey = slash == std::u16string::npos ? u"" : path.substr(slash + 1);
    HKEY key = nullptr;
    if (root == u"HKEY_CURRENT_USER") key = HKEY_CURRENT_USER;
    if (root == u"HKEY_LOCAL_MACHINE") key = HKEY_LOCAL_MACHINE;
    std::string text;
    if (!key || ExportRegistryKey(key, subKey, text) != ERROR_SUCCESS) {
        std::cerr << "regimport: no key " << name << "\n";
        return 1;
    }
    if (!file) {
        std::cout << text;
        return std::cout.flush() ? 0 : 1;
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    if (!stream.flush()) {
        std::cerr << file << ": cannot be written\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened, so no hive file takes a closed standard descriptor's number and its messages.
    platform::OpenClosedStandardDescriptors();
    const std::string command = argc > 2 ? argv[2] : "";
    const bool import = command == "import" && argc > 3;
    const bool exportKey = command == "export" && (argc == 4 || argc == 5);
    if (!import && !exportKey) {
        std::cerr << kUsage;
        return 2;
    }
    // Refused hive files were reported on stderr; a hive that cannot be saved must not be imported into.
    if (!SetRegistryFolder(argv[1]) && import) {
        std::cerr << "regimport: a hive file in " << argv[1] << " is refused; nothing imported\n";
        return 1;
    }
    // The holder keeps the hives in its memory and saves them whole: its next save would be refused (or, for a
    // program that does not check, write over the import).
    if (import && RegistryHeldElsewhere()) {
        std::cerr << "regimport: a running shell or another program holds the hives in " << argv[1]
                  << "; stop it first. Nothing imported\n";
        return 1;
    }
    return import ? Import(argc - 3, argv + 3) : Export(argv[3], argc == 5 ? argv[4] : nullptr);
}
