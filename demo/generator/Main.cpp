// Writes the demo package to a device root: the text sources as UTF-16 with a byte-order mark, the built movies,
// the pictures, the font, the signed root package with the machine hive that holds its key, and the device's
// own data the service pages show (settings, ring tones, messages, the Start Menu, the hotlist, the music
// library and the ticker's entry).
// Usage: demo_package <text sources folder> <device root folder> <package key: 64 hex digits> <font file>

#include "AlbumPictures.h"
#include "DeviceSeeds.h"
#include "LauncherSeeds.h"
#include "Movies.h"
#include "MusicSeeds.h"
#include "PackageFiles.h"
#include "ServicePages.h"
#include "TickerSeeds.h"

#include "platform/DevicePath.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

bool Fail(const char* what) {
    std::fprintf(stderr, "demo_package: %s\n", what);
    return false;
}

bool WritePackage(const fs::path& sources, const fs::path& root, const demo::PackageKey& key, const fs::path& font) {
    platform::SetDeviceRoot(root);
    if (!demo::CopyTextTree(sources, root)) return Fail("the text sources could not be copied");
    std::vector<std::uint8_t> rootMovie = demo::RootMovie();
    demo::AppendIntegrityTrailer(rootMovie, key);
    if (!demo::WriteHostFile(root / "Movies" / "root.ondrel", rootMovie)) return Fail("cannot write the root movie");
    if (!demo::WriteHomePackage() || !demo::WriteListsPackage()) return Fail("cannot write the page packages");
    if (!demo::WriteServicePages()) return Fail("cannot write the service pages");
    if (!demo::WritePictures() || !demo::WriteAlbumPictures()) return Fail("cannot write the pictures");
    if (!demo::WriteRingTones()) return Fail("cannot write the ring tones");
    if (!demo::WriteMessageStore()) return Fail("cannot write the messaging store");
    if (!demo::WriteLauncherFiles()) return Fail("cannot write the Start Menu and the hotlist");
    if (!demo::WriteMusicLibrary()) return Fail("cannot write the music library");
    const std::string machine = demo::MachineHive(key) + demo::MachineStatusSections() + demo::ProgramSlotSections() +
                                demo::TickerProgramSections();
    const std::string user = demo::UserHive() + demo::TickerEntrySections();
    using Bytes = std::vector<std::uint8_t>;
    if (!demo::WriteHostFile(root / "HKEY_LOCAL_MACHINE.reg", Bytes(machine.begin(), machine.end())) ||
        !demo::WriteHostFile(root / "HKEY_CURRENT_USER.reg", Bytes(user.begin(), user.end())) ||
        !demo::KeepPrivate(root / "HKEY_LOCAL_MACHINE.reg") || !demo::KeepPrivate(root / "HKEY_CURRENT_USER.reg")) {
        return Fail("cannot write the hives");
    }
    std::error_code failed;
    fs::create_directories(root / "Fonts", failed);
    fs::copy_file(font, root / "Fonts" / "DejaVuSans.ttf", fs::copy_options::overwrite_existing, failed);
    if (failed) return Fail("cannot copy the font");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: demo_package <text sources> <device root> <package key> <font file>\n");
        return 2;
    }
    const std::optional<demo::PackageKey> key = demo::ParsePackageKey(argv[3]);
    if (!key) {
        std::fprintf(stderr, "demo_package: the package key must be 64 hexadecimal digits\n");
        return 2;
    }
    return WritePackage(argv[1], argv[2], *key, argv[4]) ? 0 : 1;
}
