/*
 * Owns the life of the shell: construction brings up the engine and wires the input sources to it,
 * Launch() turns parvel.xml into a stage and a playing root movie, and the destructor takes these
 * down in a fixed order. After the launch the root movie is the centre: swipes and keys are
 * translated and handed to it, and UpdateAndRender() draws it. One application may be alive at a
 * time, reached through g_application. Input, visibility, softkeys and logging are flags and saved
 * values on that object, so a handler must run before its teardown begins.
 */
#include "Parvel/Application.h"

#include "Parvel/ConfigurationDeserializer.h"
#include "Parvel/PackageIntegrity.h"
#include "Parvel/PageGroup.h"
#include "Parvel/Services/Shell.h"
#include "Parvel/ShellEnding.h"
#include "Parvel/ShellScriptModule.h"
#include "Parvel/UserLocale.h"

#include "HTTP/WinInetHTTPClient.h"
#include "tarnwell/ProcessWide.h"
#include "Log/FileLogSink.h"
#include "Log/Logger.h"
#include "Log/RemoteLogSink.h"
#include "ondrel/Debug.h"
#include "ondrel/Input.h"
#include "ondrel/LocaleID.h"
#include "ondrel/ResourceCache.h"
#include "ondrel/Startup.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/FastAlloc.h"
#include "platform/Messages.h"
#include "platform/RegistryNotify.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/ShellLibrary.h"
#include "platform/Window.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace Parvel {

using Bstrlib::BString;

// Kept untyped here and cast back to swig_type_info* in GetScriptObject().
void* Application::s_pvSwigType = nullptr;

namespace {

// Points at the living application without owning it, so an application constructed directly is
// found by Instance() and Find() just like one that Instance() made.
Application* g_application = nullptr;

// The holder of the instance that Instance() makes. It comes into being with the first such instance, so the
// process's exit destroys that application before the statics that existed by then (the log channels, names
// and caches its teardown still uses); a holder at namespace scope would outlive them.
std::unique_ptr<Application>& OwnedApplication() {
    static std::unique_ptr<Application> owned;
    return owned;
}

constexpr int kDisplayEscapeOn = 100025;
constexpr int kDisplayEscapeOff = 100026;
// The surface size a new application starts with; UpdateViewport() replaces it with the window's
// client size.
constexpr std::int32_t kViewportWidth = 480;
constexpr std::int32_t kViewportHeight = 640;

// _Exit runs neither exit handlers nor static destructors, so the application's teardown does not
// run on this path.
void EndProcessAfterFailedIntegrityCheck() { std::_Exit(kIntegrityFailureExitCode); }

// RadioOpen() is given a result callback beside the notification callback, and the shell acts on
// notifications alone.
void IgnoreRadioResult(platform::DWORD, platform::HRESULT, const void*, platform::DWORD, std::uintptr_t) {}

// The language the movies are shown in.
const char16_t* CurrentLocaleCode() { return ondrel::LocaleID::GetLocaleIDByLCID(UserLocaleID()).code; }

// Lives in a function so that it exists whenever SetInstanceHooks() or Instance() first asks for
// it, whatever the order of static initialisation.
ApplicationHooks& InstanceHooks() {
    static ApplicationHooks hooks;
    return hooks;
}

tarnwell::URL AbsoluteToProgram(tarnwell::URL url) {
    return url.GetType() == tarnwell::URLType_Relative
               ? tarnwell::URL::MakeAbsolute(tarnwell::URL::GetCurrentModuleUrl(), url)
               : url;
}

}  // namespace

// Makes the application on first use and after DestroyInstance(). The constructor sets
// g_application as its last step, so nothing that runs inside the constructor may call this: it
// would see null and start a second one.
Application& Application::Instance() {
    if (g_application == nullptr) {
        // The right side of an assignment is evaluated first, so the constructor finishes, with
        // the statics it touches, before the holder itself is created. That order is what makes
        // the holder die before them at exit. The hooks are passed as a copy and serve a later
        // instance as well.
        OwnedApplication() = std::make_unique<Application>(InstanceHooks());
    }
    return *g_application;
}

// Takes effect for the next application that Instance() makes; one already alive keeps the hooks
// it was built with.
void Application::SetInstanceHooks(ApplicationHooks hooks) { InstanceHooks() = std::move(hooks); }

// Ends only an application that Instance() made. One constructed directly is not in the holder and
// stays alive.
void Application::DestroyInstance() { OwnedApplication().reset(); }

// For callers that must not bring an application into being; the answer is null when none is
// alive.
Application* Application::Find() { return g_application; }

Application::Application(ApplicationHooks hooks)
    : hooks_(std::move(hooks)),
      store_(new Services::Store()),
      applicationLog_(GetLog(BString(u"application"))),
      navigator_(GetLog(BString(u"navigator"))),
      glidex_(GetLog(BString(u"Glidex"))) {
    // Throwing here leaves the living application registered, because the destructor, which clears
    // g_application, does not run for an object whose constructor threw.
    if (g_application != nullptr) {
        throw std::logic_error("Application::Application: an application is alive already");
    }
    // CheckRootPackage() calls this hook without testing it, so it must never be empty. The other
    // hooks may be, and are tested before each call.
    if (!hooks_.endProcess) hooks_.endProcess = &EndProcessAfterFailedIntegrityCheck;
    if (!ondrelInitialize()) {
        throw std::runtime_error("Application::Application ondrelInitialize failed");
    }
    BString program = tarnwell::URL::GetCurrentModuleUrl().ToString();
    // Cuts the program's path after its last backslash: for "\a\b.exe" the search finds index 2
    // and the text is cut to 3 characters, "\a\". The folder therefore keeps its trailing
    // backslash, which SetTraceFile() allows for.
    program.trunc(program.reversefind(u"\\", program.length() - 1) + 1);
    applicationFolder_ = program;
    CThreadDispatcher::RegisterMainDispatcher(&mainDispatcher_);
    // Tags the broadcast tasks that OnRadioNotify() posts, so the destructor can cancel them as a
    // group.
    radioClientId_ = mainDispatcher_.NextClientId();
    if (hooks_.createMachineStatusWatcher) machineStatusWatcher_ = hooks_.createMachineStatusWatcher();
    // Both input sources feed the same up and down handlers. Each handler receives a handled flag
    // by reference and leaves an event alone once the flag is set.
    navigator_.OnSwipeUp.Connect(this, &Application::OnSwipeUpKey);
    navigator_.OnSwipeDown.Connect(this, &Application::OnSwipeDownKey);
    glidex_.OnUp.Connect(this, &Application::OnSwipeUpKey);
    glidex_.OnDown.Connect(this, &Application::OnSwipeDownKey);
    glidex_.OnRight.Connect(this, &Application::OnSwipeRightKey);
    glidex_.OnLeft.Connect(this, &Application::OnSwipeLeftKey);
    glidex_.OnSwipeComplete.Connect(this, &Application::OnSwipeComplete);
    navigator_.OnButtonDown.Connect(this, &Application::OnNavigatorKeyDown);
    navigator_.OnButtonUp.Connect(this, &Application::OnNavigatorKeyUp);
    *renderContext_.GetSurfaceRect() = {0, 0, kViewportWidth, kViewportHeight};
    // Last: a constructor that throws must not leave the service a log of this dead application.
    Services::Shell::SetLog(GetLog(BString(u"Shell")));
    // Published after the steps that can throw, since a failed constructor has no destructor run
    // to clear the pointer again.
    g_application = this;
}

// The order matters throughout: users go before what they use, and g_application is cleared last
// so that Find() still answers for objects that end during the teardown.
Application::~Application() {
    SetDisplayEscape(false);
    if (rootMovie_ != nullptr) rootMovie_->EnableRender(false);
    // Launch() handed the root movie to navigation and the dialogs as a raw pointer, so both go
    // before the shell gives up its own reference.
    navigation_.reset();
    dialogManager_.reset();
    rootMovie_.reset();
    preloadImages_.clear();
    // The cache belongs to the engine and is emptied while the engine is still initialised.
    ondrel::ResourceCache::Destroy();
    ondrelDeinitialize();
    // Must come before the sinks are destroyed: the log manager was given raw pointers to them,
    // and this call takes them out.
    EnableLogging(false);
    fileSink_.reset();
    remoteSink_.reset();
    // Closing the radio comes before the cancel, so that no new notification posts a task after
    // it. Those tasks hold a raw pointer to this application.
    if (radio_ != nullptr) platform::RadioClose(radio_);
    mainDispatcher_.Cancel(radioClientId_);
    if (hooks_.releaseServices) hooks_.releaseServices();
    // The process-wide objects made since (queues, caches, loaders with threads) end next, newest first: they log
    // to this application's channels and post to its dispatcher, and one left to the exit handlers would do so
    // after both have gone. The HTTP client ends after its users, which cancel what they have in flight.
    tarnwell::process_wide::EndAll();
    Services::HTTP::WinInetHTTPClient::ReleaseInstance();
    // Unregisters the dispatcher only while it is still this application's own, so one registered
    // in its place is left alone.
    if (CThreadDispatcher::FindMainDispatcher() == &mainDispatcher_) CThreadDispatcher::UnregisterMainDispatcher();
    Services::Shell::SetLog(nullptr);
    g_application = nullptr;
}

// Each call makes a new logger, and they share this application's log manager, which must outlive
// them.
Log::ScopedLogPtr Application::GetLog(const BString& channel) {
    return Log::ScopedLogPtr(new Log::Logger(logManager_, channel));
}

// Needs the window to have been set beforehand. It returns false in one case, when the stage
// failed and EndingAfterFailedStep() says that the shell is ending; other failures throw, so a
// caller has to handle both.
bool Application::Launch() {
    const tarnwell::URL configurationURL =
        tarnwell::URL::MakeAbsolute(tarnwell::URL::GetCurrentModuleUrl(), tarnwell::URL(u"parvel.xml"));
    const tarnwell::XmlNode root = tarnwell::XmlDocument::Load(configurationURL);
    if (!root.IsValid()) {
        throw std::runtime_error("Application::Launch could not load the configuration file.");
    }
    ConfigurationDeserializer deserializer(root);
    // Fills rootURL_, navigation_, dialogManager_ and preloadImages_ through
    // AddConfigurationObject(). The steps below read them.
    Deserialize(deserializer);

    if (window_ == nullptr) {
        throw std::runtime_error("Application::Launch HWND is null, SetHWND must be called first");
    }
    // SIGSTOP suspends the process at this point until it is sent SIGCONT, before the stage has
    // touched the display.
    if (platform::settings::StopBeforeStage()) ::raise(SIGSTOP);
    SetDisplayEscape(true);
    const bool stageReady = stage_.Initialize(window_);
    // Turned off before the result is looked at, so that the failing paths leave the escape off
    // too.
    SetDisplayEscape(false);
    if (!stageReady) {
        // A stage that could not be made on a broken display (the watch may not have seen it yet) is the display's
        // loss, which the start ends with; any other failure is the shell's own.
        if (EndingAfterFailedStep()) return false;
        throw std::runtime_error("Ondrel stage initialize failed");
    }

    // The integrity check and the load both use this absolute form. The check has to stay between
    // this line and LoadMovie(), so that a package that fails it is never opened.
    rootURL_ = AbsoluteToProgram(rootURL_);
    CheckRootPackage();

    boost::intrusive_ptr<ondrel::Movie> movie;
    if (!LoadMovie(rootURL_, 0, movie)) {
        throw std::runtime_error("Application::Launch could not create Parvel.odv movie");
    }
    // Assigned only after a successful load. The steps below depend on it: SetMovie() is passed
    // this pointer and LoadPageComponents() dereferences it.
    rootMovie_ = movie;
    // A configuration without navigation or dialogs still plays its root movie.
    if (navigation_ != nullptr) {
        navigation_->OnNavigate.Connect(this, &Application::OnNavigationStarted);
        navigation_->SetMovie(rootMovie_.get());
    }
    if (dialogManager_ != nullptr) dialogManager_->SetMovie(rootMovie_.get());
    EnableBroadcastMessages();
    if (navigation_ != nullptr && navigation_->GetTopLevelPageGroup() != nullptr) {
        LoadPageComponents(*navigation_->GetTopLevelPageGroup());
    }
    for (const std::unique_ptr<PreloadImage>& image : preloadImages_) {
        ondrel::ResourceCache::Instance().AddPersistentTexture(image->GetPath().ToString());
    }
    if (hooks_.warmServices) hooks_.warmServices();
    return true;
}

// Returns normally if the root path is not a package or the package passes. A missing key is
// treated like a failed check and differs only in the logged text.
void Application::CheckRootPackage() {
    const BString package = rootURL_.ToString(tarnwell::URLParts_ProtocolPrefix);
    if (package.find(u".ondrel", 1) < 0) return;
    const std::optional<PackageKey> key = ReadPackageKey();
    if (key.has_value() && CheckPackageIntegrity(package, *key)) return;
    GetLog(BString(u"parvelmain"))->Stream(3)->GetStream()
        << (key.has_value() ? u"The root package failed its integrity check: " : u"No package key is configured: ")
        << package;
    hooks_.endProcess();
    // Reached when the endProcess hook returns instead of ending the process; the exception then
    // keeps Launch() from loading the package.
    throw std::runtime_error("Application::Launch the root package failed its integrity check");
}

// Tries the given file in the user's language, then a second file in "en-us". The movie parameter
// is replaced by a new object in either case, so after a false result it holds the failed second
// attempt and must not be played.
bool Application::LoadMovie(tarnwell::URL url, std::uint32_t flags, boost::intrusive_ptr<ondrel::Movie>& movie) {
    url = AbsoluteToProgram(url);
    const bool libraryOnly = (flags & kLoadLibraryOnly) != 0;
    // The handlers are connected before Initialize() and Load(), so they are in place whenever the
    // Lua state is created. The fallback needs the same wiring, which is why this is a function.
    const auto newMovie = [&] {
        movie = new ondrel::Movie();
        movie->OnLuaStateCreated.Connect(&InstallShellScriptModules);
        movie->OnLuaStateCreated.Connect(this, &Application::OpenCoreModule);
        // The upcast makes the connection use the same base type as the method, which is also the
        // type ComponentReference::Detach() disconnects with.
        ScriptObjectInterface* scriptFace = this;
        movie->OnLuaStateCreated.Connect(scriptFace, &ScriptObjectInterface::SetAsGlobal);
        movie->Initialize(window_);
    };
    newMovie();
    BString path = url.GetBody();
    bool loaded = movie->Load(path.data(), CurrentLocaleCode(), libraryOnly);
    if (!loaded) {
        // A half-loaded movie keeps what it made; the fallback starts on a fresh one.
        newMovie();
        // For "root.ondrel" the second attempt opens "root.odv". A path without ".ondrel" stays as
        // it is, and the second attempt then differs only in language.
        path.findreplacecaseless(u".ondrel", u".odv");
        loaded = movie->Load(path.data(), u"en-us", libraryOnly);
    }
    // Posted, not sent: the call returns at once and the first update runs from the window's
    // message loop.
    if (loaded) platform::PostMessage(window_, ondrel::Movie::kUpdateMessage, 0, 0);
    return loaded;
}

void Application::OpenCoreModule(lua_State* state) {
    if (hooks_.openCoreModule) hooks_.openCoreModule(state, machineStatusWatcher_);
}

// Returns 1 while the movie reports more work and 0 when it is idle or was not drawn. A hidden
// shell skips the work unless it is forced or topmost.
std::int32_t Application::UpdateAndRender(bool force) {
    if (!force && !topMost_ && !GetVisibility()) return 0;
    if (rootMovie_ == nullptr) return 0;
    const bool pending = rootMovie_->UpdateAndRender(&stage_, &renderContext_);
    if (!firstFrameRendered_) {
        firstFrameRendered_ = true;
        if (hooks_.firstFrameRendered) hooks_.firstFrameRendered();
    }
    if (pending) return 1;
    // Compaction waits for a pass that leaves nothing pending, so it does not hold up an
    // animation. SetShellActive() raises the flag on a change of visibility, and one idle pass
    // clears it.
    if (compactPending_) {
        fast_compact();
        compactPending_ = false;
    }
    return 0;
}

// The early return keeps a repeated call from adding a sink or connecting the trace handler twice.
// The file and remote sinks are optional; those set later look at loggingOn_ and join by
// themselves.
void Application::EnableLogging(bool on) {
    if (on == loggingOn_) return;
    if (on) {
        logManager_.AddSink(&debugOutputSink_, 0, BString());
        if (fileSink_ != nullptr) logManager_.AddSink(fileSink_.get(), 0, BString());
        if (remoteSink_ != nullptr) logManager_.AddSink(remoteSink_.get(), 0, BString());
        ondrel::Debug::OnTrace.Connect(this, &Application::OnEngineTrace);
    } else {
        logManager_.RemoveSink(&debugOutputSink_);
        if (fileSink_ != nullptr) logManager_.RemoveSink(fileSink_.get());
        if (remoteSink_ != nullptr) logManager_.RemoveSink(remoteSink_.get());
        ondrel::Debug::OnTrace.Disconnect(this, &Application::OnEngineTrace);
    }
    loggingOn_ = on;
}

void Application::SetTraceFile(const BString& path) {
    BString file = path;
    // A path that starts with a backslash is taken as absolute. Others go under the program's
    // folder: with "\a\" and "trace.txt" the trailing backslash is trimmed first, which gives
    // "\a\trace.txt" with a single separator.
    if (path.length() == 0 || path[0] != u'\\') {
        BString folder = applicationFolder_;
        folder.rtrim(u"\\");
        file = folder + u"\\" + path;
    }
    // The old sink must leave the manager before the assignment below destroys it, or the manager
    // would keep a dangling pointer.
    if (fileSink_ != nullptr) logManager_.RemoveSink(fileSink_.get());
    fileSink_ = std::make_unique<Log::FileLogSink>(file);
    if (loggingOn_) logManager_.AddSink(fileSink_.get(), 0, BString());
}

void Application::SetTraceSocket(const BString& address) {
    // Same order as in SetTraceFile(): out of the manager first, then replaced.
    if (remoteSink_ != nullptr) logManager_.RemoveSink(remoteSink_.get());
    remoteSink_ = std::make_unique<Log::RemoteLogSink>(address);
    if (loggingOn_) logManager_.AddSink(remoteSink_.get(), 0, BString());
}

void Application::OnEngineTrace(const char16_t* text) {
    logManager_.Dispatch(BString(text), 0, BString(u"ondrel"));
}

bool Application::GetVisibility() {
    if (shellActive_) return true;
    // Starts at 0, so if the call leaves it untouched the shell counts as hidden.
    platform::DWORD inFront = 0;
    platform::shell_library::Entry123(&inFront);
    return inFront != 0;
}

// Going out of view remembers the page address and both softkeys; coming back restores the
// softkeys if the same page is still current. Locked softkeys, or navigation without a current
// request, skip this part, but the visibility change still goes through.
void Application::SetShellActive(bool active) {
    if (active == GetVisibility()) return;
    if (navigation_ != nullptr && navigation_->HasCurrentRequest() && !softkeysLocked_) {
        const BString address = navigation_->GetCurrentAddress().ToString();
        if (!active) {
            savedAddress_ = address;
            savedLeftSoftkey_ = leftSoftkey_;
            savedRightSoftkey_ = rightSoftkey_;
        } else if (savedAddress_.length() != 0 && savedAddress_ == address) {
            // SetSoftkey clears the saved address: take the pair out first.
            const Softkey left = savedLeftSoftkey_;
            const Softkey right = savedRightSoftkey_;
            SetSoftkey(kLeftSoftkey, left);
            SetSoftkey(kRightSoftkey, right);
        }
    }
    // Set before the listeners are called, so that one asking GetVisibility() after activation
    // already gets the new answer.
    shellActive_ = active;
    applicationLog_->Stream(0)->GetStream() << u"[Parvel][Application][" << platform::GetTickCount()
                                            << u"] Window visibility status changed: " << active;
    OnVisibilityChanged.Invoke();
    compactPending_ = true;
}

// The stored text must be exactly "true"; other values, such as "1" or "True", leave landscape
// off.
bool Application::LandscapeEnabled() {
    return store_->GetStringValue(Services::Lifetime_Permanent, BString(u"EnableLandscape")) == u"true";
}

// Gives 1 for landscape and 0 for portrait. A disabled setting and a failed query also give 0.
std::int32_t Application::GetOrientation() {
    if (!LandscapeEnabled()) return 0;
    platform::DEVMODE mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = platform::DM_DISPLAYORIENTATION;
    // CDS_TEST changes nothing on the display; the orientation is read back from the structure.
    if (platform::ChangeDisplaySettingsEx(nullptr, &mode, nullptr, platform::CDS_TEST, nullptr) !=
        platform::DISP_CHANGE_SUCCESSFUL) {
        return 0;
    }
    return mode.dmDisplayOrientation == platform::DMDO_90 || mode.dmDisplayOrientation == platform::DMDO_270 ? 1 : 0;
}

void Application::SetOrientation(std::int32_t orientation) {
    if (!LandscapeEnabled()) return;
    platform::DEVMODE mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = platform::DM_DISPLAYORIENTATION;
    // Landscape is set as 270 degrees, which GetOrientation() reads back as 1. Values other than 1
    // select the unrotated display.
    mode.dmDisplayOrientation = orientation == 1 ? platform::DMDO_270 : platform::DMDO_0;
    platform::ChangeDisplaySettingsEx(nullptr, &mode, nullptr, platform::CDS_RESET, nullptr);
}

void Application::UpdateViewport() {
    platform::RECT client{};
    platform::GetClientRect(window_, &client);
    *renderContext_.GetSurfaceRect() = {0, 0, client.right - client.left, client.bottom - client.top};
}

BString Application::GetLocalizedString(const BString& text) {
    // Text that begins with "[[" is a key into the movie's locale and is looked up with its
    // brackets. The length is tested first so that the two index reads stay in range. Plain text,
    // and any text before a root movie exists, comes back unchanged.
    if (text.length() < 2 || text[0] != u'[' || text[1] != u'[' || rootMovie_ == nullptr) return text;
    return rootMovie_->GetLocale()->GetString(text);
}

void Application::EnableBroadcastMessages() {
    if (store_->GetIntValue(Services::Lifetime_Permanent, BString(u"EnableBroadcastMsg")) != 1) return;
    // This object travels through the radio as an integer and returns as the parameter of
    // OnRadioNotify(). radio_ stays null when the setting is off, which the destructor tests for.
    platform::RadioOpen(1, &IgnoreRadioResult, &Application::OnRadioNotify, platform::RIL_NCLASS_DEVSPECIFIC,
                        reinterpret_cast<std::uintptr_t>(this), &radio_);
}

void Application::OnRadioNotify(platform::DWORD code, const void* data, platform::DWORD size,
                                std::uintptr_t parameter) {
    if (code != platform::RIL_NOTIFY_BROADCAST_TEXT || data == nullptr || size < sizeof(char16_t)) return;
    // The text is terminated within its size; an unterminated one ends at the size.
    const auto* units = static_cast<const char16_t*>(data);
    // Counts whole units that fit in the size. A size of 5 bytes allows 2 units, as 4 fits and 6
    // does not; a terminator ends the count earlier.
    std::int32_t count = 0;
    while (static_cast<platform::DWORD>((count + 1) * sizeof(char16_t)) <= size && units[count] != u'\0') ++count;
    // An empty notification keeps the previous message. Text made up only of spaces passes this
    // test and is stored as empty after the trimming.
    if (count == 0) return;
    BString text(units, count);
    text.ltrim(u" ");
    text.rtrim(u" ");
    auto* application = reinterpret_cast<Application*>(parameter);
    // Posted instead of stored here, so that the members change and the listeners run in the main
    // dispatcher. The client id lets the destructor cancel what is still waiting.
    application->mainDispatcher_.Post(application->radioClientId_,
                                      [application, text] { application->StoreBroadcastMessage(text); });
}

void Application::StoreBroadcastMessage(const BString& text) {
    broadcastMessage_ = text;
    // Both members are set before the event, so a listener sees a matching text and length.
    broadcastMessageLength_ = text.length();
    OnBroadcastMessageChanged.Invoke();
}

void Application::SetDisplayEscape(bool on) {
    // Makes repeated calls harmless; the destructor relies on this when it switches the escape off
    // without knowing its state.
    if (on == displayEscapeOn_) return;
    displayEscapeOn_ = on;
    const platform::HDC screen = platform::GetDC(nullptr);
    platform::ExtEscape(screen, on ? kDisplayEscapeOn : kDisplayEscapeOff, 0, nullptr, 0, nullptr);
    platform::ReleaseDC(nullptr, screen);
}

// Takes ownership of the child. The casts are unchecked and rely on the type number matching the
// class that was created for it.
void Application::AddConfigurationObject(std::int32_t type, BString, std::unique_ptr<IConfigurationObject> child) {
    switch (type) {
        case ConfigurationType_Navigation:
            // A second Navigation element replaces the first, and DialogManager behaves the same
            // way, whereas PreloadImage elements accumulate.
            navigation_.reset(static_cast<Navigation*>(child.release()));
            navigation_->SetLog(GetLog(BString(u"navigation")));
            break;
        case ConfigurationType_DialogManager:
            dialogManager_.reset(static_cast<DialogManager*>(child.release()));
            break;
        case ConfigurationType_PreloadImage:
            preloadImages_.emplace_back(static_cast<PreloadImage*>(child.release()));
            break;
        // A type with no place at this level is dropped and destroyed with the child pointer on
        // return.
        default:
            break;
    }
}

void Application::Deserialize(IConfigurationDeserializer& deserializer) {
    deserializer.ReadApplication(rootURL_);
    deserializer.CreateChildren(*this);
}

// Walks the tree depth first, nested groups before a group's own pages. Attach() throws if a
// component's file cannot be loaded, and that exception ends Launch().
void Application::LoadPageComponents(PageGroup& group) {
    for (const auto& entry : group.GetGroups()) LoadPageComponents(*entry.second);
    for (const auto& entry : group.GetPages()) {
        for (const auto& reference : entry.second->GetComponentReferences()) {
            reference.second->Attach(*rootMovie_);
        }
    }
}

// The flag is tested by the swipe and navigator handlers, not by ProcessKey(), so a direct call to
// ProcessKey() still reaches the movie while input is off.
void Application::AllowInputProcessing(bool allow) {
    if (navigation_ != nullptr && navigation_->GetLog() != nullptr && navigation_->GetLog()->IsEnabled(0)) {
        navigation_->GetLog()->Stream(0)->GetStream() << (allow ? u"Enabling input" : u"Disabling input");
    }
    inputEnabled_ = allow;
}

// Four incoming codes become the engine's own, for instance 91 becomes Home, and others pass
// unchanged. The kind is cast straight to the engine's event type, so its values must agree with
// that enumeration.
bool Application::ProcessKey(std::int32_t kind, std::uint32_t key, bool repeat) {
    switch (key) {
        case 91: key = ondrel::KeyCode::Home; break;
        case 92: key = ondrel::KeyCode::Back; break;
        case 114: key = ondrel::KeyCode::Send; break;
        case 115: key = ondrel::KeyCode::End; break;
        default: break;
    }
    return rootMovie_ != nullptr &&
           rootMovie_->ProcessKeyEvent(static_cast<ondrel::KeyboardEvent::Value>(kind), key, repeat);
}

void Application::OnNavigationStarted(std::int32_t) {
    // Sets the swipe mode and both axes again at each navigation, so a page starts from the same
    // input settings.
    navigator_.SetMode(Services::Navigator::NavigatorMode_VerticalSwipe);
    glidex_.SetVerticalEnabled(true);
    glidex_.SetHorizontalEnabled(true);
}

void Application::OnSwipeKey(std::uint32_t code, bool& handled) {
    if (handled || !inputEnabled_ || rootMovie_ == nullptr) return;
    // A swipe has no release of its own, so it is sent as a full key press. Both results are taken
    // before they are combined, because writing the calls around || would skip the up event
    // whenever the down event was handled.
    const bool down = rootMovie_->ProcessKeyEvent(ondrel::KeyboardEvent::Down, code, false);
    const bool up = rootMovie_->ProcessKeyEvent(ondrel::KeyboardEvent::Up, code, false);
    handled = down || up;
}

// The slide driver's and the recogniser's up and down both become the same engine keys, whatever code the
// recogniser's own swipe completion carries for them.
void Application::OnSwipeUpKey(bool& handled) { OnSwipeKey(ondrel::KeyCode::SwipeUp, handled); }
void Application::OnSwipeDownKey(bool& handled) { OnSwipeKey(ondrel::KeyCode::SwipeDown, handled); }
void Application::OnSwipeRightKey(bool& handled) { OnSwipeKey(ondrel::KeyCode::SwipeLeft, handled); }
void Application::OnSwipeLeftKey(bool& handled) { OnSwipeKey(ondrel::KeyCode::SwipeRight, handled); }

void Application::OnSwipeComplete(std::uint32_t code, std::int32_t x, std::int32_t y) {
    if (inputEnabled_ && rootMovie_ != nullptr) rootMovie_->ProcessSwipeCompleteEvent(code, x, y);
}

bool Application::OnWMButton(platform::WPARAM wParam, platform::LPARAM lParam) {
    return navigator_.OnWMButton(wParam, lParam);
}

void Application::OnNavigatorKeyDown(std::uint32_t key, bool& handled) {
    if (handled) return;
    applicationLog_->Stream(0)->GetStream() << u"keydown " << key;
    // With input off the event is logged but stays unhandled, which leaves it to other listeners.
    handled = inputEnabled_ && ProcessKey(kKeyDown, key, false);
}

void Application::OnNavigatorKeyUp(std::uint32_t key, bool& handled) {
    if (handled) return;
    applicationLog_->Stream(0)->GetStream() << u"keyup " << key;
    handled = inputEnabled_ && ProcessKey(kKeyUp, key, false);
}

tarnwell::SwigScriptObject Application::GetScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace Parvel
