/*
 * Wraps the platform layer's file calls and reduces their error codes to a bool or a byte count.
 * The methods keep nothing between calls, so they can be used in any order. Move alone builds on
 * another of them, asking FindFile about both ends before it picks a platform call. FileSize also
 * reports to the debug output.
 */
#include "FileOperation.h"

#include "platform/DebugOutput.h"
#include "platform/FileAttributes.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <string>

namespace Parvel::IO {
namespace {


std::u16string Number(std::int64_t value) { return platform::Utf8ToUtf16(std::to_string(value)); }

}  // namespace

// Anything whose attributes cannot be read counts as missing, whatever the reason.
bool FileOperation::FindFile(const Bstrlib::BString& path) { return platform::GetFileAttributes(View(path)).ok(); }

bool FileOperation::DelDir(const Bstrlib::BString& path) {
    return platform::RemoveDirectory(View(path)) == platform::FileError::None;
}

bool FileOperation::DelFile(const Bstrlib::BString& path) {
    const auto bits = platform::GetFileAttributeBits(View(path));
    // When the attributes cannot be read the delete is still tried, and its result alone decides.
    if (bits.ok() && (*bits & platform::FILE_ATTRIBUTE_READONLY) != 0) {
        // A file that stays read-only fails the delete below.
        [[maybe_unused]] const platform::FileError cleared =
            platform::SetFileAttributes(View(path), platform::FILE_ATTRIBUTE_NORMAL);
    }
    return platform::DeleteFile(View(path)) == platform::FileError::None;
}

bool FileOperation::Move(const Bstrlib::BString& source, const Bstrlib::BString& destination) {
    if (!FindFile(source)) return false;
    const platform::FileError moved = FindFile(destination) ? platform::ReplaceFile(View(source), View(destination))
                                                            : platform::MoveFile(View(source), View(destination));
    return moved == platform::FileError::None;
}

std::int64_t FileOperation::FileSize(const Bstrlib::BString& path) {
    auto file = platform::File::Open(View(path), platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    if (!file.ok()) {
        platform::OutputDebugString(u"file handle is invalid NULL \r\n");
        return -1;
    }
    const auto size = file->Size();
    // An empty file gives 0, so -1 stays distinct as the failure value.
    const std::int64_t bytes = size.ok() ? static_cast<std::int64_t>(*size) : -1;
    // A size error writes two lines: the error number here, then "File Size: -1" below.
    if (!size.ok()) {
        platform::OutputDebugString(u"Error when getting file size: " + Number(static_cast<std::int64_t>(size.error())) +
                                    u"\r\n");
    }
    platform::OutputDebugString(u"File Size: " + Number(bytes) + u"\r\n");
    return bytes;
}

}  // namespace Parvel::IO
