/*
 * Reads the whole hotlist into memory for ParseHotlist and remembers the file's write time, which
 * the staleness check later compares with that of the freshly opened file.
 */
#include "OperaFavoriteLoader.h"

#include "HotlistParser.h"

#include "platform/Files.h"

#include <new>
#include <string_view>
#include <vector>

namespace Parvel::Services::WebFavorites {
namespace {

platform::FileResult<platform::File> OpenForReading(const Bstrlib::BString& path) {
    return platform::File::Open(Bstrlib::View(path), platform::FileAccess::Read,
                                platform::FileDisposition::OpenExisting);
}

}  // namespace

WebFavoriteCollectionPtr OperaFavoriteLoader::Load(bool skipFolderContents, std::uint32_t maximumCount) {
    result_.reset();
    auto file = OpenForReading(path_);
    if (!file) return nullptr;
    const auto size = file->Size();
    if (!size) return nullptr;
    std::vector<char> bytes;
    try {
        bytes.resize(*size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    const auto written = file->LastWriteTime();
    if (!written) return nullptr;
    // Taken before the bytes are read, so a save that lands after this point carries a later time
    // and shows as stale.
    loadedFileTime_ = *written;
    const auto read = file->Read(bytes.data(), bytes.size());
    // A short read counts as a failure: a cut-off text could still parse and pass for a shorter
    // hotlist.
    if (!read || *read != bytes.size()) return nullptr;
    result_ = ParseHotlist(std::string_view(bytes.data(), bytes.size()), skipFolderContents, maximumCount);
    return result_;
}

bool OperaFavoriteLoader::IsDataStaleSinceLoad() {
    const auto file = OpenForReading(path_);
    if (!file) return false;
    const auto written = file->LastWriteTime();
    // Equal times compare as 0, so an unchanged file is not stale.
    return written && platform::CompareFileTime(&loadedFileTime_, &*written) < 0;
}

}  // namespace Parvel::Services::WebFavorites
