// Application (the process-wide object scripts drive the shell through), IScopedLog (a log channel handle
// scripts hold) and Application_Instance. What the wrappers add of their own to the application's operations:
// placing the window for TopMost and Visibility, the input gate of ProcessKey and the input panel, which the
// shell never shows.

#include "Classes.h"
#include "Functions.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

#include "platform/Window.h"

namespace Parvel::script {
namespace {

using Bstrlib::BString;

// Stores the flag, then makes the main window top-most or not, without moving, sizing or activating it.
void SetTopMost(Application& application, bool topMost) {
    application.SetTopMost(topMost);
    platform::SetWindowPos(application.GetHWND(), topMost ? platform::HWND_TOPMOST : platform::HWND_NOTOPMOST, 0, 0, 0,
                           0, platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_NOACTIVATE);
}

// Shows the main window in front, or minimises it; the window reports the change of visibility itself.
void SetVisibility(Application& application, bool visible) {
    if (visible) {
        platform::ShowWindow(application.GetHWND(), platform::SW_SHOWNORMAL);
        platform::SetForegroundWindow(application.GetHWND());
    } else {
        platform::ShowWindow(application.GetHWND(), platform::SW_MINIMIZE);
    }
}

// A key for the root movie, unless input processing is off. The third argument is read and not used.
void ProcessKey(Application& application, std::int32_t event, std::uint32_t code, bool, bool repeat) {
    if (application.IsInputProcessingAllowed()) {
        application.ProcessKey(event, code, repeat);
    }
}

void ShowInputPanel(Application& application, std::int32_t) {
    application.GetLog(BString(u"Application"))->Stream(1)->GetStream()
        << u"SIP is currently disabled in Parvel, so not displaying it.";
}

void HideInputPanel(Application&) {}

Log::ScopedLogPtr GetScopedLog(Application& application, BString channel) { return application.GetLog(channel); }

const swig_lua_method Application_methods[] = {
    {"GetDialogManager", Method<&Application::GetDialogManager>},
    {"SaveSoftkeyState", Method<&Application::SaveSoftkeyState>},
    {"RestoreSoftkeySate", Method<&Application::RestoreSoftkeySate>},
    {"SetLeftSoftkey", Method<&Application::SetLeftSoftkey>},
    {"SetRightSoftkey", Method<&Application::SetRightSoftkey>},
    {"LockSoftkeyState", Method<&Application::LockSoftkeyState>},
    {"UnlockSoftkeyState", Method<&Application::UnlockSoftkeyState>},
    {"GetGlidex", Method<&Application::GetGlidex>},
    {"GetNavigation", Method<&Application::GetNavigation>},
    {"GetNavigator", Method<&Application::GetNavigator>},
    {"GetStore", Method<&Application::GetStore>},
    {"GetTopMost", Method<&Application::GetTopMost>},
    {"SetTopMost", Function<&SetTopMost>},
    {"GetScopedLog", Function<&GetScopedLog>},
    {"AllowInputProcessing", Method<&Application::AllowInputProcessing>},
    {"ProcessKey", Function<&ProcessKey>},
    {"ShowInputPanel", Function<&ShowInputPanel>},
    {"HideInputPanel", Function<&HideInputPanel>},
    {"GetVisibility", Method<&Application::GetVisibility>},
    {"SetVisibility", Function<&SetVisibility>},
    {"GetBroadcastMessage", Method<&Application::GetBroadcastMessage>},
    {"GetBroadcastMessageLength", Method<&Application::GetBroadcastMessageLength>},
    {"GetOrientation", Method<&Application::GetOrientation>},
    {"SetOrientation", Method<&Application::SetOrientation>},
    {nullptr, nullptr}};

const swig_lua_attribute Application_attributes[] = {
    {"DialogManager", Method<&Application::GetDialogManager>, nullptr},
    {"Glidex", Method<&Application::GetGlidex>, nullptr},
    {"Navigation", Method<&Application::GetNavigation>, nullptr},
    {"Navigator", Method<&Application::GetNavigator>, nullptr},
    {"Store", Method<&Application::GetStore>, nullptr},
    {"BroadcastMessage", Method<&Application::GetBroadcastMessage>, nullptr},
    {"BroadcastMessageLength", Method<&Application::GetBroadcastMessageLength>, nullptr},
    {"TopMost", Method<&Application::GetTopMost>, Function<&SetTopMost>},
    {"Visibility", Method<&Application::GetVisibility>, Function<&SetVisibility>},
    {"Orientation", Method<&Application::GetOrientation>, Method<&Application::SetOrientation>},
    EventAttribute<&Application::OnVisibilityChanged>("OnVisibilityChanged"),
    EventAttribute<&Application::OnBroadcastMessageChanged>("OnBroadcastMessageChanged"),
    EventAttribute<&Application::OnOrientationChanged>("OnOrientationChanged"),
    {nullptr, nullptr, nullptr}};

swig_lua_class* Application_bases[] = {nullptr};
const char* Application_base_names[] = {nullptr};

}  // namespace

int Application_Instance(lua_State* L) { return Function<&Application::Instance>(L); }

// The application lives as long as the process's shell: scripts only ever borrow it.
swig_lua_class Application_class = {"Application",     &TypeSlot<Application>, nullptr,
                                    nullptr,           Application_methods,    Application_attributes,
                                    Application_bases, Application_base_names, &Application::s_pvSwigType};

// Channel handles come counted from GetScopedLog; their proxies give their reference back.
swig_lua_class IScopedLog_class = MemberlessClass("IScopedLog", &TypeSlot<Log::IScopedLog>);

}  // namespace Parvel::script
