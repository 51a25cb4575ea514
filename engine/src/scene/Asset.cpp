/*
 * Implements the base node of the scene tree: it loads itself and its children from a document,
 * keeps children in lists chosen by type, and runs its Lua script and events. Attaching passes a
 * context (movie, clip, Lua state, namespace, parent) down through the lists, and detaching clears
 * it again. Each update first settles whether the current frame lies in the asset's life window,
 * then loads it if needed, fires the update event and updates the lists with the inherited
 * visibility, transform and opacity. Scripts therefore run at the first live update, not when the
 * document is read.
 */
#include "ondrel/Asset.h"

#include "../script/ProtectedGlobal.h"

#include "ondrel/AssetLists.h"
#include "ondrel/Debug.h"
#include "ondrel/InheritedState.h"
#include "ondrel/IVisitor.h"
#include "ondrel/LuaBind.h"
#include "ondrel/Movie.h"
#include "ondrel/MovieClip.h"
#include "ondrel/NameHash.h"
#include "ondrel/Platform.h"
#include "ondrel/UpdateContext.h"
#include "platform/Text.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <lua.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace ondrel {

namespace {

// Hashed at compile time; node lookups and type matching go by hash, not by text.
constexpr std::uint32_t kChildrenHash = NameHash(u"Children");
constexpr std::uint32_t kObjectHash = NameHash(u"Object");
constexpr std::uint32_t kTypePropertyHash = NameHash(u"Type");

// Objects nested deeper than this are refused: loading, attaching, updating and deleting a subtree all
// recurse once per level, and a document from outside must not be able to exhaust the stack with them.
constexpr int kMaxObjectNesting = 256;

// The nesting level of the objects being loaded on this thread (0 outside any load).
thread_local int t_loadNesting = 0;

// Marks one level of object nesting for as long as it lives.
class NestingLevel {
public:
    // Counting in the constructor and destructor keeps the level right on every early return of
    // LoadChildren. A copy would count down without having counted up, so copying is deleted.
    NestingLevel() { ++t_loadNesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    ~NestingLevel() { --t_loadNesting; }

    // The level counts itself, so the outermost child list is level 1, level 256 still loads and
    // level 257 is refused.
    bool TooDeep() const { return t_loadNesting > kMaxObjectNesting; }
};

// Asks the movie's platform for an asset of the node's "Type"; false when "Type" is missing.
bool CreateFromNode(IDeserializerNode& node, Movie* movie, std::unique_ptr<Asset>& created) {
    // The result tells only whether "Type" was present. With no movie, no platform or a type the
    // platform does not make, it returns true and leaves `created` null, which LoadChildren takes
    // as an object to skip.
    created.reset();
    Bstrlib::BString typeName;
    if (!node.GetString(kTypePropertyHash, typeName)) {
        return false;
    }
    Platform* platform = movie != nullptr ? movie->GetPlatform() : nullptr;
    Asset* made = nullptr;
    if (platform != nullptr && platform->CreateAsset(typeName, &made)) {
        created.reset(made);
    }
    return true;
}

// A stored chunk is the script's UTF-16LE source, as UTF-8; an odd last byte is no unit and is dropped.
std::string ChunkSource(const ByteBuffer& chunk) {
    const std::size_t units = static_cast<std::size_t>(chunk.size()) / 2;
    // Sized for the longest possible result first, then cut to the length the conversion returns.
    // A chunk of 7 bytes has 3 units.
    std::string source(platform::MaxUtf8Bytes(units), '\0');
    source.resize(platform::LittleEndianUtf16ToUtf8(chunk.data(), units, source.data()));
    return source;
}

}  // namespace

void* Asset::s_pvSwigType = nullptr;

// The property list holds pointers into the cold part, so document values land directly in those
// fields. The copies kept in visibleNow_, inFrameNow_ and durationNow_ let the per-frame code read
// them without going through cold_.
Asset::Asset() : cold_(MakePooled<ColdPart>()) {
    types_.AddType(u"Asset");
    properties_.Add(NameHash(u"Instance Name"), &cold_->instanceName);
    properties_.Add(NameHash(u"Script"), &cold_->script);
    properties_.Add(NameHash(u"Visible"), &cold_->visible);
    properties_.Add(NameHash(u"In Frame"), &cold_->inFrame);
    properties_.Add(NameHash(u"Duration"), &cold_->duration);
    cold_->onUpdate.SetCountCallback(tarnwell::CallbackFunctor([this] { updateListenerSeen_ = true; }));
    cold_->visible.KeepCopyIn(&visibleNow_);
    cold_->inFrame.KeepCopyIn(&inFrameNow_);
    cold_->duration.KeepCopyIn(&durationNow_);
    AddAssetList(u"Behavior", std::make_shared<AssetList<Asset>>(behaviours_));
}

// Behaviours are deleted while this asset's members still exist. The qualified call names the base
// version outright, since overrides of derived classes are no longer reachable in this destructor;
// it takes the asset out of the namespace if it is still registered.
Asset::~Asset() {
    for (Asset* behaviour : behaviours_) {
        delete behaviour;
    }
    behaviours_.clear();
    Asset::UnregisterScriptInstance();
}

// Registers a list under a type name, replacing an earlier list of the same name. cold_->lists is
// sorted by name and listUpdates_ runs parallel to it: entry i of both must describe the same
// list.
void Asset::AddAssetList(const char16_t* typeName, std::shared_ptr<IAssetList> list) {
    Bstrlib::BString name(typeName);
    ListUpdate update;
    // A plain pointer is enough because the shared pointer in the entry at the same index keeps
    // the list alive.
    update.list = list.get();
    if (list != nullptr) {
        const IAssetList::EmptinessTest offered = list->GetEmptinessTest();
        update.isEmpty = offered.isEmpty;
        update.elements = offered.elements;
    }
    ListEntry entry{static_cast<std::int32_t>(NameHash(typeName)), std::move(list)};
    auto& lists = cold_->lists;
    const auto at = std::lower_bound(lists.begin(), lists.end(), name,
                                     [](const auto& listed, const Bstrlib::BString& key) { return listed.first < key; });
    // Taken before the insertion, which may invalidate `at`. With one list present, a name that
    // sorts after it gets index 1 in both sequences.
    const auto index = at - lists.begin();
    // lower_bound gives the first name not less than the key, so if the key is not less than it
    // either, the two are equal.
    if (at != lists.end() && !(name < at->first)) {
        at->second = std::move(entry);
        listUpdates_[static_cast<std::size_t>(index)] = update;
    } else {
        lists.emplace(at, std::move(name), std::move(entry));
        listUpdates_.insert(listUpdates_.begin() + index, update);
    }
}

// Takes the first list, in name order, whose type the child has. With `other` given, both must
// have that type, so that the child can be placed next to it. An asset that matches several lists
// goes to the one sorted first.
IAssetList* Asset::FindListFor(const Asset* child, const Asset* other) const {
    if (child == nullptr) {
        return nullptr;
    }
    for (const auto& [name, entry] : cold_->lists) {
        if (child->types_.Contains(entry.typeHash) && (other == nullptr || other->types_.Contains(entry.typeHash))) {
            return entry.list.get();
        }
    }
    return nullptr;
}

bool Asset::CanAttach(Asset* child) {
    // An asset lives in one list at a time: attaching it twice would let two owners delete it.
    return child != nullptr && child != this && child->GetParent() == nullptr;
}

// Only places the child in a list; it gives it no context. Attach follows it with AttachInList,
// while LoadChildren leaves the context to a later OnAttached of this asset.
bool Asset::AddToLists(Asset* child) {
    if (!CanAttach(child)) {
        return false;
    }
    IAssetList* list = FindListFor(child);
    return list != nullptr && list->Add(child);
}

// The child gets this asset's own context with the parent replaced, so movie, clip, state and
// namespace carry down the tree. The child must already be in a list.
bool Asset::AttachInList(Asset* child) {
    ObjectContext context = context_;
    context.parent = this;
    if (!child->OnAttached(context)) {
        return false;
    }
    return OnChildAttached(child);
}

bool Asset::Attach(Asset* child) {
    if (!AddToLists(child)) {
        return false;
    }
    return AttachInList(child);
}

// A null neighbour is refused, not read as "at the end". The child gets its context only after the
// insertion succeeded.
bool Asset::AttachBefore(Asset* child, Asset* before) {
    if (before == nullptr || !CanAttach(child)) {
        return false;
    }
    IAssetList* list = FindListFor(child, before);
    if (list == nullptr || !list->InsertBefore(child, before)) {
        return false;
    }
    return AttachInList(child);
}

bool Asset::AttachAfter(Asset* child, Asset* after) {
    if (after == nullptr || !CanAttach(child)) {
        return false;
    }
    IAssetList* list = FindListFor(child, after);
    if (list == nullptr || !list->InsertAfter(child, after)) {
        return false;
    }
    return AttachInList(child);
}

// The child leaves its list before it is told. If no list holds it, OnDetached is not called.
// Nothing is deleted here.
bool Asset::Detach(Asset* child) {
    IAssetList* list = FindListFor(child);
    if (list == nullptr || !list->Remove(child)) {
        return false;
    }
    return child->OnDetached();
}

bool Asset::OnChildAttached(Asset* /*child*/) { return true; }

bool Asset::OnChildDetached(Asset* /*child*/) { return true; }

// `context` is a by-value copy: it is stored with the parent it came with, then its parent is
// changed to this asset before it goes to the lists. Registration takes the state and namespace
// from the argument because context_ is not set yet.
bool Asset::OnAttached(ObjectContext context) {
    RegisterScriptInstance(context.state, context.names.get());
    context_ = context;
    context.parent = this;
    for (auto& [name, entry] : cold_->lists) {
        if (!entry.list->OnAttached(context)) {
            break;
        }
    }
    return true;
}

// The order matters: unload and the detached event need the script object, so they run before it
// is dropped. UnregisterScriptInstance finds the namespace through context_, so the context is
// reset after it.
bool Asset::OnDetached() {
    detaching_ = true;
    InternalOnDetached();
    if (loaded_) {
        OnUnload();
        loaded_ = false;
    }
    cold_->onDetached.Invoke(GetScriptObject());
    for (auto& [name, entry] : cold_->lists) {
        if (!entry.list->OnDetached()) {
            break;
        }
    }
    UnregisterScriptInstance();
    context_ = ObjectContext();
    detaching_ = false;
    return true;
}

// Brings the properties to the clip's frame, then tells whether the asset is live. The window is
// half open: with in frame 5 and duration 3 it is live on frames 5, 6 and 7, and on 8 it unloads.
// A duration of 0 is never live.
bool Asset::UpdateLifeWindow(UpdateContext& uc) {
    // An asset outside any clip has no timeline: it is never live.
    MovieClip* clip = context_.clip;
    const std::int32_t frame = clip != nullptr ? clip->GetCurrentFrame() : 0;
    // Runs before the window test and also outside the window, so the test sees the values of this
    // frame.
    properties_.Update(uc, frame);

    // Widened, so that a window reaching past the largest frame number cannot overflow.
    const std::int64_t first = inFrameNow_;
    const bool live = clip != nullptr && frame >= first && frame < first + durationNow_;
    if (!live && loaded_) {
        OnUnload();
        loaded_ = false;
    }
    return live;
}

void Asset::Update(UpdateContext& uc) {
    if (!UpdateLifeWindow(uc)) {
        return;
    }

    effectiveVisible_ = visibleNow_;
    // Lives on the stack for this call only. It starts from the enclosing asset's values, and the
    // children reach it through uc.inheritedState.
    InheritedState state;
    state.enclosing = uc.inheritedState;
    if (state.enclosing != nullptr) {
        state.worldTransform = state.enclosing->worldTransform;
        state.renderOpacity = state.enclosing->renderOpacity;
        state.transformChanged = state.enclosing->transformChanged;
        effectiveVisible_ = state.enclosing->visible && effectiveVisible_;
    }
    // Holds the combined result, so one hidden ancestor hides the whole subtree. A hidden asset is
    // still loaded and updated.
    state.visible = effectiveVisible_;
    InheritedState* previous = uc.inheritedState;
    uc.inheritedState = &state;

    // Loading waits for the first live update. An asset that left its window was unloaded, so it
    // loads and runs its script again when it comes back.
    if (!loaded_) {
        OnLoad();
        loaded_ = true;
    }
    if (HasUpdateListener()) {
        cold_->onUpdate.Invoke(GetScriptObject());
    }
    UpdateChildren(uc);
    // `state` dies on return, so the context must point back to the enclosing one before a sibling
    // is updated.
    uc.inheritedState = previous;
}

void Asset::UpdateChildren(UpdateContext& uc) {
    // A list that offers no emptiness test is updated each time.
    for (const ListUpdate& update : listUpdates_) {
        // An empty list has nothing to update, and no change waits in it: those are carried out within its update.
        if (update.isEmpty != nullptr && update.isEmpty(update.elements)) {
            continue;
        }
        update.list->Update(uc);
    }
}

void Asset::GotoFrame(int /*frame*/) {}

// Searches depth first: the asset itself, then its lists in name order, stopping at the first
// match.
bool Asset::FindFirst(const Bstrlib::BString& name, Asset*& found) {
    if (cold_->instanceName.Get() == name) {
        found = this;
        return true;
    }
    for (auto& [listName, entry] : cold_->lists) {
        if (entry.list->FindFirst(name, found)) {
            return true;
        }
    }
    return false;
}

void Asset::Visit(IVisitor* visitor) {
    if (visitor != nullptr) {
        visitor->Visit(this);
    }
}

// The load event fires whether or not the script succeeded; Behavior's override differs in this.
void Asset::OnLoad() {
    RunScript();
    cold_->onLoad.Invoke(GetScriptObject());
}

void Asset::OnUnload() { cold_->onUnload.Invoke(GetScriptObject()); }

bool Asset::InternalOnDetached() { return true; }

// The script object is made for unnamed assets too, but only a named one enters the namespace.
// registered_ records that, so that unregistering removes only what was added.
void Asset::RegisterScriptInstance(lua_State* /*state*/, INamespace* names) {
    cold_->scriptObject = CreateScriptObject();
    const Bstrlib::BString& name = cold_->instanceName.Get();
    if (name.length() > 0 && cold_->scriptObject.object != nullptr && names != nullptr) {
        names->Add(name, this);
        registered_ = true;
    }
}

// Reached from both OnDetached and the destructor; after a detach the second call removes nothing.
void Asset::UnregisterScriptInstance() {
    INamespace* names = GetNamespace();
    if (registered_ && names != nullptr) {
        names->Remove(cold_->instanceName.Get(), this);
        registered_ = false;
    }
    cold_->scriptObject = tarnwell::SwigScriptObject();
}

tarnwell::SwigScriptObject Asset::GetScriptObject() { return cold_->scriptObject; }

// The asset's own properties are read before its children. A node without "Children" is a complete
// asset.
bool Asset::Load(DeserializerNodePtr& node, Movie* movie) {
    if (node == nullptr || !properties_.Load(*node)) {
        return false;
    }
    DeserializerNodePtr children;
    if (node->GetChild(kChildrenHash, children)) {
        return LoadChildren(children, movie);
    }
    return true;
}

// Loads the objects in document order. One that the platform cannot make is skipped, but one
// without a "Type" or whose own load fails ends the whole load; children added before it stay in
// their lists.
bool Asset::LoadChildren(DeserializerNodePtr& children, Movie* movie) {
    const NestingLevel level;
    if (level.TooDeep()) {
        Debug::Trace(u"Objects nested more than %d levels deep are not loaded\n", kMaxObjectNesting);
        return false;
    }
    DeserializerNodeList objects;
    if (children == nullptr || !children->GetChildren(kObjectHash, objects)) {
        return false;
    }
    for (DeserializerNodePtr& object : objects) {
        std::unique_ptr<Asset> created;
        if (!CreateFromNode(*object, movie, created)) {
            return false;
        }
        if (created == nullptr) {
            continue;
        }
        // Leads back into LoadChildren for the object's own children, one nesting level deeper.
        if (!created->Load(object, movie)) {
            return false;
        }
        // A child of a kind that this asset keeps in no list would belong to nobody.
        if (!AddToLists(created.get())) {
            // `created` still owns the child here, so going on deletes it.
            continue;
        }
        // The list owns the child from here on.
        OnChildAttached(created.release());
    }
    return true;
}

Asset* Asset::GetParent() { return context_.parent; }

Movie* Asset::GetMovie() { return context_.movie; }

lua_State* Asset::GetLUAState() { return context_.state; }

INamespace* Asset::GetNamespace() { return context_.names.get(); }

// The clip answers for all assets within it; outside a clip there is no library.
Library* Asset::GetLibrary() {
    Asset* clip = context_.clip != nullptr ? context_.clip : nullptr;
    return clip != nullptr ? clip->GetLibrary() : nullptr;
}

// s_pvSwigType is a static of each class, so a derived class overrides this to give scripts its
// own type.
tarnwell::SwigScriptObject Asset::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

Bstrlib::BString Asset::GetInstanceName() const { return cold_->instanceName.Get(); }

void Asset::SetVisible(bool visible) { cold_->visible.Set(visible); }

int Asset::GetInFrame() const { return cold_->inFrame.Get(); }

void Asset::SetInFrame(int frame) { cold_->inFrame.Set(frame); }

int Asset::GetDuration() const { return cold_->duration.Get(); }

void Asset::SetDuration(int frames) { cold_->duration.Set(frames); }

int Asset::GetMouseX() const { return context_.movie != nullptr ? context_.movie->GetMouseX() : 0; }

int Asset::GetMouseY() const { return context_.movie != nullptr ? context_.movie->GetMouseY() : 0; }

// Walks the parents now, so it reflects a change of visibility at once, whereas effectiveVisible_
// waits for the next Update.
bool Asset::CalculateImmediateVisibility() {
    for (Asset* asset = this; asset != nullptr; asset = asset->GetParent()) {
        if (!asset->GetVisible()) {
            return false;
        }
    }
    return true;
}

// Creates and loads one asset from its node, and the caller owns the result. True can come with a
// null *out, when the platform makes no asset of that type.
bool Asset::Load(DeserializerNodePtr& node, Movie* movie, Asset** out) {
    if (node == nullptr || out == nullptr) {
        return false;
    }
    std::unique_ptr<Asset> created;
    if (!CreateFromNode(*node, movie, created)) {
        return false;
    }
    if (created != nullptr) {
        created->Load(node, movie);
    }
    *out = created.release();
    return true;
}

// A stored chunk takes precedence over the text. Having neither counts as success, while a script
// without a Lua state fails.
bool Asset::RunScript() {
    const ByteBuffer& chunk = cold_->script.GetChunk();
    const Bstrlib::BString& text = cold_->script.Get();
    if (chunk.empty() && text.length() == 0) {
        return true;
    }
    lua_State* state = GetLUAState();
    if (state == nullptr) {
        return false;
    }
    // Set before each run, because assets on one state share the global and "this" must name the
    // asset whose script runs.
    script::SetGlobalProtected(state, "this", GetScriptObject());

    int status = 0;
    if (!chunk.empty()) {
        const std::string source = ChunkSource(chunk);
        status = LuaLoadBuffer(state, source, "ondrelScript");
    } else {
        const std::string source = platform::Utf16ToUtf8(Bstrlib::View(text));
        status = LuaLoadBuffer(state, source, source.c_str());
    }
    if (status != 0) {
        // The message is on top of the stack and must be read before the pop. lua_tostring gives
        // null for an error value that is neither string nor number.
        const char* message = lua_tostring(state, -1);
        Debug::Trace("Lua Compile Error: %s\n", message != nullptr ? message : "");
        lua_pop(state, 1);
        return false;
    }

    // A state's own protected call reports a run error through the state's handler (LuaError on clip
    // states) and drops it; a state without a record reports here.
    if (tarnwell::LuaStateContext* record = lua_getawesomedata(state)) {
        return record->Call(0, 0) == 0;
    }
    if (lua_pcall(state, 0, 0, 0) != 0) {
        LuaError(state);
        return false;
    }
    return true;
}

}  // namespace ondrel
