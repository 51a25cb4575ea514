/*
 * Simulates numbered entries of a shell library, most of which write a call line and return an
 * answer prepared by a test. Entry34 goes further and creates a real menu bar window, whose
 * procedure stores button texts in the shared state. The simulation functions set the answers,
 * look up menu bars and their texts, and press buttons by posting commands to the parent. One
 * mutex guards everything but the call log, which has its own; it is released before windows are
 * created or messages posted.
 */
#include "platform/ShellLibrary.h"

#include "CallLog.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace platform {
namespace {

using devices::Decimal;
using devices::Hex;
using devices::TextOrNull;

constexpr const char16_t* kMenuBarClass = u"MenuBar";

struct MenuBar {
    // Receives the WM_COMMAND when a button is pressed.
    HWND parent;
    std::map<int, std::u16string> texts;  // by button
};

struct ShellState {
    devices::CallLog calls;
    std::mutex mutex;
    DWORD foreground = 0;
    std::set<HWND> modalDialogs;
    // Empty means no file was picked, and Entry2042 then answers 0.
    std::optional<std::u16string> picture;
    LONG notificationRemoveResult = 0;
    // Keyed by the menu bar's own window. Entry34 adds an entry and WM_NCDESTROY removes it.
    std::map<HWND, MenuBar> menuBars;
};

ShellState& State() {
    static ShellState* const state = new ShellState;
    return *state;
}

std::u16string Handle(const void* handle) { return Hex(reinterpret_cast<std::uintptr_t>(handle)); }

// Window procedure of the menu bar class. It handles button texts itself and passes everything
// else, including WM_NCDESTROY after its cleanup, to DefWindowProc.
LRESULT MenuBarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ShellState& state = State();
    if (message == TB_SETBUTTONINFO) {
        const auto* info = reinterpret_cast<const TBBUTTONINFO*>(lParam);
        const int button = static_cast<int>(wParam);
        // Only the two soft keys have texts, and a request that does not set the text is answered
        // 0 with nothing stored.
        if (info == nullptr || (info->dwMask & TBIF_TEXT) == 0 ||
            (button != kLeftSoftKeyButton && button != kRightSoftKeyButton)) {
            return 0;
        }
        std::lock_guard<std::mutex> lock(state.mutex);
        const auto found = state.menuBars.find(hwnd);
        if (found == state.menuBars.end()) return 0;
        // A null text is stored as an empty one, so the button still counts as having been set.
        found->second.texts[button] = info->pszText != nullptr ? info->pszText : u"";
        return 1;
    }
    if (message == WM_NCDESTROY) {
        std::lock_guard<std::mutex> lock(state.mutex);
        // This is the last message a window gets. Dropping the entry here keeps a later window
        // that reuses the handle value from inheriting old texts.
        state.menuBars.erase(hwnd);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Adds the line and passes the result through, so an entry can log and answer in one return
// statement.
BOOL Recorded(std::u16string line, BOOL result = 1) {
    State().calls.Add(std::move(line));
    return result;
}

}  // namespace

namespace shell_library {

BOOL Entry9() { return Recorded(u"entry 9"); }

BOOL Entry10(DWORD bytes) { return Recorded(u"entry 10 " + Decimal(bytes)); }

// The three registration fields are added only when a registration is given, so a line without
// them means a null pointer, while a null name inside one shows as the word null.
BOOL Entry12(const char16_t* identifier, DWORD code, const ShellRegistration* registration) {
    std::u16string line = u"entry 12 " + TextOrNull(identifier) + u" " + Decimal(code);
    if (registration != nullptr) {
        line += u" " + TextOrNull(registration->windowName) + u" " + TextOrNull(registration->programFile) + u" " +
                Hex(registration->flags);
    }
    return Recorded(std::move(line));
}

BOOL Entry21(HWND hwnd, DWORD value) { return Recorded(u"entry 21 " + Handle(hwnd) + u" " + Decimal(value)); }

BOOL Entry22(HWND hwnd, LPARAM lParam, DWORD flag, const char16_t* identifier) {
    return Recorded(u"entry 22 " + Handle(hwnd) + u" " + Hex(static_cast<std::uintptr_t>(lParam)) + u" " +
                    Decimal(flag) + u" " + TextOrNull(identifier));
}

// Creates an invisible marker for the menu bar, a window of zero size under the given parent, and
// hands its handle back in hwndMB. On failure hwndMB is left as it was and the line says failed.
BOOL Entry34(SHMENUBARINFO* info) {
    if (info == nullptr || !IsWindow(info->hwndParent)) return Recorded(u"entry 34 failed", 0);
    const WNDCLASS windowClass{0, &MenuBarProcedure, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, kMenuBarClass};
    RegisterClass(&windowClass);  // once per process; later calls fail harmlessly
    ShellState& state = State();
    // Called without the lock: window creation runs MenuBarProcedure on this thread, and that
    // takes the same non-recursive mutex for some messages.
    const HWND menuBar = CreateWindowEx(0, kMenuBarClass, u"", 0, 0, 0, 0, 0, info->hwndParent, nullptr, nullptr,
                                        nullptr);
    if (menuBar == nullptr) return Recorded(u"entry 34 failed", 0);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // The bar starts with no button texts, so MenuBarButtonText finds none until
        // TB_SETBUTTONINFO arrives.
        state.menuBars[menuBar] = MenuBar{info->hwndParent, {}};
    }
    info->hwndMB = menuBar;
    return Recorded(u"entry 34 " + Handle(info->hwndParent) + u" " + Decimal(info->dwFlags) + u" " +
                    Decimal(info->nToolBarId));
}

// The record is only tested for null, neither read nor filled.
BOOL Entry83(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* record) {
    return Recorded(u"entry 83 " + Handle(hwnd) + u" " + Decimal(wParam), record != nullptr ? 1 : 0);
}

BOOL Entry84(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* record) {
    // Here wParam is written in hexadecimal, while Entry83 writes it in decimal: 16 gives 0x10
    // here and 16 there.
    return Recorded(u"entry 84 " + Handle(hwnd) + u" " + Hex(wParam), record != nullptr ? 1 : 0);
}

BOOL Entry123(DWORD* value) {
    ShellState& state = State();
    if (value == nullptr) return Recorded(u"entry 123", 0);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        *value = state.foreground;
    }
    return Recorded(u"entry 123");
}

BOOL Entry188(HWND hwnd) {
    ShellState& state = State();
    bool modal = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // The answer is 1 only for windows a test marked with SetModalDialog.
        modal = state.modalDialogs.count(hwnd) != 0;
    }
    return Recorded(u"entry 188 " + Handle(hwnd), modal ? 1 : 0);
}

// Answers a file choice with the picture set by SetPickedPicture, which stays set for further
// calls.
BOOL Entry2042(OPENFILENAMEEX* record) {
    ShellState& state = State();
    std::optional<std::u16string> picture;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        picture = state.picture;
    }
    if (record == nullptr) return Recorded(u"entry 2042", 0);
    const std::u16string line = u"entry 2042 " + TextOrNull(record->lpstrInitialDir) + u" " + Hex(record->ExFlags);
    // The buffer needs one more character than the path for the terminator: a path of 10
    // characters fits when nMaxFile is 11 but not when it is 10. On failure the buffer is
    // untouched.
    if (!picture || record->lpstrFile == nullptr || picture->size() >= record->nMaxFile) return Recorded(line, 0);
    std::copy(picture->begin(), picture->end(), record->lpstrFile);
    record->lpstrFile[picture->size()] = 0;
    return Recorded(line);
}

BOOL Entry2045() { return Recorded(u"entry 2045"); }

LONG Entry157(const CLSID* notificationClass, DWORD identifier) {
    std::u16string name = u"null";
    if (notificationClass != nullptr) {
        const CLSID& c = *notificationClass;
        // The usual text form of a class identifier: the first two bytes of Data4 make up the
        // fourth group and the other six the last.
        name = Format(u"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", c.Data1, c.Data2, c.Data3, c.Data4[0],
                      c.Data4[1], c.Data4[2], c.Data4[3], c.Data4[4], c.Data4[5], c.Data4[6], c.Data4[7]);
    }
    // The answer comes from SetNotificationRemoveResult and is the same for every class and
    // identifier.
    Recorded(u"entry 157 " + name + u" " + Decimal(identifier));
    ShellState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.notificationRemoveResult;
}

}  // namespace shell_library

namespace shell_library_simulation {

std::vector<std::u16string> Calls() { return State().calls.Calls(); }
// Only the lines go; the prepared answers and the menu bars remain.
void ClearCalls() { State().calls.Clear(); }

void SetForegroundAnswer(DWORD value) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().foreground = value;
}

void SetModalDialog(HWND hwnd, bool modal) {
    std::lock_guard<std::mutex> lock(State().mutex);
    if (modal) {
        State().modalDialogs.insert(hwnd);
    } else {
        State().modalDialogs.erase(hwnd);
    }
}

void SetNotificationRemoveResult(LONG result) {
    ShellState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.notificationRemoveResult = result;
}

void SetPickedPicture(std::optional<std::u16string> file) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().picture = std::move(file);
}

// Takes the first match in the map's handle order, which need not be the newest bar when a parent
// has several.
HWND MenuBarOf(HWND parent) {
    ShellState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const auto& [menuBar, record] : state.menuBars) {
        if (record.parent == parent) return menuBar;
    }
    return nullptr;
}

// No value means an unknown bar or a button whose text was not set; an empty string means the text
// was set to empty or null.
std::optional<std::u16string> MenuBarButtonText(HWND menuBar, int button) {
    ShellState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.menuBars.find(menuBar);
    if (found == state.menuBars.end()) return std::nullopt;
    const auto text = found->second.texts.find(button);
    if (text == found->second.texts.end()) return std::nullopt;
    return text->second;
}

// Acts like a user's key press: the parent gets WM_COMMAND with the button in the low word, 0 in
// the high word and the bar in lParam. It is posted, so the parent handles it after this returns.
// The button need not have a text.
BOOL PressMenuBarButton(HWND menuBar, int button) {
    if (button != kLeftSoftKeyButton && button != kRightSoftKeyButton) return 0;
    HWND parent = nullptr;
    {
        ShellState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        const auto found = state.menuBars.find(menuBar);
        if (found == state.menuBars.end()) return 0;
        parent = found->second.parent;
    }
    return PostMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(button), 0),
                       reinterpret_cast<LPARAM>(menuBar));
}

}  // namespace shell_library_simulation
}  // namespace platform
