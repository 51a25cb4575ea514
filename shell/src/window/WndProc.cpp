/*
 * Receives the shell window's messages and routes them in two stages. HandleShellMessage takes the
 * menu bar, activation and settings messages first; what it leaves passes the two message numbers
 * kept in ShellState and reaches SecondStage. There LiveShellMessage gets its turn while an
 * application exists and the shell is not destroyed, followed by the messages that work without
 * one. The Outcome tells WndProc whether the default handling still runs and whether a requested
 * quit is looked at. Quitting goes through QuitShell, which decides the ending that the message
 * loop watches for.
 */
#include "Parvel/WndProc.h"

#include "WindowParts.h"

#include "Parvel/Application.h"
#include "Parvel/CommandLine.h"
#include "Parvel/SendKeyToSystem.h"
#include "Parvel/ShellEnding.h"
#include "Parvel/ShellMessages.h"
#include "Parvel/ShellState.h"

#include "platform/DebugOutput.h"
#include "platform/FastAlloc.h"
#include "platform/Launch.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/ShellLibrary.h"

#include <malloc.h>

#include <optional>
#include <vector>

namespace Parvel {

namespace {

constexpr platform::WPARAM kOrientationChange = 12290;
// Counted in char16_t units, not bytes, both for the buffer and for the registry read.
constexpr platform::UINT kWatchedCommandLineUnits = 100000;
constexpr const char16_t* kCommandLineKey = u"Software\\Orvo";
constexpr const char16_t* kCommandLineValue = u"ParvelTestCommandLine";

// What the second stage did with a message: left it to the default handling, handled it with a result, or
// returned a result at once (no quit check afterwards).
struct Outcome {
    enum Kind { Default, Handled, Returned } kind;
    platform::LRESULT result;
};
constexpr Outcome kDefault{Outcome::Default, 0};
constexpr Outcome Handled(platform::LRESULT result = 0) { return {Outcome::Handled, result}; }

Log::ScopedLogPtr MainLog(Application& application) { return application.GetLog(Bstrlib::BString(u"parvelmain")); }

bool LandscapeEnabled(Application& application) {
    return application.GetStore()->GetStringValue(Services::Lifetime_Permanent, Bstrlib::BString(u"EnableLandscape")) ==
           u"true";
}

// The bar must exist before the button texts are sent to it and before the application gets its
// handle. When it cannot be made the handle stays null, which WM_DESTROY tests for.
void CreateMenuBar(platform::HWND window) {
    ShellState& shell = GetShellState();
    platform::SHMENUBARINFO menuBar{};
    // The sizes in this function (36, 12 and 32) are literals and do not follow the structures
    // should their layout change.
    menuBar.cbSize = 36;
    menuBar.hwndParent = window;
    menuBar.dwFlags = 4;
    menuBar.nToolBarId = 102;
    menuBar.hInstRes = shell.instance;
    shell.menuBar = platform::shell_library::Entry34(&menuBar) ? menuBar.hwndMB : nullptr;
    shell.activationRecord = platform::SHACTIVATEINFO{12, nullptr, 0};
    for (const int button : {platform::kLeftSoftKeyButton, platform::kRightSoftKeyButton}) {
        platform::TBBUTTONINFO info{};
        info.cbSize = 32;
        // Only the text is marked as valid, so the buttons' other properties stay as they are.
        info.dwMask = platform::TBIF_TEXT;
        info.pszText = u"";
        platform::SendMessage(shell.menuBar, platform::TB_SETBUTTONINFO, static_cast<platform::WPARAM>(button),
                              reinterpret_cast<platform::LPARAM>(&info));
    }
    if (Application* application = Application::Find()) application->SetMenuBar(shell.menuBar);
}

void SettingChange(platform::HWND window, platform::WPARAM wParam, platform::LPARAM lParam) {
    ShellState& shell = GetShellState();
    // Runs for every settings change, with the same record that Activate hands to the library;
    // what follows is for orientation changes alone.
    platform::shell_library::Entry83(window, wParam, lParam, &shell.activationRecord);
    Application* application = Application::Find();
    if (wParam != kOrientationChange || shell.destroyed || application == nullptr || !LandscapeEnabled(*application)) {
        return;
    }
    // Before the listeners are invoked, so that they meet a viewport already brought up to date.
    application->UpdateViewport();
    application->OnOrientationChanged.Invoke();
}

// A locked phone hides the shell's activation: the first WM_NCACTIVATE after it stands in for it.
bool NonClientActivate(platform::HWND window, platform::WPARAM wParam, platform::LPARAM lParam) {
    if (wParam != 1) return false;
    ShellState& shell = GetShellState();
    if (!shell.lockSeen) {
        platform::OutputDebugString(u">>>>> Parvel(WndProc) - WM_NCACTIVATE - Do nothing\r\n");
        return false;
    }
    platform::OutputDebugString(u">>>>> Parvel(WndProc) - WM_NCACTIVATE - Do acitve\r\n");
    // Cleared before Activate, which sets it again when the registry still reports a lock; the
    // other way round that finding would be lost.
    shell.lockSeen = false;
    // WA_ACTIVE has a high word of 0, so Activate reads it as active and not minimized, whatever
    // brought the message here.
    window::Activate(window, platform::WA_ACTIVE, lParam);
    return true;
}

void AppNotify(platform::HWND window, platform::WPARAM wParam, platform::LPARAM lParam) {
    if (wParam == 1 || wParam == 2) {
        platform::shell_library::Entry22(window, lParam, 1, nullptr);
    } else if (wParam == 3) {
        platform::shell_library::Entry22(window, lParam, 1, u":ORVOPARVEL");
    } else {
        platform::shell_library::Entry22(window, lParam, 0, nullptr);
    }
}

// The swipe recogniser sees the pointer first: a swipe it takes never reaches the movie.
Outcome Pointer(Application& application, platform::HWND window, platform::UINT message, platform::LPARAM lParam) {
    // With the capture, moves and the release keep coming when the pointer leaves the window. Both
    // calls stand ahead of the early returns, so a press or release that the recogniser takes is
    // covered as well.
    if (message == platform::WM_LBUTTONDOWN) platform::SetCapture(window);
    if (message == platform::WM_LBUTTONUP) platform::ReleaseCapture();
    // Signed on purpose: during a capture the pointer may be left of the window, where a low word
    // of 0xFFFB means -5, not 65531.
    const std::int32_t x = platform::GET_X_LPARAM(lParam);
    const std::int32_t y = platform::GET_Y_LPARAM(lParam);
    if (application.GetGlidex().ProcessMouseMessage(message, x, y)) return Handled();
    ondrel::Movie* movie = application.GetRootMovie();
    if (!application.IsInputProcessingAllowed() || movie == nullptr) return kDefault;
    // The message number itself becomes the event, so the values of MouseEvent must match the
    // mouse messages that LiveShellMessage passes on.
    const bool consumed = movie->ProcessMouseEvent(static_cast<ondrel::MouseEvent::Value>(message), x, y);
    return consumed ? Handled() : kDefault;
}

// The wheel's button: the left Windows key brings the dialer forward while it is starting; otherwise the
// navigator's listeners get it, and talk and end keys nobody took go on to the system.
void WheelButton(Application& application, platform::WPARAM wParam, platform::LPARAM lParam) {
    constexpr platform::LPARAM kLeftWindowsKey = 91;
    constexpr platform::LPARAM kTalkKey = 114;
    constexpr platform::LPARAM kEndKey = 115;
    constexpr platform::WPARAM kPressed = 1;
    // Once the dialer search finds nothing or its time is over, this key goes to the navigator
    // like the others.
    if (lParam == kLeftWindowsKey && BringDialerToFront()) return;
    // The order of the test matters: OnWMButton is called for every key that gets here, and only
    // its refusal of a talk or end key leads on.
    if (application.OnWMButton(wParam, lParam) || (lParam != kTalkKey && lParam != kEndKey)) return;
    MainLog(application)->Stream(0)->GetStream()
        << (lParam == kTalkKey ? u"Sending talk key to windows mobile." : u"Sending end key to windows mobile.");
    SendKeyToSystem(static_cast<std::uint16_t>(lParam), wParam == kPressed ? 1 : 0);
}

Outcome HotKey(Application& application, platform::LPARAM lParam) {
    // The high word is the virtual key, and bit 0x1000 of the low word marks a release: 0x00701000
    // is key 0x70 going up.
    const std::int32_t kind = (lParam & 0x1000) != 0 ? Application::kKeyUp : Application::kKeyDown;
    const auto key = static_cast<std::uint32_t>(platform::HIWORD(static_cast<std::uintptr_t>(lParam)));
    const bool consumed = application.IsInputProcessingAllowed() && application.ProcessKey(kind, key, false);
    return consumed ? Handled() : kDefault;
}

void Paint(Application& application, platform::HWND window) {
    platform::PAINTSTRUCT paint{};
    // Nothing is drawn here, but the pair marks the window as painted; without it the system would
    // keep sending WM_PAINT. The picture comes from the render loop, where ForceNext forces one
    // step even if the application is not visible.
    platform::BeginPaint(window, &paint);
    platform::EndPaint(window, &paint);
    MainLog(application)->Stream(0)->GetStream() << u"Got WM_PAINT message!";
    platform::PostMessage(window, WM_RENDER_TRIGGER, RenderTrigger::ForceNext, 0);
}

Outcome Size(Application& application, platform::HWND window, platform::WPARAM wParam, platform::LPARAM lParam) {
    const auto packed = static_cast<std::uintptr_t>(lParam);
    platform::RECT rect{};
    platform::GetWindowRect(window, &rect);
    MainLog(application)->Stream(0)->GetStream()
        << u"Got a WM_SIZE( " << static_cast<std::uint32_t>(wParam) << u", " << platform::LOWORD(packed) << u"x"
        << platform::HIWORD(packed) << u")\n"
        << u"Current size is " << (rect.right - rect.left) << u"x" << (rect.bottom - rect.top) << u"\n";
    if (wParam == platform::SIZE_MAXIMIZED) {
        // The nested call does the whole work under the restored code: it updates the viewport and
        // runs the default handling. The outer message therefore ends as handled, and neither
        // happens twice.
        platform::SendMessage(window, platform::WM_SIZE, platform::SIZE_RESTORED, lParam);
        return Handled();
    }
    application.UpdateViewport();
    return kDefault;
}

void CopyData(platform::LPARAM lParam) {
    const auto* record = reinterpret_cast<const platform::COPYDATASTRUCT*>(lParam);
    if (record == nullptr) return;
    // The size is in bytes and the splitter takes units: 20 bytes are 10 units, and an odd last
    // byte is dropped. The sender's data is valid only while this message is handled.
    RunCommandLine(SplitCommandText(static_cast<const char16_t*>(record->lpData), record->cbData / sizeof(char16_t)));
}

// Runs the command line another component wrote into the watched value, then deletes the value: the same
// line written again (the launcher opening the same page once more) is then a change and runs again.
void WatchedCommandLine() {
    // On the heap because of its size: 100000 units take 200000 bytes.
    std::vector<char16_t> text(kWatchedCommandLineUnits, u'\0');
    // A notification that comes when the value is already gone, or empty, ends here without
    // running anything.
    if (platform::RegistryGetString(platform::HKEY_CURRENT_USER, kCommandLineKey, kCommandLineValue, text.data(),
                                    kWatchedCommandLineUnits) != platform::S_OK ||
        text[0] == u'\0') {
        return;
    }
    const Bstrlib::BString line(text.data());
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, kCommandLineKey, &key) == platform::ERROR_SUCCESS) {
        // Saved at once, so that a shell killed later does not leave the line for the next shell to run again.
        if (platform::RegDeleteValue(key, kCommandLineValue) == platform::ERROR_SUCCESS &&
            platform::RegFlushKey(key) != platform::ERROR_SUCCESS) {
            if (Application* application = Application::Find()) {
                MainLog(*application)->Stream(3)->GetStream() << u"The watched command line's deletion is not saved";
            }
        }
        platform::RegCloseKey(key);
    }
    // Last, so that a line written while this one runs is not deleted along with it. It runs even
    // if the key could not be opened or the value not deleted.
    RunCommandLine(line);
}

// The shell ends with 0 unless another ending was decided first (a signal, the display's loss), whose code then
// stands. Deciding withdraws the shared windows: starts from now on find no window and wait for the
// single-instance marker instead, which the shell gives up on its way out. The loop leaves after this message,
// ahead of any input still queued.
void QuitShell() { DecideShellEnding(0); }

void Destroy() {
    // The task bar is shown again first, so that it does not stay hidden once the shell is gone.
    if (const platform::HWND taskBar = platform::FindWindow(u"HHTaskBar", nullptr)) {
        platform::ShowWindow(taskBar, platform::SW_SHOW);
    }
    Application::DestroyInstance();
    // Later messages skip the live-shell handlers because of this flag, and WndProc skips its own
    // quit check after this one. The ending is decided last, when the application is already torn
    // down.
    GetShellState().destroyed = true;
    QuitShell();
}

void Help() {
    platform::SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.lpFile = u"peghelp.exe";
    info.lpParameters = u"mainhelp.htm#Help_Contents";
    info.nShow = platform::SW_SHOWNORMAL;
    platform::ShellExecuteEx(&info);
}

// The messages that need a live shell: once it is destroyed they get the default handling.
std::optional<Outcome> LiveShellMessage(Application& application, platform::HWND window, platform::UINT message,
                                        platform::WPARAM wParam, platform::LPARAM lParam) {
    switch (message) {
        case WM_DISPATCHER_WAKEUP:
            application.GetMainDispatcher().ProcessOne();
            return Handled();
        case platform::WM_KEYDOWN:
        case platform::WM_KEYUP:
        case platform::WM_CHAR:
            return window::KeyMessage(message, wParam, lParam) ? Handled() : kDefault;
        case platform::WM_MOUSEMOVE:
        case platform::WM_LBUTTONDOWN:
        case platform::WM_LBUTTONUP:
        case platform::WM_LBUTTONDBLCLK:
            return Pointer(application, window, message, lParam);
        case platform::WM_HOTKEY:
            return HotKey(application, lParam);
        case platform::WM_HELP:
            Help();
            // The default handling still follows after the help program has been started.
            return kDefault;
        case platform::WM_MOVE: {
            const auto packed = static_cast<std::uintptr_t>(lParam);
            MainLog(application)->Stream(0)->GetStream()
                << u"Got a WM_MOVE message to " << platform::LOWORD(packed) << u"x" << platform::HIWORD(packed) << u"\n";
            application.UpdateViewport();
            return kDefault;
        }
        case platform::WM_SIZE:
            return Size(application, window, wParam, lParam);
        case platform::WM_PAINT:
            Paint(application, window);
            return Handled();
        case WM_HOME_FOLLOW_UP:
            // HomeKey posts this after navigating; the dialer may have appeared in the meantime
            // and then keeps precedence over the shell.
            if (!BringDialerToFront()) window::BringShellForward(window);
            return Handled();
        case WM_NAVIGATOR_WHEEL:
            application.GetNavigator().OnWMWheel(wParam, lParam);
            return Handled();
        case WM_NAVIGATOR_WHEEL_END:
            application.GetNavigator().OnWMWheelEnd(wParam, lParam);
            return Handled();
        case WM_NAVIGATOR_SLIDE:
            application.GetNavigator().OnWMSlide(wParam, lParam);
            return Handled();
        case WM_NAVIGATOR_SLIDE_END:
            application.GetNavigator().OnWMSlideEnd();
            return Handled();
        case WM_NAVIGATOR_BUTTON:
            WheelButton(application, wParam, lParam);
            return Handled();
        // Swallowed only while the shell is live; afterwards the number gets the default handling.
        case 1233:
            return Handled();
        default:
            // No value is different from kDefault: it sends the message on to SecondStage's own
            // switch, which is how WM_CLOSE and WM_DESTROY get there.
            return std::nullopt;
    }
}

Outcome SecondStage(platform::HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    Application* application = Application::Find();
    if (!GetShellState().destroyed && application != nullptr) {
        if (const std::optional<Outcome> outcome = LiveShellMessage(*application, window, message, wParam, lParam)) {
            return *outcome;
        }
    }
    switch (message) {
        // Windows CE sends this when memory runs low; malloc_trim gives unused heap memory back to
        // the system.
        case platform::WM_HIBERNATE:
            fast_compact();
            malloc_trim(0);
            return kDefault;
        // Arrives here although HandleShellMessage has seen it, since that one answers false after
        // removing the menu bar.
        case platform::WM_DESTROY:
            Destroy();
            return kDefault;
        case platform::WM_CLOSE:
            // A close without both markers ends here with 0; the default handling would destroy
            // the window.
            if (wParam != kCloseMarkerWParam || lParam != kCloseMarkerLParam) return {Outcome::Returned, 0};
            return {Outcome::Returned, window::CloseRequest(window, message, wParam, lParam)};
        case platform::WM_ERASEBKGND:
            // A nonzero result tells the system that the background is done, so it does not paint
            // over the rendered picture.
            return Handled(1);
        case platform::WM_COPYDATA:
            CopyData(lParam);
            return Handled();
        case WM_SIM_CHECK:
            CheckSimLock();
            return kDefault;
        case WM_COMMANDLINE_CHANGED:
            WatchedCommandLine();
            return Handled();
        case WM_HOME_KEY:
            // HomeKey calls the default handling itself where it wants it; Returned keeps WndProc
            // from running it a second time.
            return {Outcome::Returned, window::HomeKey(window, message, wParam, lParam)};
        case 1226:
        case 1227:
        case 1228:
            return Handled();
        default:
            return kDefault;
    }
}

}  // namespace

// True ends the message with result 0; false passes it on to the rest of WndProc, even if
// something was done for it here.
bool HandleShellMessage(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                        platform::LPARAM lParam) {
    switch (message) {
        case platform::WM_CREATE:
            CreateMenuBar(window);
            return true;
        case platform::WM_DESTROY:
            if (GetShellState().menuBar != nullptr) platform::DestroyWindow(GetShellState().menuBar);
            return false;
        case platform::WM_ACTIVATE:
            window::Activate(window, wParam, lParam);
            return true;
        case platform::WM_SETTINGCHANGE:
            SettingChange(window, wParam, lParam);
            return true;
        case platform::WM_NCACTIVATE:
            return NonClientActivate(window, wParam, lParam);
        case platform::WM_COMMAND: {
            const int command = static_cast<int>(platform::LOWORD(wParam));
            Application* application = Application::Find();
            if (application == nullptr ||
                (command != platform::kLeftSoftKeyButton && command != platform::kRightSoftKeyButton)) {
                return false;
            }
            // Numbered from the left button, which gives 0 for the left soft key.
            application->OnSoftkeyCommand(command - platform::kLeftSoftKeyButton);
            return true;
        }
        default:
            return false;
    }
}

platform::LRESULT WndProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                          platform::LPARAM lParam) {
    if (HandleShellMessage(window, message, wParam, lParam)) return 0;
    // A reference, not a copy: the check after SecondStage must see a destroyed flag set while
    // this message was handled.
    const ShellState& shell = GetShellState();
    // Zero stands for a number not set; without this test WM_NULL, which is 0, would match.
    if (shell.appNotifyMessage != 0 && message == shell.appNotifyMessage) {
        AppNotify(window, wParam, lParam);
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
    if (shell.pingMessage != 0 && message == shell.pingMessage) {
        // The asker can apply the same mask to the answer and get back the low 32 bits of its
        // lParam.
        return static_cast<platform::LRESULT>(static_cast<std::uint32_t>(lParam) ^ kPingAnswerMask);
    }
    const Outcome outcome = SecondStage(window, message, wParam, lParam);
    if (outcome.kind == Outcome::Returned) return outcome.result;
    // Looked up only now, because the handler may have destroyed the application.
    const Application* application = Application::Find();
    if (!shell.destroyed && application != nullptr && application->IsQuitRequested()) {
        QuitShell();
        // A requested quit replaces the handler's result with the default handling, even for a
        // message already handled.
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
    return outcome.kind == Outcome::Handled ? outcome.result : platform::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace Parvel
