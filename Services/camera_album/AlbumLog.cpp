/*
 * Builds one debugger line from the UTC time, a fixed tag and the message formatted from the
 * arguments that AlbumLog packs.
 */
#include "AlbumLog.h"

#include "platform/DebugOutput.h"
#include "platform/WallClock.h"

#include <string>

namespace Parvel::Services::CameraAlbum {
namespace {

constexpr std::size_t kLongestMessage = 255;

}  // namespace

void AlbumLogV(const char16_t* format, const platform::FormatArg* args, std::size_t count) {
    platform::SYSTEMTIME now{};
    platform::GetSystemTime(&now);
    std::u16string message = platform::FormatV(format, args, count);
    // A message of 255 units is kept whole; at 256 the format text replaces it, placeholders
    // unfilled.
    if (message.size() > kLongestMessage) message = format;
    // One write, so that lines of two threads never interleave.
    platform::OutputDebugString(platform::Format(u"%02d:%02d:%02d ", now.wHour, now.wMinute, now.wSecond) +
                                u"Album Gizmo: " + message + u"\n");
}

}  // namespace Parvel::Services::CameraAlbum
