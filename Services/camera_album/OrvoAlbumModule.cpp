/*
 * Builds the album's item list from the indexer's file and answers index lookups on it. Reload
 * takes the process lock, then the named mutex, and lets ReadList pull lines from MediaListReader;
 * ItemOf turns each line into an item or skips it. The old list is cleared only once the file is
 * open, so an earlier failure leaves it usable. GetItem returns a pointer into the vector, which a
 * later Reload or RemoveItem may invalidate, so callers must not keep it across either.
 */
#include "OrvoAlbumModule.h"

#include "AlbumLog.h"
#include "AnimatedGif.h"
#include "MediaListReader.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/WaitableMutex.h"

#include <new>
#include <string_view>

namespace Parvel::Services::CameraAlbum {
namespace {

constexpr std::size_t kFirstCapacity = 64;
// The extensions compared below have three units, so a cut at five cannot make a longer one match:
// "mp4backup" becomes "mp4ba".
constexpr std::size_t kLongestExtension = 5;

bool Exists(std::u16string_view path) { return static_cast<bool>(platform::GetFileAttributes(path)); }

// The text after the path's last ".", cut to five units, in lower case; empty without a ".".
std::u16string Extension(std::u16string_view path) {
    const std::size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    std::u16string extension(path.substr(dot + 1, kLongestExtension));
    for (char16_t& unit : extension) unit = platform::ToLower(unit);
    return extension;
}

// A file that cannot be read counts as not animated, so its item stays in the list but is not
// playable.
bool IsAnimatedGifFile(std::u16string_view path) {
    const auto bytes = platform::ReadWholeFile(path);
    return bytes && IsAnimatedGif(bytes.value().data(), bytes.value().size());
}

// The item of a line whose file exists, or nullopt for a line that is skipped (no path, a missing file, WMV).
std::optional<MediaItem> ItemOf(std::u16string_view line) {
    std::optional<MediaListLine> fields = ParseMediaListLine(line);
    if (!fields || !Exists(fields->path)) return std::nullopt;
    MediaItem item;
    const std::u16string extension = Extension(fields->path);
    if (extension == u"wmv") return std::nullopt;
    // Any other extension, or none, keeps the type and playable flag that a new MediaItem starts
    // with.
    if (extension == u"avi" || extension == u"3gp" || extension == u"mp4" || extension == u"3g2") {
        item.type = MediaType::Video;
        item.playable = true;
    } else if (extension == u"gif") {
        item.type = MediaType::Gif;
        item.playable = IsAnimatedGifFile(fields->path);
    }
    // Moved only now, because the extension and the GIF check above still needed the path.
    item.path = std::move(fields->path);
    item.text = std::move(fields->text);
    item.a = fields->a;
    item.b = fields->b;
    return item;
}

}  // namespace

COrvoAlbumModule::COrvoAlbumModule() : m_hMutex(platform::OpenWaitableMutex(kMediaListMutexName)) {
    AlbumLog(u"COrvoAlbumModule::COrvoAlbumModule");
}

COrvoAlbumModule::~COrvoAlbumModule() {
    if (m_hMutex != nullptr) platform::CloseHandle(m_hMutex);
    AlbumLog(u"COrvoAlbumModule::~COrvoAlbumModule");
}

const MediaItem* COrvoAlbumModule::GetItem(std::int64_t index) const {
    // Compared in 64 bits before narrowing, so an index of 4294967296 is not cut to 0 where size_t
    // has 32 bits.
    if (index < 0 || static_cast<std::uint64_t>(index) >= m_Items.size()) return nullptr;
    return &m_Items[static_cast<std::size_t>(index)];
}

void COrvoAlbumModule::RemoveItem(std::size_t index) {
    if (index < m_Items.size()) m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(index));
}

bool COrvoAlbumModule::Reload() {
    const std::lock_guard<std::mutex> lock(m_Lock);
    // Checked before the mutex, so a missing list fails at once instead of after a wait of up to 5
    // s.
    if (!Exists(kMediaListPath)) return false;
    // Without a mutex handle the reload goes ahead unguarded against the indexer; with one, any
    // result but Taken gives up.
    if (m_hMutex != nullptr &&
        platform::WaitForWaitableMutex(m_hMutex, kMutexWaitMilliseconds) != platform::MutexWait::Taken) {
        return false;
    }
    const bool read = ReadList();
    if (m_hMutex != nullptr) platform::ReleaseWaitableMutex(m_hMutex);
    return read;
}

bool COrvoAlbumModule::ReadList() {
    auto file = platform::File::Open(kMediaListPath, platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    if (!file) return false;
    // clear() keeps the vector's capacity, so the reserve below runs only while nothing has been
    // allocated yet.
    m_Items.clear();
    m_uEnableSlideshow = 0;
    // The reader calls back into file by reference, so file must outlive it. A failed read looks
    // like the end of the file: the items read so far stay and the reload still succeeds.
    MediaListReader reader([&file](std::uint8_t* buffer, std::size_t count) -> std::size_t {
        const auto read = file.value().Read(buffer, count);
        return read ? read.value() : 0;
    });
    for (std::u16string line = reader.NextLine(); !line.empty(); line = reader.NextLine()) {
        std::optional<MediaItem> item = ItemOf(line);
        if (!item) continue;
        try {
            if (m_Items.capacity() == 0) m_Items.reserve(kFirstCapacity);
            m_Items.push_back(std::move(*item));
        } catch (const std::bad_alloc&) {
            break;  // what was read so far stays
        }
        if (m_Items.back().type == MediaType::StillImage) m_uEnableSlideshow = 1;
        // Skipped lines do not count towards the limit: 120 lines of which 21 are skipped still
        // give 99 items.
        if (m_Items.size() == kMostItems) break;
    }
    return true;
}

}  // namespace Parvel::Services::CameraAlbum
