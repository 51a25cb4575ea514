#pragma once
// The drawing the system needs of GDI besides text: memory device contexts, 32-bit DIB sections, icons and
// DrawIconEx, and the standard icon size. Icons come from other programs on the device (a tray icon's owner);
// here icon_simulation makes them from colour pixels and a mask. Thread-safe; failures give null or false.

#include "platform/Types.h"
#include "platform/Window.h"

#include <cstdint>
#include <vector>

namespace platform {

struct GdiObject;
using HGDIOBJ = GdiObject*;
using HBITMAP = HGDIOBJ;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: bottom-up rows; negative: top-down
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the platform's 40-byte bitmap header");

// The header and, for BI_BITFIELDS, the red, green and blue masks.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    DWORD bmiColors[3];
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawIconEx: DI_MASK draws the mask (set bits white, 0x00FFFFFF; clear bits black), DI_IMAGE copies the
// colour pixels, DI_NORMAL (both) keeps the destination where the mask is set and puts the colour elsewhere.
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;

constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

// A memory device context; its first selected object is a stock bitmap that cannot be deleted.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Returns the previous mode; 0 for a context that is not a memory context.
int SetBkMode(HDC dc, int mode);
// Selects a bitmap into a memory context; returns the one selected before, null on failure (a bitmap may be
// selected into one context at a time).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// False for an object that is selected into a context, a stock object or an unknown handle.
BOOL DeleteObject(HGDIOBJ object);
// A 32-bit DIB section (BI_RGB or BI_BITFIELDS, one plane); *bits receives its zeroed pixels, 4 bytes each,
// rows in the header's order. Null (and *bits null) for anything else.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
// Draws the icon at (x, y) scaled to cx by cy (0: the icon's own size; nearest pixel) into the bitmap selected
// into the memory context, clipped to it. False for an unknown icon or context, or no DIB section selected.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH brush, UINT flags);
// SM_CXICON and SM_CYICON: the standard icon size (32 unless a test set another); 0 for the rest.
int GetSystemMetrics(int index);
// False for an unknown icon.
BOOL DestroyIcon(HICON icon);

namespace icon_simulation {

// An icon as a program would make it: width by height colour pixels 0x00RRGGBB and mask flags (true: a
// transparent pixel), both rows from the top. Handles fit 32 bits, as records of other programs carry them.
// Null when a side is not positive or the vectors do not hold width * height entries.
HICON CreateIcon(int width, int height, std::vector<std::uint32_t> colour, std::vector<bool> mask);

}  // namespace icon_simulation

namespace gdi_simulation {

// The nth next call of that kind fails.
void FailCreateCompatibleDC(int nth = 1);
void FailCreateDIBSection(int nth = 1);
void FailDrawIconEx(int nth = 1);
// Memory contexts and DIB sections not yet deleted.
std::size_t LiveObjectCount();
// Forgets the failures still queued.
void Reset();
// The standard icon size GetSystemMetrics reports from now on (a device of another screen density).
void SetIconSize(int pixels);

}  // namespace gdi_simulation

}  // namespace platform
