/*
 * Simulates one screen whose rotation programs change through ChangeDisplaySettingsEx and tests
 * change through display_simulation. Both paths go through Rotate, which stores the value under
 * the state's mutex and then posts a settings message to top-level windows. Every GetDC call
 * returns the same context, and ExtEscape accepts only that one and records the escape number.
 */
#include "platform/Display.h"

#include <mutex>

namespace platform {

struct DeviceContext {};

namespace {

struct DisplayState {
    std::mutex mutex;
    DWORD rotation = DMDO_0;
    std::vector<int> escapes;
};

DisplayState& State() {
    // Never deleted, so threads and static destructors that run during process exit can still use
    // it.
    static DisplayState* const state = new DisplayState;
    return *state;
}

DeviceContext g_screen;

bool IsRotation(DWORD value) {
    return value == DMDO_0 || value == DMDO_90 || value == DMDO_180 || value == DMDO_270;
}

BOOL AnnounceRotation(HWND hwnd, LPARAM) {
    // Child windows are passed over; returning 1 keeps the enumeration going.
    if (GetParent(hwnd) == nullptr) PostMessage(hwnd, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    return 1;
}

// Sets the rotation and tells the top-level windows when it changed.
void Rotate(DWORD rotation) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        changed = State().rotation != rotation;
        State().rotation = rotation;
    }
    // Runs after the lock is released: the mutex is not recursive, so code reached from here can
    // ask for the rotation. Setting the rotation already in force posts nothing.
    if (changed) EnumWindows(&AnnounceRotation, 0);
}

}  // namespace

LONG ChangeDisplaySettingsEx(const char16_t*, DEVMODE* mode, HWND, DWORD flags, void*) {
    if (mode == nullptr) return DISP_CHANGE_BADPARAM;
    if ((flags & CDS_TEST) != 0) {
        // A test call changes nothing; it reports the present rotation in the caller's structure.
        if ((mode->dmFields & DM_DISPLAYORIENTATION) != 0) mode->dmDisplayOrientation = display_simulation::Rotation();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if ((mode->dmFields & DM_DISPLAYORIENTATION) != 0) {
        if (!IsRotation(mode->dmDisplayOrientation)) return DISP_CHANGE_BADPARAM;
        Rotate(mode->dmDisplayOrientation);
    }
    return DISP_CHANGE_SUCCESSFUL;
}

HDC GetDC(HWND) { return &g_screen; }

int ReleaseDC(HWND, HDC dc) { return dc == &g_screen ? 1 : 0; }

int ExtEscape(HDC dc, int escape, int, const char*, int, char*) {
    if (dc != &g_screen) return 0;
    std::lock_guard<std::mutex> lock(State().mutex);
    State().escapes.push_back(escape);
    return 1;
}

namespace display_simulation {

DWORD Rotation() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().rotation;
}

void SetRotation(DWORD rotation) {
    if (IsRotation(rotation)) Rotate(rotation);
}

std::vector<int> Escapes() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().escapes;
}

// Goes back to DMDO_0 without Rotate, so no window is told.
void Reset() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().rotation = DMDO_0;
    State().escapes.clear();
}

}  // namespace display_simulation
}  // namespace platform
