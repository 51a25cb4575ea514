#pragma once
// Movie: one loaded movie document and the engine's frame loop. It owns the document's platform, its scenes,
// its library manager, its locale and its input objects, and updates and renders the active scene at a fixed
// rate. Reference-counted; the host holds movies through intrusive pointers.

#include "Bstrlib/BString.h"
#include "ondrel/ElapsedTimer.h"
#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "ondrel/Keyboard.h"
#include "ondrel/List.h"
#include "ondrel/MovieClip.h"
#include "ondrel/Mouse.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"
#include "ondrel/Selection.h"
#include "ondrel/UpdateContext.h"
#include "platform/Types.h"
#include "tarnwell/event.h"
#include "tarnwell/fixed.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

struct lua_State;

class CThreadDispatcher;

namespace ondrel {

class Library;
class LibraryManager;
class Locale;
class Node;
class Platform;
class RenderContext;
class Scene;
class Stage;

class ONDREL_API Movie {
public:
    Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;
    virtual ~Movie();

    bool Initialize(platform::HWND window);
    bool Initialize(platform::HWND window, CThreadDispatcher* dispatcher);
    CThreadDispatcher* GetDispatcher();
    bool Load(const char16_t* path, const char16_t* localeCode, bool libraryOnly);
    bool UpdateAndRender(Stage* stage, RenderContext* context);
    void Render(Stage* stage, RenderContext* context);
    void EnableRender(bool enable);
    void ForceUpdateEnable(bool enable);
    void UpdateReset();
    void RequestUpdate();
    void AddMouseListener(Node* node);
    void AddSwipeListener(Node* node);
    void RemoveMouseListener(Node* node);
    void RemoveSwipeListener(Node* node);
    bool ProcessMouseEvent(MouseEvent::Value event, int x, int y);
    bool ProcessKeyEvent(KeyboardEvent::Value event, std::uint32_t code, bool repeat);
    bool ProcessSwipeCompleteEvent(std::uint32_t direction, int x, int y);
    static void DeleteTexture(std::uint32_t texture);
    static int IsUIThread();
    Library* GetLibrary();

    // Read by the assets of the movie (ONDREL_NO_TYPE_CHECK: see MovieClip.h).
    PropertyList* GetPropertyList() { return &properties_; }
    ONDREL_NO_TYPE_CHECK Platform* GetPlatform() const { return platform_; }
    List<Scene>* GetScenes() { return &scenes_; }
    Scene* GetActiveScene() const { return activeScene_; }
    ONDREL_NO_TYPE_CHECK int GetMouseX() const { return mouse_.x; }
    ONDREL_NO_TYPE_CHECK int GetMouseY() const { return mouse_.y; }
    ONDREL_NO_TYPE_CHECK Bstrlib::BString GetPath() const { return path_; }
    ONDREL_NO_TYPE_CHECK Locale* GetLocale() { return locale_; }
    Mouse* GetMouse() { return &mouse_; }
    Keyboard* GetKeyboard() { return &keyboard_; }
    ONDREL_NO_TYPE_CHECK Selection* GetSelection() { return &selection_; }
    LibraryManager* GetLibraryManager() const { return libraryManager_.get(); }
    platform::HWND GetHWnd() const { return window_; }

    // Fired once for every script state a clip of this movie creates, after the engine set it up.
    tarnwell::event<lua_State*> OnLuaStateCreated;

    static std::uint32_t g_dwThreadId;
    static std::vector<std::uint32_t> g_FreeTexture;
    static std::mutex g_csLocker;
    static void* s_pvSwigType;

private:
    friend ONDREL_API void intrusive_ptr_add_ref(Movie* movie) noexcept;
    friend ONDREL_API void intrusive_ptr_release(Movie* movie) noexcept;

    void HandleDispatcherRequest();

    std::atomic<std::int32_t> references_{0};
    SizeProperty dimensions_;
    Platform* platform_ = nullptr;
    List<Scene> scenes_;
    Scene* activeScene_ = nullptr;
    std::vector<Node*> mouseListeners_;
    std::vector<Node*> swipeListeners_;
    UpdateContext updateContext_;
    platform::HWND window_ = nullptr;
    PropertyList properties_;
    StringProperty platformName_;
    Bstrlib::BString path_;
    Locale* locale_ = nullptr;
    Mouse mouse_;
    Keyboard keyboard_;
    Selection selection_;
    ElapsedTimer frameClock_;
    tarnwell::fixed accumulator_;
    tarnwell::fixed frameInterval_;
    boost::intrusive_ptr<LibraryManager> libraryManager_;
    bool updating_ = false;
    CThreadDispatcher* dispatcher_ = nullptr;
    bool ownsDispatcher_ = false;
    std::atomic<std::int32_t> pendingRequests_{0};
    bool reset_ = false;
    bool renderEnabled_ = true;
    bool forceUpdate_ = false;
};

ONDREL_API void intrusive_ptr_add_ref(Movie* movie) noexcept;
ONDREL_API void intrusive_ptr_release(Movie* movie) noexcept;

}  // namespace ondrel
