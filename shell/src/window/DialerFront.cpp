/*
 * Looks for the phone dialer among the top-level windows and brings it to the foreground, within a
 * limited time after the first request. InspectTopLevel sees each top-level window and runs
 * InspectChild over the children of those owned by the expected program; both report through a
 * DialerSearch passed as the enumeration's parameter. The start time lives in ShellState, so the
 * limit spans calls.
 */
#include "Parvel/WndProc.h"

#include "Parvel/ShellState.h"

#include "platform/Clock.h"
#include "platform/Text.h"

#include <array>
#include <string>

namespace Parvel {

namespace {

// The dialer is only looked for in the first three minutes after the shell first asked: later the phone has
// long settled and the key belongs to the shell.
constexpr platform::DWORD kDialerSearchMilliseconds = 180000;

std::u16string Folded(const char16_t* text) {
    std::u16string folded(text);
    for (char16_t& unit : folded) unit = platform::ToLower(unit);
    return folded;
}

// Serves both enumerations: InspectChild sets the two flags, InspectTopLevel sets the window
// found.
struct DialerSearch {
    bool dialer = false;
    bool editor = false;
    platform::HWND found = nullptr;
};

platform::BOOL InspectChild(platform::HWND child, platform::LPARAM lParam) {
    auto* search = reinterpret_cast<DialerSearch*>(lParam);
    std::array<char16_t, 260> name{};
    if (platform::GetClassName(child, name.data(), static_cast<int>(name.size())) != 0) {
        const std::u16string className = Folded(name.data());
        search->dialer = search->dialer || className == u"dialer";
        search->editor = search->editor || className == u"sbedit";
    }
    return 1;
}

platform::BOOL InspectTopLevel(platform::HWND window, platform::LPARAM lParam) {
    auto* search = reinterpret_cast<DialerSearch*>(lParam);
    platform::DWORD process = 0;
    platform::GetWindowThreadProcessId(window, &process);
    std::array<char16_t, 260> program{};
    if (platform::GetProcessModuleFileName(process, program.data(), static_cast<platform::DWORD>(program.size())) == 0 ||
        Folded(program.data()) != u"\\windows\\services.exe") {
        return 1;
    }
    // Fresh flags for each window, so that a dialer child in one and an editor child in another do
    // not add up to a match.
    DialerSearch children;
    platform::EnumChildWindows(window, &InspectChild, reinterpret_cast<platform::LPARAM>(&children));
    if (!children.dialer || !children.editor) return 1;
    search->found = window;
    // Zero stops the enumeration at the first match; 1 goes on to the next window.
    return 0;
}

}  // namespace

bool BringDialerToFront() {
    ShellState& shell = GetShellState();
    const platform::DWORD now = platform::GetTickCount();
    if (!shell.dialerSearchStart.has_value()) shell.dialerSearchStart = now;
    // The unsigned difference survives the tick counter's wrap: a start of 4294967000 and a now of
    // 704 give 1000 milliseconds.
    if (now - *shell.dialerSearchStart >= kDialerSearchMilliseconds) return false;
    DialerSearch search;
    platform::EnumWindows(&InspectTopLevel, reinterpret_cast<platform::LPARAM>(&search));
    if (search.found == nullptr) return false;
    platform::SetForegroundWindow(search.found);
    return true;
}

}  // namespace Parvel
