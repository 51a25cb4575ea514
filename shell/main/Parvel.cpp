// The entry point of `Parvel`: the process's settings and the services outside the shell are put in place,
// the arguments become one command line as the platform hands it to a program, and WinMain runs the shell.

#include "BrennScriptModule.h"
#include "CalvexBootstrapScriptModule.h"
#include "CallLogModule.h"
#include "CameraAlbumScriptModule.h"
#include "CitiesDatabase.h"
#include "ContactsModule.h"
#include "ContactsService.h"
#include "FavoritesScriptModule.h"
#include "ForecastCache.h"
#include "IconLoader.h"
#include "IoScriptModule.h"
#include "LauncherScriptModule.h"
#include "LunetScriptModule.h"
#include "MachineStatusWatcher.h"
#include "MelvaneScriptModule.h"
#include "MessagingScriptModule.h"
#include "MessagingService.h"
#include "QuintelScriptModule.h"
#include "RSSReaderScriptModule.h"
#include "StoreFiles.h"
#include "TolvaneScriptModule.h"
#include "WeatherScriptModule.h"
#include "readers/PreviewMovies.h"
#include "swig/MachineStatusModule.h"
#include "swig/ShellNotifyIconModule.h"
#include "Parvel/Application.h"
#include "Parvel/CrashDump.h"
#include "Parvel/DisplayLossFailures.h"
#include "Parvel/ShellScriptModule.h"
#include "Parvel/ShellEnding.h"
#include "Parvel/TerminationSignals.h"
#include "Parvel/WinMain.h"

#include "platform/AlbumPrograms.h"
#include "platform/AudioEngineSimulator.h"
#include "platform/DebugOutput.h"
#include "platform/DeviceEvents.h"
#include "platform/DevicePath.h"
#include "platform/Journals.h"
#include "platform/Launch.h"
#include "platform/RadioLibrary.h"
#include "platform/Registry.h"
#include "platform/ShellSound.h"
#include "platform/StandardDescriptors.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "platform/WindowSharing.h"
#include "platform/XDisplay.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace {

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
        Parvel::Application::Instance().GetLog(u"parvelmain")->Stream(3)->GetStream()
            << u"The cities database could not be opened: " << platform::Utf8ToUtf16(failure.what());
    }
}

// One argument as the platform's programs read it back: plain words stay as they are, the rest are quoted.
std::u16string Quoted(const std::u16string& argument) {
    if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos) return argument;
    return platform::QuoteArgument(argument);
}

std::u16string CommandLine(int argc, char** argv) {
    std::u16string line;
    for (int index = 1; index < argc; ++index) {
        if (!line.empty()) line.push_back(u' ');
        line += Quoted(platform::Utf8ToUtf16(argv[index]));
    }
    return line;
}

// The service modules built into this program, loadable by scripts with `require`.
void RegisterServiceScriptModules() {
    Parvel::RegisterServiceScriptModule("machine_status_svc", luaopen_machine_status_svc);
    // The launcher's page previews may use the machine status, and nothing else.
    Orvo::Services::Launcher::SetPreviewScriptModule(luaopen_machine_status_svc);
    Parvel::RegisterServiceScriptModule("shellnotifyicon_svc", luaopen_shellnotifyicon_svc);
    Parvel::RegisterServiceScriptModule("weather_svc", luaopen_weather_svc);
    Parvel::RegisterServiceScriptModule("melvane_svc", luaopen_melvane_svc);
    Parvel::RegisterServiceScriptModule("io_svc", luaopen_io_svc);
    Parvel::RegisterServiceScriptModule("contacts_database_svc", luaopen_contacts_database_svc);
    Parvel::RegisterServiceScriptModule("call_log_database_svc", luaopen_call_log_database_svc);
    Parvel::RegisterServiceScriptModule("tolvane_svc", luaopen_tolvane_svc);
    Parvel::RegisterServiceScriptModule("RSSReader_svc", luaopen_RSSReader_svc);
    Parvel::RegisterServiceScriptModule("camera_album_svc", luaopen_camera_album_svc);
    Parvel::RegisterServiceScriptModule("launcher_svc", luaopen_launcher_svc);
    Parvel::RegisterServiceScriptModule("messaging_svc", luaopen_messaging_svc);
    Parvel::RegisterServiceScriptModule("brenn_custmail_svc", luaopen_brenn_custmail_svc);
    Parvel::RegisterServiceScriptModule("Quintel_manager_svc", luaopen_Quintel_manager_svc);
    Parvel::RegisterServiceScriptModule("calvex_bootstrap_svc", luaopen_calvex_bootstrap_svc);
    Parvel::RegisterServiceScriptModule("Lunet_svc", luaopen_Lunet_svc);
    Parvel::RegisterServiceScriptModule("favorites_svc", luaopen_favorites_svc);
}

// The device programs that run in this process: they belong to the one running shell, and go before it gives up
// the instance marker.
struct DevicePrograms {
    // The album's indexer runs when the album starts it; it belongs to this thread, the shell's.
    platform::album_simulation::AlbumIndexer albumIndexer;
    // The audio program runs on a thread of its own once the music service or the player controller launches it;
    // it plays on by the clock, as the real program would.
    platform::audio_engine_simulation::AudioEngine audioEngine{LiveAudioProgram()};

    static platform::audio_engine_simulation::Options LiveAudioProgram() {
        platform::audio_engine_simulation::Options options;
        options.live = true;
        return options;
    }
};

// How long a named X server has to answer a start (a stopped or hung one takes the connection and never does).
constexpr platform::DWORD kDisplayAnswerMilliseconds = 5000;

// The X server that DISPLAY names, if any.
std::string NamedDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

// What the one running shell takes once it holds the instance marker: the display, then the device's state.
int TakeDeviceState(std::optional<DevicePrograms>& programs) {
    // A display that is named but does not answer is not a machine without one: a shell there would run unseen.
    // While a server that took the connection keeps this start waiting, an ending decided meanwhile (an ending
    // signal, through the signal watch) ends it at once, with the line and code already given; nothing was read
    // or made yet, and the thread in Xlib may never come back.
    const platform::XDisplayOpening opening =
        platform::ConnectXDisplayWithin(kDisplayAnswerMilliseconds, Parvel::ShellEndingDescriptor());
    if (opening == platform::XDisplayOpening::Cut) std::_Exit(Parvel::DecidedShellEnding().value_or(0));
    if (opening != platform::XDisplayOpening::Connected && !NamedDisplay().empty()) {
        platform::OutputDebugString(
            platform::Utf8ToUtf16("Parvel: the display " + NamedDisplay() + " cannot be opened\n").c_str());
        // A server that never answers holds a thread in Xlib for good: nothing else was read or made yet.
        if (opening == platform::XDisplayOpening::NoAnswer) std::_Exit(Parvel::kDisplayUnavailableExitCode);
        return Parvel::kDisplayUnavailableExitCode;
    }
    // The device's settings (the package key, the language override, the stored page visibility) live in hive
    // files at the device root, read only now, so that they are what a shell that went before saved last.
    platform::SetRegistryFolder(platform::GetDeviceRoot());
    // The ring tones offered are the sound files found in the device's tones folder.
    platform::shell_sound_simulation::OfferSoundFilesOfFolder(u"\\Windows\\Rings");
    Parvel::Services::Weather::ForecastCache::CreateFolder();
    // The radio interface layer is a library of the process here: the device identity loads it by name.
    platform::radio_library::Install();
    programs.emplace();
    return 0;
}

// What the shell gives back before the marker goes, once its application is down: the device programs stop, the
// display's watch is joined, and the hives are saved and let go.
void GiveBackDeviceState(std::optional<DevicePrograms>& programs) {
    programs.reset();
    platform::EndXDisplayWatch();
    // No thread of window sharing or of the launches' reaper may still run when the process exits.
    platform::EndWindowSharing();
    platform::EndLaunchReaper();
    platform::ReleaseRegistryFolder();
}

}  // namespace

// Nothing here catches: an exception that reaches the top ends in the failure filter while the stack still
// shows where it was thrown.
int main(int argc, char** argv) {
    // Before anything is opened: a standard descriptor closed at the start would otherwise be the first file the
    // shell opens (its instance marker), and the debug output would go into it.
    platform::OpenClosedStandardDescriptors();
    // A reader of the output that goes away (a closed terminal, `| head`) costs only lines: writes then fail with
    // EPIPE and are dropped, and the shell runs on and ends in its own order.
    std::signal(SIGPIPE, SIG_IGN);
    // Before any thread starts: the ending signals reach the shell only through its watch
    // (Parvel/TerminationSignals.h), and interrupt no other thread's calls. The project's own threads block them
    // whoever starts them (platform/ThreadStart.h); the threads libraries start inside this thread's calls (the
    // display's driver) inherit this mask. They stay blocked to the end: once the watch is gone, one more is left
    // pending and the exit code stays the first ending's.
    Parvel::BlockTerminationSignals();
    Parvel::InstallTopLevelFailureHandlers(Parvel::kProgramFailureHandlers);
    // A fault or failure that came with the display's loss ends the shell as that loss, not as a crash.
    Parvel::InstallDisplayLossFailureHandlers();
    // Nothing in the shell reads the simulated devices' journals: kept, they would grow with every call for as
    // long as the phone is on.
    platform::journals::KeepLatest(0);
    Parvel::ApplicationHooks hooks;
    hooks.endProcess = &ReportFailedIntegrityCheck;
    hooks.createMachineStatusWatcher = [] { return std::make_shared<Parvel::Services::MachineStatusWatcher>(); };
    hooks.warmServices = [] {
        // Only the one running shell gets here (a second start hands its line over and ends), so the device
        // events of other programs (tools/parvel-device) come to this one.
        if (!platform::device_events::ListenForDeviceEvents()) {
            platform::OutputDebugString(u"Parvel: device events from other programs cannot be received\n");
        }
        Parvel::services::contacts::KeepStoresInFiles();
        Parvel::database::OpenMailStoreFile();
        Parvel::services::contacts::WarmUpContacts();
        OpenCitiesDatabase();
    };
    // The launcher's icon loader starts with the first frame, so its preload runs while the home screen comes up.
    hooks.firstFrameRendered = [] { Orvo::Services::Launcher::IconLoader::Instance(); };
    hooks.releaseServices = [] {
        // Before what other programs' events act on goes: no event is carried out while the shell comes down.
        platform::device_events::StopListeningForDeviceEvents();
        Parvel::services::contacts::ReleaseContacts();
        Parvel::Services::CitiesDatabase::Close();
    };
    Parvel::Application::SetInstanceHooks(std::move(hooks));
    RegisterServiceScriptModules();
    std::optional<DevicePrograms> programs;
    Parvel::SetInstanceResources({[&programs] { return TakeDeviceState(programs); },
                                  [&programs] { GiveBackDeviceState(programs); }});
    const std::u16string commandLine = CommandLine(argc, argv);
    // A first start takes its application down inside WinMain, while it still holds the instance marker.
    return Parvel::WinMain(nullptr, nullptr, commandLine.c_str(), platform::SW_SHOWNORMAL);
}
