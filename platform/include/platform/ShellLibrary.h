#pragma once
// The platform shell library's entries that the system imports by number, and the menu bar that entry 34
// creates. Each entry records its call (shell_library_simulation::Calls) and answers what the simulation was
// told to answer; entries without an injectable answer succeed.
//
// The menu bar is a child window of the window it was made for, with the two soft-key buttons 40000 (left)
// and 40001 (right). TB_SETBUTTONINFO with TBIF_TEXT sets a button's text; pressing a button posts WM_COMMAND
// with its number (lParam: the menu bar) to the parent window.

#include "platform/Window.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

constexpr int kLeftSoftKeyButton = 40000;
constexpr int kRightSoftKeyButton = 40001;

constexpr UINT TB_SETBUTTONINFO = WM_USER + 64;  // 1088
constexpr DWORD TBIF_TEXT = 0x00000002;

struct TBBUTTONINFO {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    std::uint8_t fsState;
    std::uint8_t fsStyle;
    std::uint16_t cx;
    std::uintptr_t lParam;
    const char16_t* pszText;
    int cchText;
};

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // out: the menu bar
    DWORD clrBk;
};

// The record the activation and setting-change entries keep between calls.
struct SHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    DWORD flags;
};

// The shell's registration record of entry 12.
struct ShellRegistration {
    DWORD reserved;
    const char16_t* windowName;
    const char16_t* programFile;
    DWORD value;
    DWORD flags;
    DWORD extra;
};

// The extended open-file record of the picture picker (entry 2042).
struct OPENFILENAMEEX {
    DWORD lStructSize;
    HWND hwndOwner;
    char16_t* lpstrFile;  // receives the chosen file, terminated
    DWORD nMaxFile;       // units in lpstrFile
    const char16_t* lpstrInitialDir;
    DWORD ExFlags;
};

// A class identifier as the shell's notifications carry it.
struct CLSID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

namespace shell_library {

BOOL Entry9();
// Asks the shell to free the bytes of memory for a program about to start.
BOOL Entry10(DWORD bytes);
BOOL Entry12(const char16_t* identifier, DWORD code, const ShellRegistration* registration);
BOOL Entry21(HWND hwnd, DWORD value);
BOOL Entry22(HWND hwnd, LPARAM lParam, DWORD flag, const char16_t* identifier);
// Creates the menu bar for info->hwndParent on the calling thread; hwndMB receives it. False for a missing
// record or parent.
BOOL Entry34(SHMENUBARINFO* info);
// The setting-change and activation routines.
BOOL Entry83(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* record);
BOOL Entry84(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* record);
// The foreground query: value receives the injected answer (0 until set).
BOOL Entry123(DWORD* value);
// Whether the shell treats the window as one of its modal dialogs (the injected answer, false until set).
BOOL Entry188(HWND hwnd);
// The picture picker: the injected choice is copied into the record's buffer; false when there is none or
// it does not fit.
BOOL Entry2042(OPENFILENAMEEX* record);
// The new-contact screen.
BOOL Entry2045();
// Removes the notification of that class and identifier; answers the injected result (S_OK until set).
LONG Entry157(const CLSID* notificationClass, DWORD identifier);

}  // namespace shell_library

namespace shell_library_simulation {

// Every entry call so far, one line each ("entry 10 2097152", "entry 157 {A877D65A-239C-47A7-9304-0D347F580408} 0",
// ...), oldest first.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
void ClearCalls();

void SetForegroundAnswer(DWORD value);
void SetModalDialog(HWND hwnd, bool modal);
void SetPickedPicture(std::optional<std::u16string> file);
// What entry 157 answers from now on (an HRESULT).
void SetNotificationRemoveResult(LONG result);

// The menu bar made for a window (nullptr when none), a button's text, and a press of a button as the user
// would make it. PressMenuBarButton is false when the menu bar or the button does not exist.
HWND MenuBarOf(HWND parent);
std::optional<std::u16string> MenuBarButtonText(HWND menuBar, int button);
BOOL PressMenuBarButton(HWND menuBar, int button);

}  // namespace shell_library_simulation

}  // namespace platform
