#pragma once
// The process-wide state of the shell's start-up and of its window: plain values of the UI thread, written
// by WinMain, the window procedure and the render loop (and read by the crash-dump filter). One instance
// per process; tests reset it between cases.

#include "platform/Handles.h"
#include "platform/ShellLibrary.h"
#include "platform/Timers.h"
#include "platform/Window.h"

#include <cstdint>
#include <optional>

namespace Parvel {

struct ShellState {
    // Rounds an accepted close request may take before the window is closed regardless.
    static constexpr std::int32_t kCloseRounds = 32;

    // Start-up.
    platform::HINSTANCE instance = nullptr;
    platform::UINT appNotifyMessage = 0;  // "SHWMAppNotify"
    platform::UINT pingMessage = 0;       // "WMParvelAppPing"
    platform::HWND window = nullptr;
    platform::HANDLE powerQueue = nullptr;
    platform::HANDLE powerNotification = nullptr;

    // The window. Destroyed is set by WM_DESTROY and by an accepted close request; from then on input,
    // rendering and most messages get the default handling.
    bool destroyed = false;
    bool active = false;
    bool lockSeen = false;
    // A key went to the platform's "DesktopExplorerWindow" since the shell was last shown.
    bool keyForwarded = false;
    platform::UINT_PTR activationTimer = 0;
    platform::HWND menuBar = nullptr;
    platform::SHACTIVATEINFO activationRecord{};
    std::int32_t closeRoundsLeft = kCloseRounds;
    // The last window the home key tried to close, and how often it tried.
    platform::HWND homeRetryWindow = nullptr;
    std::int32_t homeRetryCount = 0;
    // When BringDialerToFront first looked for the dialer.
    std::optional<platform::DWORD> dialerSearchStart;
};

ShellState& GetShellState();
// Back to the state of a process that has not started the shell, no ending decided (tests).
void ResetShellState();

}  // namespace Parvel
