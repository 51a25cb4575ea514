/*
 * Reads a binary key from the machine's registry and compares a file's last 64 bytes against it.
 * The caller passes the key from ReadPackageKey into CheckPackageIntegrity.
 */
#include "Parvel/PackageIntegrity.h"

#include "platform/Files.h"
#include "platform/Registry.h"


namespace Parvel {

namespace {

constexpr std::size_t kBlock = 32;
constexpr const char16_t* kSettingsKey = u"Software\\Orvo\\Parvel";
constexpr const char16_t* kKeyValue = u"PackageKey";

}  // namespace

std::optional<PackageKey> ReadPackageKey() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, kSettingsKey, &key) != platform::ERROR_SUCCESS) {
        return std::nullopt;
    }
    PackageKey bytes{};
    platform::DWORD type = platform::REG_NONE;
    // Goes in as the buffer's capacity and comes back as the stored length, so the test below also
    // turns away a shorter value.
    platform::DWORD size = static_cast<platform::DWORD>(bytes.size());
    const platform::LONG result = platform::RegQueryValueEx(key, kKeyValue, &type, bytes.data(), &size);
    platform::RegCloseKey(key);
    if (result != platform::ERROR_SUCCESS || type != platform::REG_BINARY || size != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

bool CheckPackageIntegrity(const Bstrlib::BString& devicePath, const PackageKey& key) {
    auto file = platform::File::Open(Bstrlib::View(devicePath),
                                     platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    if (!file) return false;
    const auto size = file->Size();
    if (!size) return false;
    if (*size < kBlock) return true;
    if (*size < 2 * kBlock) return false;
    std::uint8_t trailer[2 * kBlock];
    // In a 100-byte file this lands on byte 36: bytes 36 to 67 are the first block and 68 to 99
    // the second.
    if (!file->Seek(-static_cast<std::int64_t>(sizeof trailer), platform::SeekOrigin::End)) return false;
    const auto read = file->Read(trailer, sizeof trailer);
    if (!read || *read != sizeof trailer) return false;
    for (std::size_t i = 0; i < kBlock; ++i) {
        // Each byte of the second block must equal the first block's byte XOR the key's: 0xA5 with
        // key byte 0x0F needs 0xAA.
        if (static_cast<std::uint8_t>(trailer[i] ^ key[i]) != trailer[kBlock + i]) return false;
    }
    return true;
}

}  // namespace Parvel
