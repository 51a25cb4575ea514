/*
 * Turns a location number, a location name or a program path into a process start, a window
 * message or a platform library call. The navigation and compose methods log, ask for free memory
 * and raise OnNavigateTo before they launch, so subscribers run while the target has not yet been
 * asked to open. Launch results do not reach the caller. The picture picker stands apart: it
 * raises no event and hands back the chosen path.
 */
#include "Parvel/Services/Shell.h"

#include "ShellActions.h"

#include "Parvel/Application.h"

#include "platform/Files.h"
#include "platform/LastError.h"
#include "platform/Launch.h"
#include "platform/Messages.h"
#include "platform/Phone.h"
#include "platform/Settings.h"
#include "platform/ShellLibrary.h"
#include "platform/Window.h"

#include <array>

namespace Parvel::Services {

using Bstrlib::BString;
using namespace shell_actions;

// Shared by the whole process, since it is static. Subscribers get the location only, without the
// argument or the program name.
tarnwell::event<std::int32_t> Shell::OnNavigateTo;

namespace {

constexpr platform::UINT kTaskBarShowSettings = 1146;
constexpr platform::UINT kShowSettingsPanel = 1125;
constexpr platform::WPARAM kVoiceMailCommand = 32767;
constexpr platform::DWORD kPickerFlags = 2;
constexpr platform::DWORD kPickerCameraMode = 0x1000000;
constexpr platform::DWORD kPickerPictureMode = 0x10000;
// Counts the terminator, so the longest path that comes back from the picker has 259 units.
constexpr platform::DWORD kPathCapacity = 260;

// Null when there is no application object; the picker and custom launches then run without an
// owner window.
platform::HWND MainWindow() {
    const Application* application = Application::Find();
    return application != nullptr ? application->GetHWND() : nullptr;
}

// "-service <service>", the start of every mail program command line.
BString MailCommandLine(const BString& service) {
    BString commandLine(u"-service ");
    commandLine += Quoted(service);
    return commandLine;
}

// The composer's command line up to its recipient.
BString ComposeCommandLine(const BString& service, const BString& to) {
    BString commandLine = MailCommandLine(service);
    commandLine += u" -to ";
    commandLine += Quoted(to);
    return commandLine;
}

// The rest is appended unquoted, so it must bring its own leading space and quotes; an empty rest
// leaves only the service.
void StartMailService(const BString& service, const char16_t* rest) {
    BString commandLine = MailCommandLine(service);
    commandLine += rest;
    Start(u"tmail.exe", commandLine.data(), kNewConsole);
}

void StartWithArgument(const std::u16string& image, const BString& argument) {
    Start(image.c_str(), argument.data(), 0);
}

// The argument matters only to the two mail cases that pass it on as the service, to Opera, the
// album, the camera, the SIM manager, Ampliva and mute. The other locations ignore it.
void Act(std::int32_t location, const BString& argument) {
    // Indexed by the distance from the agenda view, so the five view locations must stay
    // consecutive and in this order: the week view, at distance 2, gives "-vw".
    static constexpr std::array<const char16_t*, 5> kCalendarViews = {u"-va", u"-vd", u"-vw", u"-vm", u"-vy"};
    switch (location) {
        case ShellLocation_Clock: return Start(u"ctlpnl.exe", u"cplmain.cpl,16,0", kNewConsole);
        case ShellLocation_Alarm: return Start(u"ctlpnl.exe", u"cplmain.cpl,16,1", kNewConsole);
        case ShellLocation_CalendarDefaultView: return Start(u"calendar.exe", u"", kNewConsole);
        case ShellLocation_CalendarAgendaView:
        case ShellLocation_CalendarDayView:
        case ShellLocation_CalendarWeekView:
        case ShellLocation_CalendarMonthView:
        case ShellLocation_CalendarYearView:
            return Start(u"calendar.exe", kCalendarViews[location - ShellLocation_CalendarAgendaView], kNewConsole);
        case ShellLocation_VoiceMail:
            // Posting to no window would post to our own thread: the message is only for the phone program.
            if (platform::HWND phone = platform::FindWindow(u"MSCprog", nullptr)) {
                platform::PostMessage(phone, platform::WM_COMMAND, kVoiceMailCommand, 0);
            }
            return;
        case ShellLocation_Email: return StartMailService(argument, u"");
        case ShellLocation_EmailCreateMessage: return StartMailService(argument, u" -to \"\"");
        case ShellLocation_EmailAddAccount: return Start(u"tmail.exe", u"-launchnewaccountwizard", kNewConsole);
        case ShellLocation_EmailNewMessage: return ComposeMailInChosenAccount();
        case ShellLocation_Messaging: return StartMailService(BString(u"SMS"), u"");
        case ShellLocation_MessagingComposeSMS: return StartMailService(BString(u"SMS"), u" -to \"\"");
        case ShellLocation_MessagingComposeMMS: return ComposeMultimediaMessage();
        case ShellLocation_MissedCallLog: platform::phone_library::Entry7(0); return;
        case ShellLocation_WiFi: return Start(platform::settings::MakerProgramNames().wirelessSettings.c_str(), u"", 0);
        case ShellLocation_Dialer: return Start(u"cprog.exe", u"", 0);
        case ShellLocation_PhoneSettings: return Start(u"ctlpnl.exe", u"cplmain.cpl,20", 0);
        case ShellLocation_Bluetooth: return Start(u"ctlpnl.exe", u"cplmain.cpl,23", 0);
        case ShellLocation_Sound: return Start(u"ctlpnl.exe", u"cplmain.cpl,9", 0);
        case ShellLocation_Settings:
            // SendMessage returns only once the receiver has handled the message, so the
            // foreground window below is looked up after the task bar has acted. Swapping the two
            // lines could send the panel request to whatever window was in front before.
            platform::SendMessage(platform::FindWindow(u"HHTaskBar", nullptr), kTaskBarShowSettings, 0, 0);
            platform::SendMessage(platform::GetForegroundWindow(), kShowSettingsPanel, 1, 0);
            return;
        case ShellLocation_NewContact: platform::shell_library::Entry2045(); return;
        case ShellLocation_ContactList: return Start(u"poutlook.exe", u"contacts", 0);
        case ShellLocation_Opera: return Start(u"OperaL.exe", argument.data(), 0);
        case ShellLocation_Album: return OpenAlbum(argument);
        case ShellLocation_Camera: return StartWithArgument(platform::settings::MakerProgramNames().camera, argument);
        case ShellLocation_SIMManager:
            return StartWithArgument(platform::settings::MakerProgramNames().simManager, argument);
        case ShellLocation_Ampliva:
            return StartWithArgument(platform::settings::MakerProgramNames().audioBoost, argument);
        case ShellLocation_MuteExe: return StartWithArgument(platform::settings::MakerProgramNames().mute, argument);
        case ShellLocation_GroupSending:
            return Start(platform::settings::MakerProgramNames().groupSending.c_str(), u"", 0);
        case ShellLocation_IEHome: return Start(u"iexplore.exe", u"about:home", 0);
        case ShellLocation_IEFavorites: return OpenBrowserFavorites();
        default: return;  // EmailReadMessage, MessagingReadMessage and unknown values open nothing
    }
}

}  // namespace

void Shell::SetLog(Log::ScopedLogPtr log) { shell_actions::SetLog(std::move(log)); }

// The event is raised for every number passed in, including those for which Act opens nothing, so
// a subscriber cannot take it as proof that a program started.
void Shell::NavigateTo(std::int32_t location, const BString& argument) {
    BString line(u" Shellout Type: ");
    line += ShellLocationLogName(location);
    line += u" commandLine: ";
    line += argument;
    LogTimed(line);
    FreeMemoryForLaunch();
    OnNavigateTo.Invoke(location);
    Act(location, argument);
}

void Shell::NavigateTo(const BString& name, const BString& argument) {
    // An empty name leaves no trace: no log line, no event, no launch.
    if (name.length() == 0) return;
    // The prefix may stand anywhere in the name. Such a name is never run as a program: a known
    // location goes to the other overload, which logs and raises the event itself, and an unknown
    // one is dropped.
    if (name.find(u"ShellLocation::") >= 0) {
        if (const auto location = ShellLocationFromName(name)) NavigateTo(*location, argument);
        return;
    }
    FreeMemoryForLaunch();
    // Subscribers learn only that something custom opens; the program's name goes to the log
    // alone.
    OnNavigateTo.Invoke(ShellLocation_Custom);
    BString line(u" Opening custom process, application=");
    line += name;
    line += u" commandline=";
    line += argument;
    LogTimed(line);
    platform::SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = MainWindow();
    // The record borrows the text of both strings, which the caller's references keep alive
    // through the call below.
    info.lpFile = name.data();
    info.lpParameters = argument.data();
    info.nShow = 1;
    platform::ShellExecuteEx(&info);
}

// The event reports Messaging whatever the service is, so a mail account's composer looks the same
// to subscribers as a text message.
void Shell::ComposeMessage(const BString& service, const BString& to) {
    LogTimed(BString(u" Opening Compose Message."));
    FreeMemoryForLaunch();
    OnNavigateTo.Invoke(ShellLocation_Messaging);
    // The temporary command line lives until Start returns, which keeps the pointer from data()
    // valid for the call.
    Start(u"tmail.exe", ComposeCommandLine(service, to).data(), kNewConsole);
}

void Shell::ComposeMessage(const BString& service, const BString& to, const BString& subject, const BString& text) {
    LogTimed(BString(u" Opening Compose Message."));
    FreeMemoryForLaunch();
    OnNavigateTo.Invoke(ShellLocation_Messaging);
    // Each value is quoted on its own, so spaces or quotes in the subject or text cannot end the
    // argument early and be read as another switch.
    BString commandLine = ComposeCommandLine(service, to);
    commandLine += u" -subject ";
    commandLine += Quoted(subject);
    commandLine += u" -text ";
    commandLine += Quoted(text);
    Start(u"tmail.exe", commandLine.data(), kNewConsole);
}

// Waits for the picker and returns the chosen path, or an empty string when the picker reports
// failure. The flag selects camera mode instead of picture mode.
BString Shell::PickPicture(bool flag, const BString& initialFolder) {
    LogTimed(BString(u" Opening Picture Picker"));
    std::array<char16_t, kPathCapacity> file{};
    platform::OPENFILENAMEEX record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = MainWindow();
    record.lpstrFile = file.data();
    record.nMaxFile = kPathCapacity;
    // An empty folder is passed as null, meaning no starting folder was given, rather than as a
    // path of no characters.
    record.lpstrInitialDir = initialFolder.length() != 0 ? initialFolder.data() : nullptr;
    // Exactly one mode bit joins the common flag: true gives 0x1000002, false gives 0x10002.
    record.ExFlags = kPickerFlags | (flag ? kPickerCameraMode : kPickerPictureMode);
    if (!platform::shell_library::Entry2042(&record)) {
        BString line;
        // The error code is read before any other platform call is made, as a later one could
        // overwrite it.
        line.format(u"[Parvel][Shell] Failed to pick picture %u\n", static_cast<unsigned>(platform::GetLastError()));
        Log(line);
        return BString();
    }
    // Guarantees a terminator even if the picker filled the whole buffer, because the string below
    // is built by searching for one.
    file.back() = u'\0';
    return BString(file.data());
}

// Asks whether the attributes can be read, not whether the path is a regular file. An empty path
// is false without a file system call.
bool Shell::IsFileExist(const BString& path) {
    return path.length() != 0 && platform::GetFileAttributes(Bstrlib::View(path)).ok();
}

}  // namespace Parvel::Services
