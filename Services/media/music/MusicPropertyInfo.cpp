/*
 * Cuts the file name out of a song's location.
 */
#include "music/MusicPropertyInfo.h"

namespace Parvel::Services::Melvane {

void* MusicPropertyInfo::s_pvSwigType = nullptr;

BString MusicPropertyInfo::GetFilename() const {
    const std::u16string_view location = View(Location);
    const std::size_t slash = location.rfind(u'\\');
    // "\a.mp3" has its slash at 0 and comes back whole; "D:\Music\a.mp3" has it at 8 and gives
    // "a.mp3".
    if (slash == std::u16string_view::npos || slash == 0) return Location;
    const std::u16string_view name = location.substr(slash + 1);
    return BString(name.data(), static_cast<std::int32_t>(name.size()));
}

}  // namespace Parvel::Services::Melvane
