/*
 * Turns keyboard messages into key events for the movie and hands what the movie declines to the
 * desktop window. The keys of IsMovieKey travel as WM_KEYDOWN and WM_KEYUP; other characters
 * arrive as WM_CHAR and are played as a press and a release in one go. The split keeps return and
 * space from reaching the movie by both routes.
 */
#include "WindowParts.h"

#include "Parvel/Application.h"
#include "Parvel/ShellState.h"
#include "Parvel/WndProc.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

namespace Parvel::window {

namespace {

constexpr platform::WPARAM kProcessKey = 229;
constexpr platform::LPARAM kRepeatBit = 1 << 30;

// The keys the movie gets from WM_KEYDOWN and WM_KEYUP: down, up, left, right, return and space.
bool IsMovieKey(platform::WPARAM key) {
    return key == 40 || key == 38 || key == 37 || key == 39 || key == 13 || key == 32;
}

// There is no input method on this platform to translate VK_PROCESSKEY: the key stays as it came.
platform::WPARAM TranslateProcessKey(platform::WPARAM key) {
    if (key == kProcessKey) {
        platform::OutputDebugString(
            platform::Format(u"I got VK_PROCESSKEY and the translate code is %X\n", static_cast<unsigned>(key)));
    }
    return key;
}

// The movie's answer; false when input is off.
bool ToMovie(Application& application, std::int32_t kind, platform::WPARAM key) {
    return application.IsInputProcessingAllowed() &&
           application.ProcessKey(kind, static_cast<std::uint32_t>(key), false);
}

}  // namespace

bool KeyMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    Application* application = Application::Find();
    if (application == nullptr) return false;
    const bool repeat = (lParam & kRepeatBit) != 0;
    if (message == platform::WM_CHAR) {
        // Upper case fits the desktop filter: 'a' (97) becomes 'A' (65) and passes as a letter,
        // where 97 would pass as one of the codes 96 to 105.
        const platform::WPARAM character = platform::ToUpper(static_cast<char16_t>(wParam));
        if (repeat || IsMovieKey(character)) return false;
        ToMovie(*application, Application::kKeyDown, character);
        // Only the release's answer counts, so a typed character is forwarded once at most.
        if (!ToMovie(*application, Application::kKeyUp, character)) ForwardKeyToDesktop(message, character, lParam);
        return true;
    }
    const platform::WPARAM key = TranslateProcessKey(wParam);
    // The repeat bit holds the key's previous state and is set on releases too; without the
    // message test no WM_KEYUP would get through.
    if (message == platform::WM_KEYDOWN && repeat) return false;
    if (!IsMovieKey(key)) return false;
    const std::int32_t kind = message == platform::WM_KEYDOWN ? Application::kKeyDown : Application::kKeyUp;
    if (!ToMovie(*application, kind, key)) ForwardKeyToDesktop(message, key, lParam);
    return true;
}

}  // namespace Parvel::window

namespace Parvel {

void ForwardKeyToDesktop(platform::UINT, platform::WPARAM key, platform::LPARAM lParam) {
    const bool forwarded = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || (key >= 96 && key <= 105) ||
                           key == '*' || key == '#' || key == ' ';
    if (!forwarded) return;
    if (const platform::HWND desktop = platform::FindWindow(u"DesktopExplorerWindow", nullptr)) {
        // Goes out as WM_CHAR whichever message brought the key.
        platform::PostMessage(desktop, platform::WM_CHAR, key, lParam);
        GetShellState().keyForwarded = true;
    }
}

}  // namespace Parvel
