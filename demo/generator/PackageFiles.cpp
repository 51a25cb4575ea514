/*
 * Makes a demo package's content in memory and stores files on the host or folders on the device.
 * CopyTextTree converts each text source and hands the bytes to WriteHostFile, while
 * AppendIntegrityTrailer, Bitmap and MachineHive only fill or return a buffer and leave the
 * writing to their caller. The key from ParsePackageKey has to reach both AppendIntegrityTrailer
 * and MachineHive unchanged, since the hive must carry the key the trailer was made with.
 */
#include "PackageFiles.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>

namespace demo {

namespace fs = std::filesystem;

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends the lowest `bytes` bytes of the value, least significant first: 54 in four bytes gives
// 36 00 00 00 in hexadecimal. At most four may be asked for, as a shift by 32 is undefined.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::optional<PackageKey> ParsePackageKey(std::string_view hex) {
    PackageKey key{};
    // Checked before the loop, which reads two digits for each key byte and so relies on the exact
    // length.
    if (hex.size() != key.size() * 2) return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit is the upper half: "3f" gives 3 * 16 + 15 = 63.
        key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return key;
}

bool WriteHostFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code failed;
    // The error is left unread: a bare file name has no parent to make, yet can be written. If a
    // needed folder is absent, the open below fails and the result is false.
    fs::create_directories(path.parent_path(), failed);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool KeepPrivate(const fs::path& path) {
    std::error_code failed;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, failed);
    return !failed;
}

bool MakeDeviceFolders(std::u16string_view folder) {
    // The search starts at 1 to pass the leading backslash: "\Movies\Icons" makes "\Movies" first,
    // then the whole path once no separator is left.
    for (std::size_t end = folder.find(u'\\', 1);; end = folder.find(u'\\', end + 1)) {
        const platform::FileError made = platform::CreateDirectory(folder.substr(0, end));
        // A folder that already exists counts as made, so calls for paths with common parents
        // succeed.
        if (made != platform::FileError::None && made != platform::FileError::AlreadyExists) return false;
        if (end == std::u16string_view::npos) return true;
    }
}

bool CopyTextTree(const fs::path& sources, const fs::path& root) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<std::u16string> text = platform::Utf8ToUtf16Strict(utf8);
        if (!text) {
            std::fprintf(stderr, "not UTF-8: %s\n", entry.path().c_str());
            return false;
        }
        std::vector<std::uint8_t> bytes{0xFF, 0xFE};
        // Each unit is stored low byte first, to match the mark above: "A" becomes 41 00.
        for (const char16_t unit : *text) {
            bytes.push_back(static_cast<std::uint8_t>(unit));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        const fs::path target = root / fs::relative(entry.path(), sources);
        if (!WriteHostFile(target, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", target.c_str());
            return false;
        }
    }
    return true;
}

void AppendIntegrityTrailer(std::vector<std::uint8_t>& package, const PackageKey& key) {
    std::random_device source;
    std::array<std::uint8_t, 32> block{};
    for (std::uint8_t& byte : block) byte = static_cast<std::uint8_t>(source());
    package.insert(package.end(), block.begin(), block.end());
    // The package grows by 64 bytes in all, so its content must be complete before this call.
    for (std::size_t i = 0; i < block.size(); ++i) package.push_back(static_cast<std::uint8_t>(block[i] ^ key[i]));
}

std::vector<std::uint8_t> Bitmap(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel) {
    // Rows are padded to a multiple of four bytes, as the format requires: width 5 needs 15 bytes,
    // and (15 + 3) & ~3 gives 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height);
    constexpr std::uint32_t kHeaders = 14 + 40;
    std::vector<std::uint8_t> out{'B', 'M'};
    Put(out, kHeaders + pixelBytes, 4);
    Put(out, 0, 4);
    Put(out, kHeaders, 4);
    // The information header: size, width, height, one plane, 24 bits, no compression, 72 dpi, no palette.
    for (const auto& [value, bytes] : {std::pair{40u, 4}, std::pair{static_cast<std::uint32_t>(width), 4},
                                       std::pair{static_cast<std::uint32_t>(height), 4}, std::pair{1u, 2},
                                       std::pair{24u, 2}, std::pair{0u, 4}, std::pair{pixelBytes, 4},
                                       std::pair{2835u, 4}, std::pair{2835u, 4}, std::pair{0u, 4}, std::pair{0u, 4}}) {
        // The field widths add up to 40, which kHeaders counts on: the pixels then start at offset
        // 54.
        Put(out, value, bytes);
    }
    // A positive height in the header means that the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixel(x, y);
            // The lowest byte of 0xRRGGBB is blue, so the file gets blue, green, red.
            out.push_back(static_cast<std::uint8_t>(rgb));
            out.push_back(static_cast<std::uint8_t>(rgb >> 8));
            out.push_back(static_cast<std::uint8_t>(rgb >> 16));
        }
        out.resize(start + rowBytes, 0);
    }
    return out;
}

std::string MachineHive(const PackageKey& key) {
    std::string text = "[HKEY_LOCAL_MACHINE\\Software\\Orvo\\Parvel]\n\"PackageKey\"=hex:";
    // Room for a comma, two digits and the terminating null.
    char byte[4];
    for (std::size_t i = 0; i < key.size(); ++i) {
        std::snprintf(byte, sizeof byte, i == 0 ? "%02x" : ",%02x", key[i]);
        text += byte;
    }
    return text + "\n";
}

}  // namespace demo
