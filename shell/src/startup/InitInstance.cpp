/*
 * Brings up the shell's window, or brings an already existing one to the front, and tells the
 * caller which of the two happened or that the start failed. The checks that can end the start
 * early run before the application is first used. Once the window exists, its handle is spread to
 * the application, the navigator and the shared shell state, and the stored settings decide on the
 * navigation driver, logging and crash dumps. A failed home button registration is only logged and
 * does not stop the start.
 */
#include "Parvel/WinMain.h"

#include "Parvel/Application.h"
#include "Parvel/CrashDump.h"
#include "Parvel/ShellState.h"
#include "Parvel/WndProc.h"

#include "ondrel/Startup.h"
#include "platform/DebugOutput.h"
#include "platform/NavigationDriver.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/ShellLibrary.h"

namespace Parvel {

namespace {

constexpr const char16_t* kWindowClass = u"Parvel";
// The platform's own title ("shellres.dll" string 5120) does not exist here: the program's fallback stands.
constexpr const char16_t* kWindowTitle = u"Start";
constexpr platform::DWORD kWindowExStyle = 4;
constexpr platform::DWORD kWindowStyle = 0x80010000;  // pop-up, tab stop
constexpr platform::UINT kHomeKeyMessage = 102037;
constexpr platform::DWORD kNavigatorOpen = 1;
constexpr platform::DWORD kNavigatorMode = 0x20;

HashPathsStartup g_hashPathsStartup = &ondrelInitializeHashPaths;

// A HashPaths value of 0 counts as ready without calling the startup function; with any other
// value that function must return nonzero, or InitInstance fails.
bool HashPathsReady() {
    platform::DWORD hashPaths = 0;
    platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel", u"HashPaths", &hashPaths);
    return hashPaths == 0 || g_hashPathsStartup(u"Parvel") != 0;
}

// DefaultCommandLine in WinMain.cpp makes the same test to decide whether to add --home, so the
// two have to change together.
bool Landscape(Application& application) {
    return application.GetStore()->GetStringValue(Services::Lifetime_Permanent, Bstrlib::BString(u"EnableLandscape")) ==
               u"true" &&
           application.GetOrientation() == 1;
}

void LogHomeButtonFailure(const char16_t* text) {
    if (Application* application = Application::Find()) {
        application->GetLog(Bstrlib::BString(u"parvelmain"))->Stream(3)->GetStream() << text;
    }
}

// The window exists: the application, the navigation driver and the logs are set up on it.
void SetUpWindow(Application& application, platform::HWND window) {
    ShellState& shell = GetShellState();
    application.SetHWND(window);
    application.UpdateViewport();
    application.GetNavigator().SetHWND(window);
    shell.window = window;
    RegisterHomeButton(kWindowClass);
    // Read before any command line ran: a "--setting DisableNavigator=true" on the first start comes too
    // late to keep the driver closed, as on the device.
    if (application.GetStore()->GetStringValue(Services::Lifetime_Application, Bstrlib::BString(u"DisableNavigator")) !=
        u"true") {
        platform::OrvoNavOpen(window, kNavigatorOpen);
        platform::OrvoNavGetMode(window);
        platform::OrvoNavSetMode(window, kNavigatorMode);
    }
    // The two settings work in opposite directions: 0 turns logging on here, while crash dumps
    // below need a nonzero value.
    if (application.GetStore()->GetIntValue(Services::Lifetime_Permanent, Bstrlib::BString(u"DisableLogging")) == 0) {
        application.EnableLogging(true);
    }
    EnableCrashDumps(
        application.GetStore()->GetIntValue(Services::Lifetime_Permanent, Bstrlib::BString(u"EnableCrashDumps")) != 0);
}

}  // namespace

// Takes effect only when called before InitInstance, which reaches the function through
// HashPathsReady.
void SetHashPathsStartup(HashPathsStartup startup) { g_hashPathsStartup = startup; }

WindowSetUp InitInstance(platform::HINSTANCE instance, int showCommand) {
    ShellState& shell = GetShellState();
    shell.instance = instance;
    // The ids are assigned at run time, the same for every program that registers the same string,
    // so they are kept in the shell state rather than as constants.
    shell.appNotifyMessage = platform::RegisterWindowMessage(u"SHWMAppNotify");
    shell.pingMessage = platform::RegisterWindowMessage(u"WMParvelAppPing");
    const platform::ShellRegistration registration{0, u"Parvel", u"Parvel.exe", 0, 0x80000000, 0};
    platform::shell_library::Entry12(u":ORVOPARVEL", 15, &registration);
    if (!HashPathsReady()) return WindowSetUp::Failed;
    platform::shell_library::Entry9();

    // Looked for before the class is registered and the application is used, so a start that finds
    // a window creates nothing of its own; WinMain then returns 0.
    if (const platform::HWND existing = platform::FindWindow(kWindowClass, kWindowTitle)) {
        // Setting the handle's lowest bit is the Windows Mobile convention for also bringing
        // forward the windows that the found one owns.
        platform::SetForegroundWindow(
            reinterpret_cast<platform::HWND>(reinterpret_cast<std::uintptr_t>(existing) | 1));
        return WindowSetUp::FoundExisting;
    }
    platform::WNDCLASS windowClass{};
    windowClass.style = 3;
    windowClass.lpfnWndProc = &WndProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    if (platform::RegisterClass(&windowClass) == 0) return WindowSetUp::Failed;

    Application& application = Application::Instance();
    const bool landscape = Landscape(application);
    // The top edge is at 52 in both layouts: 480 by 536 reaches down to 588, and 640 by 376 in
    // landscape reaches down to 428.
    const platform::HWND window =
        platform::CreateWindowEx(kWindowExStyle, kWindowClass, kWindowTitle, kWindowStyle, 0, 52, landscape ? 640 : 480,
                                 landscape ? 376 : 536, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return WindowSetUp::Failed;
    // Done before the window is shown, so the handle is already stored everywhere when ShowWindow
    // and UpdateWindow run.
    SetUpWindow(application, window);
    platform::ShowWindow(window, showCommand);
    platform::UpdateWindow(window);
    return WindowSetUp::Shown;
}

// Stores the home key's message number under the given value name, for which SetUpWindow passes
// the window class. The flush is tried only after the value was set.
void RegisterHomeButton(const char16_t* valueName) {
    platform::HKEY key = nullptr;
    if (platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, u"ControlPanel\\Keybd\\ChangeHomeByPostMessage", &key,
                                 nullptr) != platform::ERROR_SUCCESS) {
        LogHomeButtonFailure(u"Home Button Registration- Unable to open registry key");
        return;
    }
    const platform::DWORD message = kHomeKeyMessage;
    if (platform::RegSetValueEx(key, valueName, platform::REG_DWORD, reinterpret_cast<const platform::BYTE*>(&message),
                                sizeof message) != platform::ERROR_SUCCESS) {
        LogHomeButtonFailure(u"Home Button Registration- Unable to set registry key");
    } else if (platform::RegFlushKey(key) != platform::ERROR_SUCCESS) {
        // On disk when set: an end that skips the hives' release (a kill) loses nothing of it.
        LogHomeButtonFailure(u"Home Button Registration- Unable to save registry key");
    }
    // Reached whether or not setting and flushing worked, so an opened key is closed on every path
    // and one call can log two failures.
    if (platform::RegCloseKey(key) != platform::ERROR_SUCCESS) {
        LogHomeButtonFailure(u"Home Button Registration- Unable to close registry key");
    }
}

}  // namespace Parvel
