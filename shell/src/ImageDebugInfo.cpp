/*
 * Collects the images mapped into the process in one walk over the dynamic loader's list. For each
 * it records the path, the address range its loadable segments span and the build-id found in its
 * notes. The program is recognised by being the first image reported.
 */
#include "ImageDebugInfo.h"

#include <climits>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>

namespace Parvel {

namespace {

constexpr std::size_t kNoteAlignment = 4;

// Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8.
std::size_t Aligned(std::size_t size) { return (size + kNoteAlignment - 1) & ~(kNoteAlignment - 1); }

std::string FileName(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProgramPath() {
    char path[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length; a failure
    // gives an empty path.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// Looks for the GNU build-id among the image's notes.
void ReadBuildId(const dl_phdr_info& image, ImageDebugInfo& info) {
    for (ElfW(Half) index = 0; index < image.dlpi_phnum; ++index) {
        const ElfW(Phdr)& header = image.dlpi_phdr[index];
        if (header.p_type != PT_NOTE) continue;
        // Segment addresses are relative to the image's load base; the notes are read from memory,
        // not from the file.
        const auto* note = reinterpret_cast<const unsigned char*>(image.dlpi_addr + header.p_vaddr);
        const unsigned char* const end = note + header.p_memsz;
        while (note + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) record;
            std::memcpy(&record, note, sizeof record);
            const unsigned char* name = note + sizeof record;
            const unsigned char* description = name + Aligned(record.n_namesz);
            // A record that would run past its segment ends the search there; the next note
            // segment is still tried.
            if (description + record.n_descsz > end) break;
            // The name size of 4 counts the terminating zero, which the comparison covers too.
            if (record.n_type == NT_GNU_BUILD_ID && record.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                // A 20-byte id is cut to its first 16 bytes; an 8-byte one leaves the remaining
                // bytes zero.
                std::memcpy(info.guid, description, std::min<std::size_t>(record.n_descsz, sizeof info.guid));
                info.signature = kBuildIdSignature;
                return;
            }
            note = description + Aligned(record.n_descsz);
        }
    }
}

int AddImage(dl_phdr_info* image, std::size_t, void* data) {
    auto& images = *static_cast<std::vector<ImageDebugInfo>*>(data);
    ImageDebugInfo info;
    info.path = images.empty() ? ProgramPath() : std::string(image->dlpi_name != nullptr ? image->dlpi_name : "");
    info.name = FileName(info.path);
    // These start crossed over, so an image without loadable segments keeps address and size 0.
    // Segments at 0x1000 with size 0x500 and at 0x3000 with size 0x200 give address 0x1000 and
    // size 0x2200, gap included.
    std::uintptr_t low = UINTPTR_MAX;
    std::uintptr_t high = 0;
    for (ElfW(Half) index = 0; index < image->dlpi_phnum; ++index) {
        const ElfW(Phdr)& header = image->dlpi_phdr[index];
        if (header.p_type != PT_LOAD) continue;
        low = std::min<std::uintptr_t>(low, image->dlpi_addr + header.p_vaddr);
        high = std::max<std::uintptr_t>(high, image->dlpi_addr + header.p_vaddr + header.p_memsz);
    }
    if (low < high) {
        info.loadAddress = low;
        info.size = high - low;
    }
    ReadBuildId(*image, info);
    images.push_back(std::move(info));
    // Any other value would stop the walk.
    return 0;
}

}  // namespace

std::vector<ImageDebugInfo> LoadedImages() {
    std::vector<ImageDebugInfo> images;
    dl_iterate_phdr(&AddImage, &images);
    return images;
}

}  // namespace Parvel
