#pragma once
// Application: the process-wide object of the shell. It owns the engine objects (stage, render context, root
// movie), the main dispatcher (number 0), the log manager and its sinks, the settings store, the navigation,
// dialog manager and preload images read from "parvel.xml", and the soft keys. Launch turns the configuration
// and the root package into a running root movie; UpdateAndRender is the render loop's single step.
// Scripts see it as the global "_application". UI thread only, except OnRadioNotify.

#include "Parvel/ApplicationHooks.h"
#include "Parvel/ConfigurationObject.h"
#include "Parvel/DialogManager.h"
#include "Parvel/Glidex.h"
#include "Parvel/Navigation.h"
#include "Parvel/Navigator.h"
#include "Parvel/PreloadImage.h"
#include "Parvel/ScriptObjectInterface.h"
#include "Parvel/Softkey.h"

#include "Log/DebugOutputSink.h"
#include "Log/LogManager.h"
#include "Log/ScopedLog.h"
#include "Store/Store.h"
#include "ondrel/GLESStage.h"
#include "ondrel/Movie.h"
#include "ondrel/RenderContext.h"
#include "platform/Radio.h"
#include "platform/Types.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/URL.h"
#include "tarnwell/event.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Parvel {

class Page;
class PageGroup;

class Application final : public IConfigurationObject, public ScriptObjectInterface {
public:
    // The flags of LoadMovie: 1 loads a package's library without its scenes.
    static constexpr std::uint32_t kLoadLibraryOnly = 1;
    // Menu-bar soft-key sides.
    static constexpr int kLeftSoftkey = 0;
    static constexpr int kRightSoftkey = 1;

    // Kinds of ProcessKey.
    static constexpr std::int32_t kKeyDown = 1;
    static constexpr std::int32_t kKeyUp = 2;

    // The one application, made on first use with the hooks given to SetInstanceHooks (UI thread only).
    static Application& Instance();
    // The hooks Instance gives the application it makes; set them before its first call.
    static void SetInstanceHooks(ApplicationHooks hooks);
    // Deletes the application that Instance made, if it is alive; one constructed elsewhere stays.
    static void DestroyInstance();
    // The application now alive, or null.
    static Application* Find();

    // Becomes the one application: std::logic_error when one is alive. Throws std::runtime_error
    // ("Application::Application ondrelInitialize failed") when the engine does not start.
    explicit Application(ApplicationHooks hooks);
    // Stops rendering and takes everything down in the platform's order; the dispatcher goes last but one.
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    tarnwell::event<> OnVisibilityChanged;
    tarnwell::event<> OnOrientationChanged;
    tarnwell::event<> OnBroadcastMessageChanged;

    // Reads "parvel.xml" from the program's folder, initialises the stage on the window, loads the root
    // package and attaches every page's components. False, with nothing more done, when the stage cannot be
    // initialised on a broken display (its loss is then decided) or once the shell's ending is decided: the start
    // ends with that ending. Throws std::runtime_error with the failing step's message on any other failure.
    [[nodiscard]] bool Launch();
    // Loads a movie (`flags` kLoadLibraryOnly: its library only) for this application's window; a package
    // that does not load is tried once more as ".odv" in "en-us". `movie` receives the movie even on failure.
    bool LoadMovie(tarnwell::URL url, std::uint32_t flags, boost::intrusive_ptr<ondrel::Movie>& movie);
    // One render step: 0 when hidden (neither visible nor top-most) and not forced, or without a root movie;
    // else the engine's pending result. An idle movie after a navigation or activation change compacts the
    // allocator.
    std::int32_t UpdateAndRender(bool force);

    boost::intrusive_ptr<Services::Store> GetStore() const { return store_; }
    // A logger of the channel on the application's log manager.
    Log::ScopedLogPtr GetLog(const Bstrlib::BString& channel);

    void EnableLogging(bool on);
    void EnableTrace(bool on) { EnableLogging(on); }
    // A path without a leading backslash is taken in the application folder. The new file sink replaces the
    // previous one.
    void SetTraceFile(const Bstrlib::BString& path);
    // A new remote trace sink connected to the address replaces the previous one.
    void SetTraceSocket(const Bstrlib::BString& address);
    void OnEngineTrace(const char16_t* text);

    // Whether the shell is in front: active, or the platform shell says so.
    bool GetVisibility();
    bool IsVisible() { return GetVisibility(); }
    // Records the window's activation; saves or restores the soft keys of the page shown.
    void SetShellActive(bool active);

    // 1 in landscape (only with the setting "EnableLandscape" "true"), else 0.
    std::int32_t GetOrientation();
    void SetOrientation(std::int32_t orientation);
    // The render context's viewport becomes the window's client rectangle.
    void UpdateViewport();
    // "[[..." texts are looked up in the root movie's locale; others come back unchanged.
    Bstrlib::BString GetLocalizedString(const Bstrlib::BString& text);

    // Opens the radio for broadcast texts when the setting "EnableBroadcastMsg" is 1.
    void EnableBroadcastMessages();
    // The radio's notification callback (radio thread): parameter is the application.
    static void OnRadioNotify(platform::DWORD code, const void* data, platform::DWORD size, std::uintptr_t parameter);
    const Bstrlib::BString& GetBroadcastMessage() const { return broadcastMessage_; }
    std::int32_t GetBroadcastMessageLength() const { return broadcastMessageLength_; }

    void SetDisplayEscape(bool on);

    // Configuration: navigation (3), dialog manager (5) and preload images (10) are kept.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    // Attaches the components of every page below the group (child groups first) into the root movie.
    void LoadPageComponents(PageGroup& group);
    // Every navigation puts the wheel driver in vertical swipe mode and turns both swipe directions on.
    void OnNavigationStarted(std::int32_t direction);

    // The wheel and slide service, and the swipe recogniser, with their handlers connected at construction.
    Services::Navigator::Navigator& GetNavigator() { return navigator_; }
    Services::Glidex::Glidex& GetGlidex() { return glidex_; }
    // Unless already handled, sends the root movie a key down and a key up of the engine key `code` (while
    // input is enabled); handled when the movie consumed either.
    void OnSwipeKey(std::uint32_t code, bool& handled);
    // A swipe the recogniser completed goes to the root movie (while input is enabled).
    void OnSwipeComplete(std::uint32_t code, std::int32_t x, std::int32_t y);
    // The wheel's button (message 1232): fires the navigator's button-down (wParam 1) or button-up (2) event
    // with the key lParam; true when a listener handled it.
    bool OnWMButton(platform::WPARAM wParam, platform::LPARAM lParam);
    // The navigator's button events: unless already handled, the key goes down or up to the root movie (while
    // input is enabled); handled when the movie consumed it.
    void OnNavigatorKeyDown(std::uint32_t key, bool& handled);
    void OnNavigatorKeyUp(std::uint32_t key, bool& handled);

    // Soft keys (0 left, 1 right).
    void SetSoftkey(int index, const Softkey& softkey);
    void SetLeftSoftkey(const Softkey& softkey) { SetSoftkey(kLeftSoftkey, softkey); }
    void SetRightSoftkey(const Softkey& softkey) { SetSoftkey(kRightSoftkey, softkey); }
    void SaveSoftkeyState();
    void RestoreSoftkeySate();
    void LockSoftkeyState(const Softkey& left, const Softkey& right);
    void UnlockSoftkeyState();
    // Forgets every saved soft key: a new page starts without the previous page's stack.
    void ClearSoftkeyStacks();
    // A press of a menu-bar soft key: runs its script function with its context.
    void OnSoftkeyCommand(int index);

    tarnwell::SwigScriptObject GetScriptObject() override;
    Bstrlib::BString GetScriptName() override { return name_; }

    void SetHWND(platform::HWND window) { window_ = window; }
    platform::HWND GetHWND() const { return window_; }
    // The window's menu bar, which shows the soft keys.
    void SetMenuBar(platform::HWND menuBar) { menuBar_ = menuBar; }
    // Gates all input to the movie; the change is logged on the navigation's channel.
    void AllowInputProcessing(bool allow);
    // A key for the root movie (kind kKeyDown or kKeyUp); the platform's left and right Windows, talk and end
    // keys become the engine's 224 to 227. True when the movie consumed it.
    bool ProcessKey(std::int32_t kind, std::uint32_t key, bool repeat);
    bool IsInputProcessingAllowed() const { return inputEnabled_; }
    bool GetTopMost() const { return topMost_; }
    void SetTopMost(bool topMost) { topMost_ = topMost; }
    void SetUIMode(std::int32_t mode) { uiMode_ = mode; }
    std::int32_t GetUIMode() const { return uiMode_; }
    void RequestQuit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }
    void SetApplicationFolder(const Bstrlib::BString& folder) { applicationFolder_ = folder; }
    const Bstrlib::BString& GetApplicationFolder() const { return applicationFolder_; }
    // Marks the allocator for compaction at the next idle render step.
    void RequestCompact() { compactPending_ = true; }

    CThreadDispatcher& GetMainDispatcher() { return mainDispatcher_; }
    ondrel::Movie* GetRootMovie() const { return rootMovie_.get(); }
    ondrel::RenderContext& GetRenderContext() { return renderContext_; }
    Navigation* GetNavigation() const { return navigation_.get(); }
    DialogManager* GetDialogManager() const { return dialogManager_.get(); }
    const std::vector<std::unique_ptr<PreloadImage>>& GetPreloadImages() const { return preloadImages_; }
    tarnwell::URL GetRootURL() const { return rootURL_; }

    static void* s_pvSwigType;

private:
    void OpenCoreModule(lua_State* state);
    void ShowSoftkeyText(int index, const Bstrlib::BString& text);
    void StoreBroadcastMessage(const Bstrlib::BString& text);
    // A binary root package must pass the integrity check: otherwise logs, runs the end-of-process hook and,
    // when that returns, throws.
    void CheckRootPackage();
    bool LandscapeEnabled();
    // The swipe events' listeners, one per engine key code.
    void OnSwipeUpKey(bool& handled);
    void OnSwipeDownKey(bool& handled);
    void OnSwipeRightKey(bool& handled);
    void OnSwipeLeftKey(bool& handled);

    ApplicationHooks hooks_;
    Bstrlib::BString name_{u"_application"};
    boost::intrusive_ptr<Services::Store> store_;
    std::int32_t uiMode_ = 0;
    Bstrlib::BString applicationFolder_;
    CThreadDispatcher mainDispatcher_;
    ondrel::GLESStage stage_;
    boost::intrusive_ptr<ondrel::Movie> rootMovie_;
    ondrel::RenderContext renderContext_;
    Log::LogManager logManager_;
    Log::ScopedLogPtr applicationLog_;
    Log::DebugOutputSink debugOutputSink_;
    ApplicationHooks::WatcherPtr machineStatusWatcher_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<DialogManager> dialogManager_;
    tarnwell::URL rootURL_;
    Softkey leftSoftkey_;
    Softkey rightSoftkey_;
    std::vector<Softkey> leftStack_;
    std::vector<Softkey> rightStack_;
    bool loggingOn_ = false;
    std::unique_ptr<Log::ILogSink> fileSink_;
    std::unique_ptr<Log::ILogSink> remoteSink_;
    Services::Navigator::Navigator navigator_;
    Services::Glidex::Glidex glidex_;
    bool quitRequested_ = false;
    bool shellActive_ = false;
    bool inputEnabled_ = true;
    bool compactPending_ = false;
    bool displayEscapeOn_ = false;
    bool topMost_ = false;
    bool softkeysLocked_ = false;
    bool firstFrameRendered_ = false;
    platform::HRADIO radio_ = nullptr;
    CThreadDispatcher::ClientId radioClientId_ = 0;
    Bstrlib::BString broadcastMessage_;
    std::int32_t broadcastMessageLength_ = 0;
    std::vector<std::unique_ptr<PreloadImage>> preloadImages_;
    Bstrlib::BString savedAddress_;
    Softkey savedLeftSoftkey_;
    Softkey savedRightSoftkey_;
    platform::HWND window_ = nullptr;
    platform::HWND menuBar_ = nullptr;
};

}  // namespace Parvel
