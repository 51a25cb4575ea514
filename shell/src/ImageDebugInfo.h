#pragma once
// The images mapped into this process, as the crash dump lists them: the program first, then every loaded
// module in the loader's order, each with its place, its size and its debug identity.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Parvel {

// "GNU" read as a 32-bit number: the image carries a GNU build-id note in place of a CodeView record.
constexpr std::uint32_t kBuildIdSignature = 0x00554E47;

struct ImageDebugInfo {
    std::string name;  // the file name
    std::string path;  // the file the symbols come from (the image itself); empty when unknown
    std::uintptr_t loadAddress = 0;  // where its first segment is mapped
    std::size_t size = 0;            // from its first mapped byte to its last
    // Without a build-id: signature 0 and a GUID of zeros. The age is always 0.
    std::uint32_t signature = 0;
    std::uint32_t age = 0;
    unsigned char guid[16] = {};  // the build-id's first 16 bytes
};

std::vector<ImageDebugInfo> LoadedImages();

}  // namespace Parvel
