#pragma once
// The in-process window system: window classes, windows with procedures, painting, visibility and the
// foreground window. A window belongs to the thread that created it: only that thread runs its procedure.
// Window handles are never reused, so a handle of a destroyed window stays invalid.

#include "platform/Messages.h"
#include "platform/Timers.h"
#include "platform/Types.h"

#include <cstdint>

namespace platform {

using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct ModuleInstance;
using HINSTANCE = ModuleInstance*;
struct MenuObject;
using HMENU = MenuObject*;
struct IconObject;
using HICON = IconObject*;
struct CursorObject;
using HCURSOR = CursorObject*;
struct BrushObject;
using HBRUSH = BrushObject*;
struct DeviceContext;
using HDC = DeviceContext*;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Only lpfnWndProc and lpszClassName matter to this window system; the rest is kept for the shape of callers.
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char16_t* lpszMenuName;
    const char16_t* lpszClassName;
};

// lParam of WM_CREATE points to this record during the call.
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const char16_t* lpszName;
    const char16_t* lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;

// ---- Classes -----------------------------------------------------------------------------------------------
// Registers a class by name (compared without case); 0 when the name is missing, the procedure is missing or
// the class exists.
ATOM RegisterClass(const WNDCLASS* windowClass);

// Removes a class; windows already made with it keep their procedure. False when no such class exists.
BOOL UnregisterClass(const char16_t* className, HINSTANCE instance);

// ---- Windows -----------------------------------------------------------------------------------------------
// Creates a window owned by the calling thread and sends it WM_CREATE; a WM_CREATE result of -1 destroys it
// again. nullptr for an unknown class or a refused creation. WS_VISIBLE in style makes it visible (and
// invalid, so it gets a WM_PAINT).
HWND CreateWindowEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindow(const char16_t* className, const char16_t* windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);

// Sends WM_DESTROY, destroys the child windows, sends WM_NCDESTROY, then drops the window's queued messages
// and timers and answers its pending sent messages with 0. Only the owning thread may destroy a window.
BOOL DestroyWindow(HWND hwnd);

// True while the window exists (including during WM_DESTROY and WM_NCDESTROY).
BOOL IsWindow(HWND hwnd);

// The default handling: WM_PAINT validates, WM_CLOSE destroys the window, WM_ERASEBKGND returns 1; every
// other message returns 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Per-window user value (GWLP_USERDATA); Get also reads the extended style (GWL_EXSTYLE). Set returns the
// previous value; both return 0 for any other index or a window that does not exist.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);

// First window of that class and title (each compared without case; nullptr matches any), or nullptr.
HWND FindWindow(const char16_t* className, const char16_t* windowName);

// Copies the class name (terminated, truncated to maxCount - 1 units); returns the units copied, 0 on failure.
int GetClassName(HWND hwnd, char16_t* buffer, int maxCount);

// The parent given at creation while it exists, else nullptr.
HWND GetParent(HWND hwnd);

// Rectangle given at creation (screen position and size); the client rectangle starts at 0,0.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);

// ---- Painting ----------------------------------------------------------------------------------------------
// Adds the rectangle (nullptr: the whole window) to the window's update area; the thread then retrieves a
// WM_PAINT once nothing posted or input waits, until the area is validated.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);

// Validates the update area when rect is nullptr or covers it (a partial rectangle leaves it invalid).
BOOL ValidateRect(HWND hwnd, const RECT* rect);

// Sends WM_PAINT at once when the window is invalid.
BOOL UpdateWindow(HWND hwnd);

// Fills paint with the update area and validates the window; the device context is a placeholder that
// draws nothing. nullptr for a window that does not exist.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// ---- Visibility, foreground, capture -----------------------------------------------------------------------
// SW_HIDE hides, every other command shows (a window that becomes visible is invalidated). Returns whether
// the window was visible before. Activation follows: showing a top-level window (except with SW_SHOWNOACTIVATE
// or SW_SHOWNA) makes it the foreground window, and hiding or minimising the foreground window leaves none.
// A change of the foreground window sends WM_NCACTIVATE (1 or 0) and then WM_ACTIVATE (WA_ACTIVE, or
// WA_INACTIVE with the high word 1 when minimised; lParam the other window) first to the window that loses
// it and then to the one that gains it; windows of other threads get them posted.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);

// Makes the window the foreground window, with the activation messages of ShowWindow. The lowest bit of the
// handle may be set (the platform's way to also restore owned windows): then a descendant of the window that
// is in the foreground stays there. False for a window that does not exist.
BOOL SetForegroundWindow(HWND hwnd);

// The places in the z-order that SetWindowPos takes besides a window.
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOACTIVATE = 0x0010;

// HWND_TOPMOST sets the window's WS_EX_TOPMOST, HWND_NOTOPMOST clears it (any other insertAfter leaves it);
// the position and the size change unless SWP_NOMOVE and SWP_NOSIZE say otherwise, and a top-level window
// becomes the foreground window unless SWP_NOACTIVATE is given. False for a window that does not exist.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
HWND GetForegroundWindow();
// The foreground window when the calling thread owns it, else nullptr.
HWND GetActiveWindow();

// ---- Processes and enumeration -----------------------------------------------------------------------------
// Windows of this process belong to GetCurrentProcessId(); the simulated windows of other programs
// (platform/ForeignWindow.h) to their own process ids.
using WNDENUMPROC = BOOL (*)(HWND hwnd, LPARAM lParam);

DWORD GetCurrentProcessId();

// The owning thread's id (0 for a window that does not exist); processId (when given) gets the owning process.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// Calls back for each top-level window (or each descendant of parent), in creation order, until the callback
// answers false. Windows made or destroyed meanwhile may be missed. True when the walk ended.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);

// The file name of a process's program as a device path, terminated and truncated to size - 1 units; the
// units copied, 0 for an unknown process. This process is "\" followed by its executable's name.
DWORD GetProcessModuleFileName(DWORD processId, char16_t* buffer, DWORD size);

// Mouse capture: one window at a time; SetCapture returns the previous one.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

}  // namespace platform
