/*
 * Asks the shell to open a path with the "Open" verb and reports whether it accepted.
 */
#include "items/ShellLaunch.h"

#include "Parvel/Application.h"
#include "platform/Launch.h"
#include "platform/Window.h"

namespace Orvo::Services::Launcher {
namespace {

constexpr platform::DWORD kNoCloseProcess = 0x40;

}  // namespace

bool ShellLaunch(const Bstrlib::BString& path) {
    const Parvel::Application* application = Parvel::Application::Find();
    platform::SHELLEXECUTEINFO info{};
    info.cbSize = 60;
    info.fMask = kNoCloseProcess;
    // Without an application object the request goes out with no owner window instead of being
    // given up.
    info.hwnd = application != nullptr ? application->GetHWND() : nullptr;
    info.lpVerb = u"Open";
    info.lpFile = path.data();
    info.nShow = platform::SW_SHOWNORMAL;
    return platform::ShellExecuteEx(&info) != 0;
}

}  // namespace Orvo::Services::Launcher
