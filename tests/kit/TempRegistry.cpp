/*
 * Swaps the process-wide registry onto a new temporary folder and back again. The constructor and
 * restart() both reset before they set the folder, so the hives start from what the files there
 * hold. The hive file helpers work on the disk alone, and restart() is what loads a hand-written
 * file.
 */
#include "kit/TempRegistry.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testkit {
namespace {

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "parvel-registry-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be writable and afterwards
    // holds the real name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder for the registry");
    return pattern;
}

}  // namespace

// The old folder has to be read before the body sets the new one.
TempRegistry::TempRegistry() : folder_(MakeTemporaryFolder()), previous_(platform::GetRegistryFolder()) {
    platform::ResetRegistry();
    platform::SetRegistryFolder(folder_);
}

TempRegistry::~TempRegistry() {
    platform::ResetRegistry();
    // With no earlier folder, the registry is just left reset.
    if (!previous_.empty()) platform::SetRegistryFolder(previous_);
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void TempRegistry::createKey(platform::HKEY root, std::u16string_view path) const {
    // A string_view need not end in a null, which c_str() below supplies.
    const std::u16string subKey(path);
    platform::HKEY key = nullptr;
    if (platform::RegCreateKeyEx(root, subKey.c_str(), &key, nullptr) != platform::ERROR_SUCCESS) {
        throw std::runtime_error("cannot create a registry key");
    }
    platform::RegCloseKey(key);
}

std::filesystem::path TempRegistry::hiveFile(platform::HKEY root) const {
    return folder_ / (root == platform::HKEY_CURRENT_USER ? "HKEY_CURRENT_USER.reg" : "HKEY_LOCAL_MACHINE.reg");
}

std::string TempRegistry::readHiveFile(platform::HKEY root) const {
    std::ifstream stream(hiveFile(root), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void TempRegistry::writeHiveFile(platform::HKEY root, std::string_view utf8) const {
    std::ofstream stream(hiveFile(root), std::ios::binary | std::ios::trunc);
    stream.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
}

bool TempRegistry::restart() const {
    platform::ResetRegistry();
    return platform::SetRegistryFolder(folder_);
}

}  // namespace testkit
