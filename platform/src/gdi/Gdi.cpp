/*
 * Simulates a small part of GDI in memory: contexts, 32-bit bitmaps and icons live in maps under
 * one lock, and callers hold opaque handles. A caller creates a context and a bitmap, selects the
 * one into the other and draws icons, whose pixels then show through the pointer CreateDIBSection
 * handed out. A bitmap belongs to at most one context at a time and cannot be deleted while
 * selected. Creating a context or a bitmap and drawing can be made to fail on demand.
 */
#include "platform/Gdi.h"

#include "../machine/FailureInjection.h"
#include "platform/Errors.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {
namespace {

constexpr int kCreateDC = 1;
constexpr int kCreateDIB = 2;
constexpr int kDrawIcon = 3;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
// The standard icon size, SM_CXICON and SM_CYICON; the device's is 32.
std::atomic<int> g_iconSize{32};

struct Dib {
    int width;
    int height;
    bool bottomUp;
    // The caller reaches this buffer through a raw pointer, so it must not be resized or replaced
    // while the bitmap lives.
    std::vector<std::uint32_t> pixels;
    // Set while a context holds the bitmap; blocks a second selection and deletion.
    bool selected = false;

    // Maps a top-down y to storage: with height 4, y 0 is row 3 in a bottom-up bitmap and row 0
    // otherwise. There is no range check; Draw clips first.
    std::uint32_t& At(int x, int y) {
        const int row = bottomUp ? height - 1 - y : y;
        return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

struct Icon {
    int width;
    int height;
    std::vector<std::uint32_t> colour;
    // True marks a transparent pixel; same size and order as colour, row by row from the top.
    std::vector<bool> mask;
};

struct MemoryContext {
    HGDIOBJ selected;
    int backgroundMode = OPAQUE;
};

// Handles are serial numbers shifted left, never reused and never dereferenced: they fit 32 bits and a stale
// one is simply unknown.
struct GdiState {
    std::mutex mutex;
    std::map<HDC, MemoryContext> contexts;
    std::map<HGDIOBJ, std::unique_ptr<Dib>> bitmaps;
    std::map<HICON, Icon> icons;
    std::uintptr_t nextSerial = 1;
    devices::FailureInjection failures;
};

// Never destroyed, so calls made during program exit still find it.
GdiState& State() {
    static GdiState* const state = new GdiState;
    return *state;
}

template <class Handle>
Handle NewHandle(GdiState& state) {
    // The caller holds the lock. Serial 1 gives 0x10 and 2 gives 0x20; all kinds share the
    // counter, so a bitmap and an icon never get the same value, and the stock bitmap's 0x8 cannot
    // come up.
    return reinterpret_cast<Handle>(state.nextSerial++ << 4);
}

// The stock bitmap every memory context starts with: selectable, never deleted, no pixels.
const HGDIOBJ kStockBitmap = reinterpret_cast<HGDIOBJ>(std::uintptr_t{0x8});

void Draw(Dib& target, const Icon& icon, int x, int y, int cx, int cy, UINT flags) {
    for (int row = 0; row < cy; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= target.height) continue;
        // Nearest-pixel scaling: a 32-high icon drawn 16 high takes source row 10 for row 5. As
        // row stays below cy, the result stays below the icon's height.
        const int sy = row * icon.height / cy;
        for (int column = 0; column < cx; ++column) {
            const int tx = x + column;
            if (tx < 0 || tx >= target.width) continue;
            const std::size_t source =
                static_cast<std::size_t>(sy) * static_cast<std::size_t>(icon.width) + column * icon.width / cx;
            std::uint32_t& pixel = target.At(tx, ty);
            const bool transparent = icon.mask[source];
            if (flags == DI_MASK) {
                pixel = transparent ? kWhite : 0;
            } else if (flags == DI_IMAGE) {
                // The image alone ignores the mask; with both flags, transparent pixels keep what
                // the target had.
                pixel = icon.colour[source];
            } else if (!transparent) {
                pixel = icon.colour[source];
            }
        }
    }
}

}  // namespace

HDC CreateCompatibleDC(HDC) {
    GdiState& state = State();
    if (state.failures.Take(kCreateDC)) return nullptr;
    std::lock_guard<std::mutex> lock(state.mutex);
    const HDC dc = NewHandle<HDC>(state);
    state.contexts.emplace(dc, MemoryContext{kStockBitmap});
    return dc;
}

BOOL DeleteDC(HDC dc) {
    GdiState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.contexts.find(dc);
    if (found == state.contexts.end()) return 0;
    const auto bitmap = state.bitmaps.find(found->second.selected);
    // Frees the bitmap for another context or for deletion; the stock bitmap is not in the map and
    // is skipped.
    if (bitmap != state.bitmaps.end()) bitmap->second->selected = false;
    state.contexts.erase(found);
    return 1;
}

int SetBkMode(HDC dc, int mode) {
    GdiState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.contexts.find(dc);
    if (found == state.contexts.end()) return 0;
    return std::exchange(found->second.backgroundMode, mode);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    GdiState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto context = state.contexts.find(dc);
    if (context == state.contexts.end()) return nullptr;
    const HGDIOBJ previous = context->second.selected;
    // Without this return, a bitmap selected again into its own context would be refused below as
    // already selected.
    if (object == previous) return previous;
    if (object != kStockBitmap) {
        const auto bitmap = state.bitmaps.find(object);
        // Refusal comes before any change, so the context keeps its previous bitmap.
        if (bitmap == state.bitmaps.end() || bitmap->second->selected) return nullptr;
        bitmap->second->selected = true;
    }
    const auto old = state.bitmaps.find(previous);
    if (old != state.bitmaps.end()) old->second->selected = false;
    context->second.selected = object;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    std::unique_ptr<Dib> deleted;  // freed outside the lock
    GdiState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.bitmaps.find(object);
    if (found == state.bitmaps.end() || found->second->selected) return 0;
    deleted = std::move(found->second);
    state.bitmaps.erase(found);
    return 1;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, void*, DWORD) {
    // Cleared first, so that each failing return below leaves the caller a null pointer.
    if (bits != nullptr) *bits = nullptr;
    GdiState& state = State();
    if (state.failures.Take(kCreateDIB)) return nullptr;
    if (info == nullptr || bits == nullptr) return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const bool supported = header.biPlanes == 1 && header.biBitCount == 32 &&
                           (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS);
    constexpr LONG kLargestSide = 1 << 14;
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (!supported || header.biWidth <= 0 || header.biWidth > kLargestSide || height <= 0 || height > kLargestSide) {
        return nullptr;
    }
    // A positive height means bottom-up rows. The pixels start at zero, and moving the owner into
    // the map leaves their buffer where the caller's pointer leads.
    auto dib = std::make_unique<Dib>(Dib{header.biWidth, height, header.biHeight > 0,
                                         std::vector<std::uint32_t>(static_cast<std::size_t>(header.biWidth) *
                                                                    static_cast<std::size_t>(height))});
    std::lock_guard<std::mutex> lock(state.mutex);
    const HBITMAP bitmap = NewHandle<HBITMAP>(state);
    *bits = dib->pixels.data();
    state.bitmaps.emplace(bitmap, std::move(dib));
    return bitmap;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
    GdiState& state = State();
    if (state.failures.Take(kDrawIcon)) return 0;
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto context = state.contexts.find(dc);
    const auto source = state.icons.find(icon);
    if (context == state.contexts.end() || source == state.icons.end()) return 0;
    const auto target = state.bitmaps.find(context->second.selected);
    // The stock bitmap has no entry, so drawing into a context without a selected bitmap fails.
    if (target == state.bitmaps.end() || (flags & DI_NORMAL) == 0) return 0;
    // The mask leaves DI_MASK, DI_IMAGE or both, which Draw tells apart by equality. A size of
    // zero or less means the icon's own.
    Draw(*target->second, source->second, x, y, cx > 0 ? cx : source->second.width,
         cy > 0 ? cy : source->second.height, flags & DI_NORMAL);
    return 1;
}

int GetSystemMetrics(int index) { return index == SM_CXICON || index == SM_CYICON ? g_iconSize.load() : 0; }

BOOL DestroyIcon(HICON icon) {
    GdiState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.icons.erase(icon) != 0 ? 1 : 0;
}

namespace icon_simulation {

HICON CreateIcon(int width, int height, std::vector<std::uint32_t> colour, std::vector<bool> mask) {
    if (width <= 0 || height <= 0) return nullptr;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Draw indexes both arrays without checks, so their sizes must match exactly.
    if (colour.size() != count || mask.size() != count) return nullptr;
    GdiState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const HICON icon = NewHandle<HICON>(state);
    state.icons.emplace(icon, Icon{width, height, std::move(colour), std::move(mask)});
    return icon;
}

}  // namespace icon_simulation

namespace gdi_simulation {

void FailCreateCompatibleDC(int nth) { State().failures.Inject(kCreateDC, E_INVALIDARG, nth); }
void FailCreateDIBSection(int nth) { State().failures.Inject(kCreateDIB, E_INVALIDARG, nth); }
void FailDrawIconEx(int nth) { State().failures.Inject(kDrawIcon, E_INVALIDARG, nth); }

std::size_t LiveObjectCount() {
    GdiState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Icons and the stock bitmap are not counted.
    return state.contexts.size() + state.bitmaps.size();
}

// Clears the injected failures; live objects and the icon size stay.
void Reset() { State().failures.Clear(); }

void SetIconSize(int pixels) { g_iconSize.store(pixels); }

}  // namespace gdi_simulation

}  // namespace platform
