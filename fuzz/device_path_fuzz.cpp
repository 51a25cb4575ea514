// Fuzzes device paths: the input, read as UTF-16 text, is made canonical and mapped to a host path. A path
// that maps must stay inside the device root, whatever its ".." and separators.

#include "FuzzDevice.h"

#include "platform/DevicePath.h"

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDevice device;
    static const std::filesystem::path root = platform::GetDeviceRoot().lexically_normal();
    std::u16string path(size / 2, u'\0');
    for (std::size_t i = 0; i < path.size(); ++i) {
        path[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    (void)platform::CanonicalDevicePath(path);
    const auto host = platform::HostPath(path);
    if (host.ok()) {
        const std::filesystem::path mapped = host.value().lexically_normal();
        const auto relative = mapped.lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..") {
            std::abort();
        }
    }
    return 0;
}
