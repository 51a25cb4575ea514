/*
 * Reacts to the shell window's activation messages: the new state goes into the shared ShellState,
 * then to the application and the shell library. An active shell also starts a timer whose
 * callback reads that state again, so a deactivation within the delay leaves the foreground alone.
 * Unless the store enables landscape, each activation asks for the default display orientation,
 * and at the end the task bar is told to show.
 */
#include "WindowParts.h"

#include "Parvel/Application.h"
#include "Parvel/ShellMessages.h"
#include "Parvel/ShellState.h"

#include "platform/Display.h"
#include "platform/RegistryNotify.h"
#include "platform/ShellLibrary.h"

namespace Parvel::window {

namespace {

constexpr platform::UINT_PTR kActivationTimer = 287454020;
constexpr platform::UINT kActivationDelay = 1000;
constexpr platform::DWORD kForegroundFlags = 2;

// A second after an activation the shell, when still active, takes the foreground back from whatever came up
// meanwhile.
void OnActivationTimer(platform::HWND window, platform::UINT, platform::UINT_PTR timer, platform::DWORD) {
    ShellState& shell = GetShellState();
    if (shell.active) platform::SetForegroundWindow(WithOwnedWindows(window));
    // Windows timers repeat until killed; the zero tells Activate that none is pending.
    platform::KillTimer(window, timer);
    shell.activationTimer = 0;
}

bool LandscapeEnabled(Application& application) {
    return application.GetStore()->GetStringValue(Services::Lifetime_Permanent, Bstrlib::BString(u"EnableLandscape")) ==
           u"true";
}

}  // namespace

void Activate(platform::HWND window, platform::WPARAM wParam, platform::LPARAM lParam) {
    ShellState& shell = GetShellState();
    // Stored before the early return, so the timer sees it in every case. A window activated while
    // minimized (low word 1, high word 1) counts as inactive.
    shell.active = platform::LOWORD(wParam) != 0 && platform::HIWORD(wParam) != 1;
    Application* application = Application::Find();
    if (shell.destroyed || application == nullptr) return;
    platform::DWORD lock = 0;
    platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, u"System\\State", u"Lock", &lock);
    if (lock != 0) shell.lockSeen = true;
    application->SetShellActive(shell.active);
    platform::shell_library::Entry84(window, wParam, lParam, &shell.activationRecord);
    if (!shell.active) return;
    platform::shell_library::Entry21(window, kForegroundFlags);
    // Restarts the full delay, so two activations in quick succession still lead to a single
    // callback.
    if (shell.activationTimer != 0) platform::KillTimer(window, shell.activationTimer);
    shell.activationTimer = platform::SetTimer(window, kActivationTimer, kActivationDelay, &OnActivationTimer);
    if (!LandscapeEnabled(*application)) {
        platform::DEVMODE mode{};
        mode.dmSize = sizeof mode;
        mode.dmFields = platform::DM_DISPLAYORIENTATION;
        mode.dmDisplayOrientation = platform::DMDO_0;
        platform::ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr);
    }
    if (const platform::HWND taskBar = platform::FindWindow(u"HHTaskBar", nullptr)) {
        platform::PostMessage(taskBar, WM_TASKBAR_SHOW, 0, 0);
    }
}

}  // namespace Parvel::window
