// The shell's file icons: pictures beside the files, else a default icon per
// kind.

#include "platform/Files.h"
#include "platform/Gdi.h"
#include "platform/ShellFiles.h"
#include "platform/Text.h"

#include <FreeImage.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
struct MemoryDeleter {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

constexpr int kDefaultIconSize = 32;

// The picture file decoded as an icon: colour from its pixels, transparent
// where alpha is below one half.
HICON IconFromPicture(std::u16string_view picturePath) {
    auto bytes = ReadWholeFile(picturePath);
    if (!bytes || bytes.value().empty()) return nullptr;
    // The memory stream reads from the buffer without copying it, so `bytes` must outlive it;
    // being declared first, it is destroyed last.
    const std::unique_ptr<FIMEMORY, MemoryDeleter> memory(
        FreeImage_OpenMemory(bytes.value().data(), static_cast<DWORD>(bytes.value().size())));
    if (!memory) return nullptr;
    // The format is judged by the content, not the extension, so PNG data in a file named .ico
    // still decodes.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory.get(), 0);
    if (format != FIF_PNG && format != FIF_ICO) return nullptr;
    const BitmapPtr decoded(FreeImage_LoadFromMemory(format, memory.get(), 0));
    if (!decoded) return nullptr;
    // Brings palette and 24-bit pictures to four bytes a pixel, which the loop below counts on
    // when it steps by 4 * x and reads an alpha byte.
    const BitmapPtr pixels(FreeImage_ConvertTo32Bits(decoded.get()));
    if (!pixels) return nullptr;
    const int width = static_cast<int>(FreeImage_GetWidth(pixels.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(pixels.get()));
    std::vector<std::uint32_t> colour;
    std::vector<bool> mask;
    colour.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    mask.reserve(colour.capacity());
    // The library keeps the bottom row first and its pixels as B, G, R, A bytes.
    for (int row = height - 1; row >= 0; --row) {
        const BYTE* line = FreeImage_GetScanLine(pixels.get(), row);
        for (int x = 0; x < width; ++x) {
            const BYTE* pixel = line + 4 * x;
            // Packed as 0xRRGGBB: the bytes 0x10, 0x20, 0x30 (blue, green, red) become 0x302010.
            colour.push_back(std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0]);
            // True marks a transparent pixel: alpha 0x7F is left out, 0x80 is drawn.
            mask.push_back(pixel[3] < 0x80);
        }
    }
    return icon_simulation::CreateIcon(width, height, std::move(colour), std::move(mask));
}

// A plain square of one colour, the default look of a kind.
HICON DefaultIcon(std::uint32_t colour) {
    // 32 * 32 gives 1024 entries, for the colours and the mask alike; a mask of all false makes
    // the square opaque.
    const std::size_t count = kDefaultIconSize * kDefaultIconSize;
    return icon_simulation::CreateIcon(kDefaultIconSize, kDefaultIconSize, std::vector<std::uint32_t>(count, colour),
                                       std::vector<bool>(count, false));
}

bool EndsWithCaseless(std::u16string_view text, std::u16string_view suffix) {
    // Keeps the subtraction below from wrapping round when the text is shorter than the suffix.
    if (text.size() < suffix.size()) return false;
    const std::u16string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (ToLower(tail[i]) != ToLower(suffix[i])) return false;
    }
    return true;
}

// The file itself must exist, even when a picture lies beside it. The extension is added to the
// whole name, so "\a.exe" looks for "\a.exe.png", then "\a.exe.ico"; a picture that does not
// decode is passed over like a missing one. Folders are told apart before the name is looked at,
// so a folder named "x.exe" gets the folder colour.
HICON StandardIcon(std::u16string_view devicePath) {
    const auto attributes = GetFileAttributes(devicePath);
    if (!attributes) return nullptr;
    for (const std::u16string_view extension : {u".png", u".ico"}) {
        if (HICON icon = IconFromPicture(std::u16string(devicePath) + std::u16string(extension))) return icon;
    }
    if (attributes->isDirectory) return DefaultIcon(0xE0C060);
    if (EndsWithCaseless(devicePath, u".exe") || EndsWithCaseless(devicePath, u".lnk")) return DefaultIcon(0x3070C0);
    return DefaultIcon(0xC0C0C0);
}

// The mutex guards only the provider; the counter is atomic and is changed and read without it.
struct IconState {
    std::mutex mutex;
    shell_simulation::IconProvider provider;
    std::atomic<std::size_t> requests{0};
};

IconState& State() {
    static IconState state;
    return state;
}

}  // namespace

// Only calls that ask for an icon and bring a large enough structure are counted, and a null or
// empty path still counts. From there on hIcon is overwritten, so a failed call leaves it null
// rather than stale.
DWORD_PTR SHGetFileInfo(const char16_t* path, DWORD, SHFILEINFO* info, UINT infoSize, UINT flags) {
    if (info == nullptr || infoSize < sizeof(SHFILEINFO) || (flags & SHGFI_ICON) == 0) return 0;
    IconState& state = State();
    ++state.requests;
    info->hIcon = nullptr;
    if (path == nullptr || *path == 0) return 0;
    shell_simulation::IconProvider provider;
    {
        // The provider is copied under the lock and called outside it, so it may itself call
        // SetIconProvider without a deadlock.
        std::lock_guard<std::mutex> lock(state.mutex);
        provider = state.provider;
    }
    info->hIcon = provider ? provider(path) : StandardIcon(path);
    return info->hIcon != nullptr ? 1 : 0;
}

namespace shell_simulation {

// An empty provider brings the standard icons back. A request that has already copied the old one
// still finishes with it.
void SetIconProvider(IconProvider provider) {
    IconState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.provider = std::move(provider);
}

std::size_t IconRequestCount() { return State().requests; }

}  // namespace shell_simulation

}  // namespace platform
