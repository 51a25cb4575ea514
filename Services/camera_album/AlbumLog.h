#pragma once
// The album log: every class of the camera album writes its events to the debugger output as lines
// "hh:mm:ss Album Gizmo: <message>\n", the time of day in UTC from the wall clock. A message longer than
// 255 units is replaced by its format text.

#include "platform/Text.h"

#include <cstddef>

namespace Parvel::Services::CameraAlbum {

// The source the album module's thumbnail functions name in their error lines.
inline constexpr const char16_t* kAlbumModuleSource = u"OrvoAlbumModule";

void AlbumLogV(const char16_t* format, const platform::FormatArg* args, std::size_t count);

// Formats the message with the system's 16-bit printf and writes its line.
template <class... Args>
void AlbumLog(const char16_t* format, const Args&... args) {
    const platform::FormatArg list[sizeof...(Args) + 1] = {platform::FormatArg(args)..., platform::FormatArg(nullptr)};
    AlbumLogV(format, list, sizeof...(Args));
}

}  // namespace Parvel::Services::CameraAlbum
