#include "FontLink.h"

#include "platform/Font.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ondrel::font {

namespace {

// The system font's own links are read into a buffer of this many units; a longer value is not carried over.
constexpr std::size_t kLinkBufferUnits = 256;

// The system font's link value, up to its first zero; none when it is missing or longer than the buffer.
bool ReadSystemFontLinks(platform::HKEY key, std::u16string& links) {
    char16_t buffer[kLinkBufferUnits] = {};
    platform::DWORD size = sizeof(buffer);
    if (platform::RegQueryValueEx(key, platform::kSystemFontFace, nullptr, reinterpret_cast<platform::BYTE*>(buffer),
                                  &size) != platform::ERROR_SUCCESS) {
        return false;
    }
    // The stored value need not end with a zero: never read past what was returned.
    const std::size_t units = std::min<std::size_t>(size / sizeof(char16_t), kLinkBufferUnits);
    links.assign(buffer, std::find(buffer, buffer + units, u'\0'));
    return true;
}

}  // namespace

void WriteFallbackLink(std::u16string_view faceName) {
    platform::HKEY key = nullptr;
    if (platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, platform::kFontLinkKey, &key, nullptr) !=
        platform::ERROR_SUCCESS) {
        return;
    }
    std::u16string links;
    if (ReadSystemFontLinks(key, links)) {
        links += u';';
    }
    links += platform::kSystemFontFile;
    links += u',';
    links += platform::kSystemFontFace;

    const std::u16string valueName(faceName);
    const auto size = static_cast<platform::DWORD>((links.size() + 1) * sizeof(char16_t));
    // Saved when written (a failed save reports itself): no end of the process leaves it to the hives' release.
    if (platform::RegSetValueEx(key, valueName.c_str(), platform::REG_SZ,
                                reinterpret_cast<const platform::BYTE*>(links.c_str()), size) == platform::ERROR_SUCCESS) {
        platform::RegFlushKey(key);
    }
    platform::RegCloseKey(key);
}

}  // namespace ondrel::font
