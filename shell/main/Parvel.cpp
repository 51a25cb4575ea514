// The entry point of `Parvel`: one window, the application launched on it, and the message loop that renders
// while the root movie moves. The single instance, forwarded command lines, power handling and the full
// window procedure join this entry as they are built; until then it plays the configured root package.

#include "CitiesDatabase.h"
#include "ContactsService.h"
#include "ForecastCache.h"
#include "Parvel/Application.h"

#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/FrameTap.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/ShellLibrary.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "platform/XDisplay.h"
#include "tarnwell/ThreadDispatcher.h"

#include <exception>
#include <memory>
#include <string>

namespace {

constexpr const char16_t* kWindowClass = u"Parvel";
constexpr platform::WPARAM kForcedBurst = 2;

std::unique_ptr<Parvel::Application> g_application;

void ReportFailedIntegrityCheck() {
    platform::OutputDebugString(u"Parvel: the root package failed its integrity check\n");
    std::_Exit(Parvel::kIntegrityFailureExitCode);
}

// Opens the process-wide cities database once the root movie is up. A missing or damaged database costs the
// weather page its city lists, not the whole shell.
void OpenCitiesDatabase() {
    try {
        Parvel::Services::CitiesDatabase cities;
        cities.Open();
    } catch (const std::exception& failure) {
        g_application->GetLog(u"parvelmain")->Stream(3)->GetStream()
            << u"The cities database could not be opened: " << platform::Utf8ToUtf16(failure.what());
    }
}

// Renders step after step until the movie reports nothing pending, letting waiting messages through.
void RenderBurst(bool force) {
    while (g_application != nullptr && g_application->UpdateAndRender(force) != 0) {
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            if (message.message == ondrel::Movie::kUpdateMessage) continue;
            platform::TranslateMessage(&message);
            platform::DispatchMessage(&message);
        }
    }
    platform::frame_tap::EndOfBurst();
}

platform::LRESULT WindowProcedure(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam) {
    switch (message) {
        case platform::WM_CREATE: {
            platform::SHMENUBARINFO menuBar{};
            menuBar.cbSize = sizeof menuBar;
            menuBar.hwndParent = window;
            platform::shell_library::Entry34(&menuBar);
            g_application->SetMenuBar(menuBar.hwndMB);
            return 0;
        }
        case platform::WM_ACTIVATE:
            if (g_application == nullptr) return 0;
            g_application->SetShellActive(platform::LOWORD(wParam) != platform::WA_INACTIVE);
            // Frames asked for while the shell was away were not drawn: draw the current one now.
            platform::PostMessage(window, ondrel::Movie::kUpdateMessage, 0, 0);
            return 0;
        case platform::WM_COMMAND:
            if (g_application != nullptr) {
                const int button = static_cast<int>(platform::LOWORD(wParam));
                g_application->OnSoftkeyCommand(button - platform::kLeftSoftKeyButton);
            }
            return 0;
        case WM_DISPATCHER_REQUEST:
            if (g_application != nullptr) g_application->GetMainDispatcher().ProcessOne();
            return 0;
        case ondrel::Movie::kUpdateMessage:
            RenderBurst(wParam == kForcedBurst);
            return 0;
        case platform::WM_DESTROY:
            g_application.reset();
            platform::PostQuitMessage(0);
            return 0;
        default:
            return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

int main() {
    try {
        // The device's settings (the package key, the language override, the stored page visibility) live in
        // hive files at the device root.
        platform::SetRegistryFolder(platform::GetDeviceRoot());
        Parvel::Services::Weather::ForecastCache::CreateFolder();
        platform::ConnectXDisplay();
        Parvel::ApplicationHooks hooks;
        hooks.endProcess = &ReportFailedIntegrityCheck;
        hooks.warmServices = [] {
            Parvel::services::contacts::WarmUpContacts();
            OpenCitiesDatabase();
        };
        hooks.releaseServices = [] {
            Parvel::services::contacts::ReleaseContacts();
            Parvel::Services::CitiesDatabase::Close();
        };
        g_application = std::make_unique<Parvel::Application>(std::move(hooks));

        platform::WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &WindowProcedure;
        windowClass.lpszClassName = kWindowClass;
        platform::RegisterClass(&windowClass);
        const platform::HWND window =
            platform::CreateWindow(kWindowClass, u"Parvel", 0, 0, 0, 480, 640, nullptr, nullptr, nullptr, nullptr);
        g_application->SetHWND(window);
        const boost::signals2::scoped_connection requests(
            ConnectRequestMessages(g_application->GetMainDispatcher(), window));
        g_application->Launch();
        platform::ShowWindow(window, platform::SW_SHOWNORMAL);

        platform::MSG message{};
        while (platform::GetMessage(&message, nullptr, 0, 0) > 0) {
            platform::TranslateMessage(&message);
            platform::DispatchMessage(&message);
        }
        return static_cast<int>(message.wParam);
    } catch (const std::exception& failure) {
        platform::OutputDebugString(u"Parvel: " + platform::Utf8ToUtf16(failure.what()) + u"\n");
        g_application.reset();
        return 1;
    }
}
