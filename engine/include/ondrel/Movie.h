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
#include "ondrel/Locale.h"
#include "ondrel/MovieClip.h"
#include "ondrel/Mouse.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"
#include "ondrel/Selection.h"
#include "ondrel/UpdateContext.h"
#include "platform/Types.h"
#include "tarnwell/ScriptArgument.h"
#include "tarnwell/event.h"
#include "tarnwell/fixed.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct lua_State;

class CThreadDispatcher;

namespace ondrel {

class Library;
class LibraryManager;
class Node;
class Platform;
class RenderContext;
class Scene;
class Stage;

// Scripts see the movie without owning it: once it is destroyed, every handle of it raises a script error.
class ONDREL_API Movie : public tarnwell::ScriptVisible {
public:
    // Design size 480 by 640, no platform or scenes; starts the frame clock and records the UI thread when
    // none is recorded yet.
    Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;
    // Deletes the platform and the scenes, then the dispatcher the movie made itself.
    virtual ~Movie();

    // Update messages go to the window; the movie makes, drains and deletes its own dispatcher. True.
    bool Initialize(platform::HWND window);
    // Update messages go to the window; the host's dispatcher is used, never drained or deleted here. True.
    bool Initialize(platform::HWND window, CThreadDispatcher* dispatcher);
    // The dispatcher in use; made on first use (each request then counts as pending work of the movie).
    CThreadDispatcher* GetDispatcher();
    // Reads the document at path (".ondrel" binary, ".odv" XML), its locale, properties, platform, libraries
    // and, unless libraryOnly, its scenes. False on any failure, a scene that does not load or attach and
    // memory running out included; what was made so far stays.
    bool Load(const char16_t* path, const char16_t* localeCode, bool libraryOnly);
    // One step of the host's render burst; true while more work is pending.
    bool UpdateAndRender(Stage* stage, RenderContext* context);
    // Frames the active scene's render pass between the stage's BeginScene and EndScene.
    void Render(Stage* stage, RenderContext* context);
    void EnableRender(bool enable);
    void ForceUpdateEnable(bool enable);
    // The next step updates at once; time since the last step is not counted.
    void UpdateReset();
    // Asks the host for a frame: posts the render trigger once until the next update pass.
    void RequestUpdate();
    // Listeners are asked most recent first; a null node is reported and ignored.
    void AddMouseListener(Node* pNode);
    void AddSwipeListener(Node* pNode);
    void RemoveMouseListener(Node* pNode);
    void RemoveSwipeListener(Node* pNode);
    // Takes every node of `sortedNodes` (sorted by address) out of the mouse and swipe listeners, in one pass
    // over each list.
    void RemoveInputListeners(const std::vector<Node*>& sortedNodes);
    // Whether a listener handled the press or release; moves and unknown codes give false.
    bool ProcessMouseEvent(MouseEvent::Value event, int x, int y);
    // Whether the focused object handled the key.
    bool ProcessKeyEvent(KeyboardEvent::Value event, std::uint32_t code, bool repeat);
    // Whether any swipe listener handled the swipe (all are asked).
    bool ProcessSwipeCompleteEvent(std::uint32_t direction, int x, int y);
    // Deletes the texture now on the UI thread; from any other thread queues it for the next frame step.
    static void DeleteTexture(std::uint32_t texture);
    static int IsUIThread();
    Library* GetLibrary();

    PropertyList* GetPropertyList() { return &properties_; }
    Platform* GetPlatform() const { return platform_.get(); }
    List<Scene>* GetScenes() { return &scenes_; }
    Scene* GetActiveScene() const { return activeScene_; }
    int GetMouseX() const { return mouse_.x; }
    int GetMouseY() const { return mouse_.y; }
    Bstrlib::BString GetPath() const { return path_; }
    Locale* GetLocale() { return &locale_; }
    Mouse* GetMouse() { return &mouse_; }
    Keyboard* GetKeyboard() { return &keyboard_; }
    Selection* GetSelection() { return &selection_; }
    LibraryManager* GetLibraryManager() const { return libraryManager_.get(); }
    platform::HWND GetHWnd() const { return window_; }

    // The host's render trigger (the first user message plus 909); lParam carries the movie.
    static constexpr platform::UINT kUpdateMessage = 1933;
    // One frame at 30 per second, in 16.16 seconds.
    static constexpr tarnwell::fixed kFrameInterval = tarnwell::fixed::FromRaw(2184);
    // The most time one step counts, so a long stall neither overflows the accumulator nor costs a long
    // reduction: it still yields exactly one update.
    static constexpr tarnwell::fixed kMaxStepTime = tarnwell::fixed::FromInt(1);

    // Fired once for every script state a clip of this movie creates, after the engine set it up.
    tarnwell::event<lua_State*> OnLuaStateCreated;
    // The design size, read from the document's "Dimensions".
    SizeProperty Dimensions{SizePair{tarnwell::fixed::FromInt(480), tarnwell::fixed::FromInt(640)}};

    static std::uint32_t g_dwThreadId;
    static std::vector<std::uint32_t> g_FreeTexture;
    static std::mutex g_csLocker;
    static void* s_pvSwigType;

private:
    friend ONDREL_API void intrusive_ptr_add_ref(Movie* movie) noexcept;
    friend ONDREL_API void intrusive_ptr_release(Movie* movie) noexcept;

    void HandleDispatcherRequest();
    // Load's steps; may throw std::bad_alloc.
    bool LoadDocument(const char16_t* path, const char16_t* localeCode, bool libraryOnly);
    // One update pass of the active scene with fresh listener lists.
    void UpdateScene();
    void RunPendingRequests();
    static void DeleteQueuedTextures();
    // Whole frame intervals dropped: a late step updates once.
    void DropWholeIntervals();

    std::atomic<std::int32_t> references_{0};
    std::unique_ptr<Platform> platform_;
    List<Scene> scenes_;
    Scene* activeScene_ = nullptr;
    std::vector<Node*> mouseListeners_;
    std::vector<Node*> swipeListeners_;
    UpdateContext updateContext_;
    platform::HWND window_ = nullptr;
    PropertyList properties_;
    StringProperty platformName_;
    Bstrlib::BString path_;
    Locale locale_;
    Mouse mouse_;
    Keyboard keyboard_;
    Selection selection_;
    ElapsedTimer frameClock_;
    tarnwell::fixed accumulator_;
    boost::intrusive_ptr<LibraryManager> libraryManager_;
    bool updating_ = false;
    // The dispatcher in use: the host's, or the one GetDispatcher made (held in ownDispatcher_).
    CThreadDispatcher* dispatcher_ = nullptr;
    std::unique_ptr<CThreadDispatcher> ownDispatcher_;
    // Set by Initialize with a window only: the movie then drains its dispatcher at each step.
    bool ownsDispatcher_ = false;
    std::atomic<std::int32_t> pendingRequests_{0};
    bool reset_ = false;
    bool renderEnabled_ = true;
    bool forceUpdate_ = false;
};

ONDREL_API void intrusive_ptr_add_ref(Movie* movie) noexcept;
ONDREL_API void intrusive_ptr_release(Movie* movie) noexcept;

}  // namespace ondrel

namespace tarnwell {

// A script listener of Movie::OnLuaStateCreated receives the new state as a light userdata.
template <>
struct ONDREL_API ScriptArgument<lua_State*> {
    static void Push(LuaStateContext& context, lua_State* state);
};

}  // namespace tarnwell
