// The running program's own file URL.
//
// The system names files by device paths, so the program's URL is the device path of its executable:
// when the executable lies inside the device root, its path below the root ("\Programs\Parvel"); otherwise
// (the usual case: the device root is the folder "device" beside the executable) the program is taken to
// live in the device root itself ("\Parvel"). Either way, names made absolute against this URL, such as
// the configuration file, resolve in the program's own device folder.

#include "tarnwell/URL.h"

#include "platform/DevicePath.h"
#include "platform/Text.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tarnwell {

namespace {

Bstrlib::BString ToBString(const std::u16string& text) {
    return Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
}

URL BuildModuleUrl() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) {
        throw std::runtime_error("URL::GetCurrentModuleUrl failed on GetModuleFileName");
    }
    fs::path below = executable.filename();
    const fs::path root = fs::weakly_canonical(platform::GetDeviceRoot(), error);
    if (!error) {
        const fs::path relative = executable.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") below = relative;
    }
    std::u16string devicePath;
    for (const fs::path& component : below) {
        devicePath += u'\\';
        devicePath += platform::Utf8ToUtf16(component.string());
    }
    URL url(ToBString(devicePath));
    url.EnsureParsed();  // parsed once here, so later reads from any thread change nothing
    return url;
}

}  // namespace

URL& URL::GetCurrentModuleUrl() {
    // Built on first use; a failed attempt throws and the next call tries again.
    static URL moduleUrl = BuildModuleUrl();
    return moduleUrl;
}

}  // namespace tarnwell
