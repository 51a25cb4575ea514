/*
 * Clears the shell's open child windows out of the way, in rounds, for a close request and for the
 * home key. Both look from the active window up the parent chain to the shell, post dismissals to
 * what they find and post the shell a message to look again, so that the children can act in
 * between. ShellState carries the progress from one message to the next and bounds the number of
 * rounds. Closing ends in the default handling, the home key in navigation.
 */
#include "WindowParts.h"

#include "Parvel/Application.h"
#include "Parvel/Navigation.h"
#include "Parvel/ShellMessages.h"
#include "Parvel/ShellState.h"
#include "Parvel/WndProc.h"

#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/ShellLibrary.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Parvel::window {

namespace {

// Compared with homeRetryCount, which is 0 on the first attempt at a window: counts 0 to 5 post
// another round, the seventh attempt in a row (count 6) does not.
constexpr std::int32_t kHomeRetries = 6;
constexpr platform::UINT kCancel = 2;
constexpr platform::UINT kNo = 7;
constexpr platform::WPARAM kDialogDismissKey = 117;

// The windows from the active one up the parent chain, short of the shell window; empty when the shell
// window is not on the chain (nothing of the shell is active).
std::vector<platform::HWND> ActiveShellChildren(platform::HWND shell) {
    std::vector<platform::HWND> chain;
    for (platform::HWND window = platform::GetActiveWindow(); window != nullptr; window = platform::GetParent(window)) {
        if (window == shell) return chain;
        // Innermost first, so the active window is dismissed before its parents.
        chain.push_back(window);
    }
    return {};
}

// ActiveShellChildren is empty both when the shell itself is active and when it is not on the
// chain; CloseRequest needs this to tell the two apart.
bool ShellIsOnActiveChain(platform::HWND shell) {
    for (platform::HWND window = platform::GetActiveWindow(); window != nullptr; window = platform::GetParent(window)) {
        if (window == shell) return true;
    }
    return false;
}

std::optional<std::u16string> ClassName(platform::HWND window) {
    std::array<char16_t, 64> name{};
    if (platform::GetClassName(window, name.data(), static_cast<int>(name.size())) == 0) return std::nullopt;
    return std::u16string(name.data());
}

// Dialogs are dismissed as the user would (cancel, no, the dismiss key); other windows are asked to close.
void CloseChild(platform::HWND shell, platform::HWND child, const std::u16string& className) {
    if (className == u"Dialog") {
        if (platform::shell_library::Entry188(child)) {
            // Taking the capture and dropping it at once leaves no earlier holder with the mouse
            // when the dismissals arrive.
            platform::SetCapture(shell);
            platform::ReleaseCapture();
        }
        // Posted, not sent, so the shell never waits for the dialog to answer.
        platform::PostMessage(child, platform::WM_COMMAND, kCancel, 0);
        platform::PostMessage(child, platform::WM_COMMAND, kNo, 0);
        platform::PostMessage(child, platform::WM_KEYUP, kDialogDismissKey, 0);
    } else {
        platform::PostMessage(child, platform::WM_CLOSE, 0, 0);
    }
}

// Leaves the menu the biometric screen may show, and brings the shell (with the windows it owns) forward.
void ComeForward(platform::HWND shell) {
    // Saved at once (a failed save reports itself), so no later end of the shell leaves it to the hives' release.
    if (platform::RegistrySetDWORD(platform::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Orvo\\Sorlin", u"BioToShowMenu", 0) ==
        platform::S_OK) {
        platform::RegFlushKey(platform::HKEY_LOCAL_MACHINE);
    }
    platform::SetForegroundWindow(WithOwnedWindows(shell));
}

}  // namespace

platform::HWND WithOwnedWindows(platform::HWND window) {
    return reinterpret_cast<platform::HWND>(reinterpret_cast<std::uintptr_t>(window) | 1);
}

platform::LRESULT CloseRequest(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) {
    ShellState& shell = GetShellState();
    // Set from the first round on, while the window still exists: HomeKey, the live-shell messages
    // and render triggers are shut off from here.
    shell.destroyed = true;
    // The value before the decrement decides: with 1 left this round still runs, and the next one
    // gives up and leaves the window to the default handling.
    const std::int32_t roundsLeft = shell.closeRoundsLeft--;
    if (roundsLeft <= 0) {
        if (Application* application = Application::Find()) {
            application->GetLog(Bstrlib::BString(u"parvelmain"))->Stream(3)->GetStream()
                << u"close all child windows to bring Parvel to the front failed.( get WM_CLOSE > 32 times )\n";
        }
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
    ComeForward(window);
    if (!ShellIsOnActiveChain(window)) return platform::DefWindowProc(window, message, wParam, lParam);
    for (platform::HWND child : ActiveShellChildren(window)) {
        if (const std::optional<std::u16string> className = ClassName(child)) CloseChild(window, child, *className);
    }
    // Both markers are required: the window procedure drops a WM_CLOSE without them, and the
    // rounds would stop here.
    platform::PostMessage(window, platform::WM_CLOSE, kCloseMarkerWParam, kCloseMarkerLParam);
    return 0;
}

platform::LRESULT HomeKey(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                          platform::LPARAM lParam) {
    ShellState& shell = GetShellState();
    if (shell.destroyed) return platform::DefWindowProc(window, message, wParam, lParam);
    if (BringDialerToFront()) return 0;
    ComeForward(window);
    for (platform::HWND child : ActiveShellChildren(window)) {
        const std::optional<std::u16string> className = ClassName(child);
        if (!className.has_value()) continue;
        // The count belongs to one window; as soon as another one is in front it starts again at
        // 0.
        if (child == shell.homeRetryWindow) {
            ++shell.homeRetryCount;
        } else {
            shell.homeRetryWindow = child;
            shell.homeRetryCount = 0;
        }
        CloseChild(window, child, *className);
        // One child per message: the return below leaves the remaining ones to the reposted key.
        if (shell.homeRetryCount < kHomeRetries) platform::PostMessage(window, WM_HOME_KEY, 0, 0);
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
    // Reached when no child is left to dismiss. Being posted, the follow-up is handled after the
    // navigation below has been started.
    platform::PostMessage(window, WM_HOME_FOLLOW_UP, 0, 0);
    Application* application = Application::Find();
    if (application != nullptr && application->GetNavigation() != nullptr) application->GetNavigation()->NavigateHome();
    shell.homeRetryWindow = nullptr;
    shell.homeRetryCount = 0;
    return 0;
}

void BringShellForward(platform::HWND window) {
    platform::SetForegroundWindow(WithOwnedWindows(window));
    if (const platform::HWND taskBar = platform::FindWindow(u"HHTaskBar", nullptr)) {
        platform::PostMessage(taskBar, WM_TASKBAR_SHOW, 0, 0);
    }
}

}  // namespace Parvel::window
