// Update areas and WM_PAINT. An update area is kept as one bounding rectangle.

#include "WindowSystem.h"

#include <algorithm>

namespace platform {

using namespace window;

// The device context of BeginPaint: nothing draws through it, it only marks a paint in progress.
struct DeviceContext {};

namespace {

DeviceContext g_placeholderContext;

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    const RECT area = rect != nullptr ? *rect : RECT{0, 0, record->width, record->height};
    if (IsEmpty(area)) return 1;
    record->update = record->invalid ? Union(record->update, area) : area;
    record->invalid = true;
    record->erase = record->erase || erase != 0;
    Wake(*record->owner);
    return 1;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    // A partial rectangle cannot be cut out of a single bounding rectangle; leaving the area invalid costs a
    // paint, cutting it wrongly would lose one.
    if (rect == nullptr || Covers(*rect, record->update)) {
        record->invalid = false;
        record->erase = false;
    }
    return 1;
}

BOOL UpdateWindow(HWND hwnd) {
    bool needsPaint = false;
    {
        WindowSystem& system = System();
        std::lock_guard<std::mutex> lock(system.mutex);
        const WindowRecord* record = FindWindowRecord(system, hwnd);
        if (record == nullptr) return 0;
        needsPaint = record->invalid && record->visible;
    }
    if (needsPaint) SendMessage(hwnd, WM_PAINT, 0, 0);
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr || paint == nullptr) return nullptr;
    paint->hdc = &g_placeholderContext;
    paint->fErase = record->invalid && record->erase ? 1 : 0;
    paint->rcPaint = record->invalid ? record->update : RECT{0, 0, 0, 0};
    record->invalid = false;
    record->erase = false;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT*) { return IsWindow(hwnd); }

}  // namespace platform
