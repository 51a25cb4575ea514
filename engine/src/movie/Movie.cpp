// The movie's life, loading and frame loop.

#include "ondrel/Movie.h"

#include "PlatformTable.h"
#include "ondrel/Binary.h"
#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/NameHash.h"
#include "ondrel/Node.h"
#include "ondrel/ObjectContext.h"
#include "ondrel/Platform.h"
#include "ondrel/ReleasedAssets.h"
#include "ondrel/ResourceCache.h"
#include "ondrel/Scene.h"
#include "ondrel/Stage.h"
#include "ondrel/XmlDeserializer.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "tarnwell/ThreadDispatcher.h"

#include <GLES/gl.h>
#include <lua.hpp>

#include <algorithm>
#include <new>
#include <string_view>

namespace ondrel {

namespace {

// Where `text` first occurs in `path`, when that is after its first character.
bool OccursAfterStart(std::u16string_view path, std::u16string_view text) {
    const std::size_t at = path.find(text);
    // A path that begins with the text is refused, so a bare ".odv" has no document kind.
    return at != std::u16string_view::npos && at > 0;
}

// The reader for the path's document kind; null when the name shows neither kind.
std::unique_ptr<IDeserializerDocument> ReaderFor(std::u16string_view path) {
    // The match may lie anywhere after the start, not just at the end: "a.ondrel.bak" is read as
    // binary. Binary is tested first and wins when both texts occur.
    if (OccursAfterStart(path, u".ondrel")) {
        return std::make_unique<BinaryDeserializerDocument>();
    }
    if (OccursAfterStart(path, u".odv")) {
        return std::make_unique<XmlDeserializerDocument>();
    }
    return nullptr;
}

}  // namespace

void* Movie::s_pvSwigType = nullptr;

Movie::Movie() {
    // Registered by address: properties_.Load writes straight into these members, and LoadDocument
    // then reads platformName_ to choose the platform.
    properties_.Add(NameHash(u"Platform"), &platformName_);
    properties_.Add(NameHash(u"Dimensions"), &Dimensions);
    frameClock_.Start();
    libraryManager_.reset(new LibraryManager());
    if (g_dwThreadId == 0) {
        g_dwThreadId = platform::GetCurrentThreadId();
    }
}

// The order matters: the scenes must be gone before the cache collects, and the library manager is
// kept until last so that it outlives them.
Movie::~Movie() {
    DeleteWaitingAssets();
    platform_.reset();
    for (Scene* scene : scenes_) {
        delete scene;
    }
    scenes_.Clear();
    activeScene_ = nullptr;
    // The scenes' textures are released now; the cache forgets them.
    ResourceCache::Instance().GarbageCollect();
    ownDispatcher_.reset();
    libraryManager_.reset();
}

// Creates no dispatcher yet; GetDispatcher makes one on first use. Owning it means that the frame
// loop has to process its requests.
bool Movie::Initialize(platform::HWND window) {
    window_ = window;
    ownsDispatcher_ = true;
    return true;
}

// The dispatcher is borrowed: the movie neither deletes it nor processes its requests, as
// RunPendingRequests returns early.
bool Movie::Initialize(platform::HWND window, CThreadDispatcher* dispatcher) {
    window_ = window;
    dispatcher_ = dispatcher;
    ownsDispatcher_ = false;
    return true;
}

CThreadDispatcher* Movie::GetDispatcher() {
    if (dispatcher_ == nullptr) {
        ownDispatcher_ = std::make_unique<CThreadDispatcher>();
        ownDispatcher_->RequestPosted.connect([this] { HandleDispatcherRequest(); });
        dispatcher_ = ownDispatcher_.get();
    }
    return dispatcher_;
}

// Only counts, atomically; the request itself runs later, inside UpdateAndRender.
void Movie::HandleDispatcherRequest() { pendingRequests_.fetch_add(1); }

bool Movie::Load(const char16_t* path, const char16_t* localeCode, bool libraryOnly) {
    if (path == nullptr || localeCode == nullptr) {
        return false;
    }
    try {
        return LoadDocument(path, localeCode, libraryOnly);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Each stage feeds the next: the properties name the platform, and the platform is in place before
// the library and scenes load. A false result undoes nothing, so finished stages stay until the
// movie is destroyed.
bool Movie::LoadDocument(const char16_t* path, const char16_t* localeCode, bool libraryOnly) {
    path_ = path;
    const std::unique_ptr<IDeserializerDocument> reader = ReaderFor(path);
    if (reader == nullptr || !reader->Open(path)) {
        return false;
    }
    DeserializerNodePtr movieNode;
    if (!reader->GetNode(NameHash(u"Movie"), movieNode) || movieNode == nullptr) {
        return false;
    }
    locale_.Load(movieNode.get(), localeCode, path);
    if (!properties_.Load(*movieNode)) {
        return false;
    }
    std::unique_ptr<Platform> platform = CreatePlatform(platformName_.Get());
    if (platform == nullptr) {
        return false;
    }
    platform_ = std::move(platform);
    platform_->Initialize();
    if (!libraryManager_->Load(movieNode, this)) {
        return false;
    }
    if (libraryOnly) {
        return true;
    }
    DeserializerNodeList sceneNodes;
    if (!movieNode->GetChildren(NameHash(u"Scene"), sceneNodes)) {
        return false;
    }
    for (DeserializerNodePtr& sceneNode : sceneNodes) {
        auto scene = std::make_unique<Scene>();
        // The unique_ptr keeps the scene until the list has accepted it. From then on the list's
        // raw pointer is the owner, and the destructor deletes the scene even if its own loading
        // fails below.
        if (!scenes_.Add(scene.get())) {
            return false;
        }
        Scene* added = scene.release();
        // A scene that is not whole (a damaged or too deeply nested document) or has no script state fails
        // the load rather than play without parts of itself.
        if (!added->Load(sceneNode, this)) {
            return false;
        }
        ObjectContext context;
        context.movie = this;
        if (!added->OnAttached(context)) {
            return false;
        }
    }
    if (!scenes_.IsEmpty()) {
        activeScene_ = scenes_[0];
    }
    return true;
}

// Runs one turn of the frame loop; true asks the caller for another turn soon. Time gathers in
// accumulator_ until a whole frame interval is there, and until then a turn only sleeps, or
// updates without drawing when updates are forced.
bool Movie::UpdateAndRender(Stage* stage, RenderContext* context) {
    // Assets that scripts let go while their own events fired are deleted before anything else runs.
    DeleteWaitingAssets();
    if (!renderEnabled_) {
        reset_ = false;
        DropWholeIntervals();
        platform::Sleep(1);
        updateContext_.updateRequested = true;
        return true;
    }
    RunPendingRequests();
    DeleteQueuedTextures();
    const tarnwell::fixed elapsed = tarnwell::fixed::FromFloat(frameClock_.GetElapsedTime());
    // One turn adds at most kMaxStepTime, so a long stall cannot pile up time, and a negative
    // reading counts as zero.
    accumulator_ += std::clamp(elapsed, tarnwell::fixed(), kMaxStepTime);
    if (accumulator_ < kFrameInterval && !reset_) {
        if (forceUpdate_) {
            UpdateScene();
        }
        platform::Sleep(1);
        // With the flag set, RequestUpdate posts no message, since the true result already keeps
        // the loop turning.
        updateContext_.updateRequested = true;
        return true;
    }
    reset_ = false;
    UpdateScene();
    // Read again so that an EnableRender(false) made during the update takes effect in this frame.
    if (renderEnabled_) {
        Render(stage, context);
    } else {
        platform::Sleep(1);
    }
    DropWholeIntervals();
    return updateContext_.updateRequested || pendingRequests_.load() > 0 || forceUpdate_;
}

void Movie::UpdateScene() {
    updating_ = true;
    // Listeners last for one pass only: nodes register again while the scene updates, so a node
    // that is no longer visited drops out.
    mouseListeners_.clear();
    swipeListeners_.clear();
    // Cleared before the update, not after, so that a request made during it survives into
    // UpdateAndRender's result.
    updateContext_.updateRequested = false;
    updateContext_.inheritedState = nullptr;
    if (activeScene_ != nullptr) {
        activeScene_->Update(updateContext_);
    }
    updating_ = false;
}

void Movie::RunPendingRequests() {
    if (!ownsDispatcher_ || dispatcher_ == nullptr) {
        return;
    }
    // Takes the whole count at once; requests posted while these run wait for the next turn, which
    // keeps this loop finite.
    for (std::int32_t pending = pendingRequests_.exchange(0); pending > 0; --pending) {
        dispatcher_->ProcessOne();
    }
}

void Movie::DeleteQueuedTextures() {
    // The queue is shared, hence the lock. The names are deleted here because glDeleteTextures
    // acts on the context current on the calling thread.
    const std::lock_guard<std::mutex> guard(g_csLocker);
    while (!g_FreeTexture.empty()) {
        const GLuint name = g_FreeTexture.back();
        g_FreeTexture.pop_back();
        glDeleteTextures(1, &name);
    }
}

// Keeps only the remainder, so late frames are skipped, not caught up: with an interval of 1000
// raw units, 2300 becomes 300.
void Movie::DropWholeIntervals() {
    if (accumulator_ >= kFrameInterval) {
        accumulator_ = tarnwell::fixed::FromRaw(accumulator_.raw() % kFrameInterval.raw());
    }
}

void Movie::Render(Stage* stage, RenderContext* context) {
    if (stage != nullptr) {
        stage->BeginScene(context);
    }
    if (activeScene_ != nullptr) {
        activeScene_->Render(context);
    }
    if (stage != nullptr) {
        stage->EndScene();
    }
}

void Movie::EnableRender(bool enable) { renderEnabled_ = enable; }

void Movie::ForceUpdateEnable(bool enable) { forceUpdate_ = enable; }

void Movie::UpdateReset() {
    frameClock_.Reset();
    accumulator_ = tarnwell::fixed();
    // Lets the next turn draw at once although the accumulator is empty; if rendering is disabled
    // then, that turn discards the request.
    reset_ = true;
}

void Movie::RequestUpdate() {
    if (updateContext_.updateRequested) {
        return;
    }
    updateContext_.updateRequested = true;
    // During an update the flag alone is enough, because UpdateAndRender returns it to its caller.
    if (!updating_) {
        platform::PostMessage(window_, kUpdateMessage, 0, reinterpret_cast<platform::LPARAM>(this));
    }
}

Library* Movie::GetLibrary() { return libraryManager_->GetLibrary(this, false); }

void intrusive_ptr_add_ref(Movie* movie) noexcept { movie->references_.fetch_add(1); }

void intrusive_ptr_release(Movie* movie) noexcept {
    // fetch_sub gives the count before the decrement, so 1 means that the last reference has just
    // gone.
    if (movie->references_.fetch_sub(1) == 1) {
        delete movie;
    }
}

}  // namespace ondrel

namespace tarnwell {

void ScriptArgument<lua_State*>::Push(LuaStateContext& context, lua_State* state) {
    // Light userdata is a bare pointer: Lua neither owns nor collects the state behind it.
    lua_pushlightuserdata(context.GetState(), state);
}

}  // namespace tarnwell
