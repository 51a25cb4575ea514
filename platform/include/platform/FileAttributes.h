#pragma once
// File attributes and times of the file layer. Read-only is the host's write permission (a file without any
// write bit is read-only, and the file layer then refuses to delete it or open it for writing, as the platform
// does); hidden is kept in a side table of the file layer under the device root, which is never listed and
// follows its files when they are moved or deleted. Other attributes are not stored.

#include "platform/DevicePath.h"
#include "platform/FileFlags.h"
#include "platform/Types.h"
#include "platform/WallClock.h"

#include <string_view>

namespace platform {

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
// A link to another file or folder (the host's symbolic link); the other bits are those of its target.
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

// The attribute bits of a file or folder: FILE_ATTRIBUTE_NORMAL alone when no other bit is set.
// FileNotFound or PathNotFound as GetFileAttributes gives them.
FileResult<DWORD> GetFileAttributeBits(std::u16string_view devicePath);

// Sets read-only and hidden as the bits say (FILE_ATTRIBUTE_NORMAL, or 0, clears both); the directory bit and
// bits the layer does not keep are ignored.
FileError SetFileAttributes(std::u16string_view devicePath, DWORD attributes);

// The time of the last write of a file or folder (UTC).
FileResult<FILETIME> GetFileLastWriteTime(std::u16string_view devicePath);
// Sets the time of the last write of a file or folder (UTC), as the platform's SetFileTime does.
FileError SetFileLastWriteTime(std::u16string_view devicePath, const FILETIME& time);

}  // namespace platform
