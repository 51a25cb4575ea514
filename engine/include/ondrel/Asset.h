#pragma once
// Asset: the base of every object of a movie. It owns the tree (children kept in typed child lists), the
// per-frame update inside the frame window in which the object lives, loading from a document node, the
// inline script with its events, and the registration of the instance name in its clip's namespace.
//
// Lifecycle: constructed -> loaded (children in the lists, not attached) -> attached (context received,
// name registered; the lists pass the context down) -> updated each frame (loaded on entering the life
// window, unloaded on leaving it) -> detached -> destroyed. UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/BlockPool.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"
#include "ondrel/ObjectContext.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"
#include "ondrel/ScriptProperty.h"
#include "ondrel/TypeHierarchy.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/event.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct lua_State;

namespace ondrel {

class IAssetList;
class IVisitor;
class Library;
class Movie;
class MovieClip;
class UpdateContext;

// ScriptVisible: scripts hold borrowed handles of assets; a handle of a destroyed asset raises a script error.
class ONDREL_API Asset : public tarnwell::ScriptVisible {
public:
    using ScriptEvent = tarnwell::event<tarnwell::SwigScriptObject>;

    Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    // Deletes the behaviours it holds and unregisters the script instance.
    virtual ~Asset();

    // Adds the child to the first list that takes its type and attaches it with this asset's context.
    virtual bool Attach(Asset* child);
    // As Attach, placing the child before/after `other` in the first list that takes both types.
    virtual bool AttachBefore(Asset* child, Asset* before);
    virtual bool AttachAfter(Asset* child, Asset* after);
    // Removes the child from its list and detaches it; does not delete it. False during the list's update.
    virtual bool Detach(Asset* child);
    virtual bool OnChildAttached(Asset* child);
    virtual bool OnChildDetached(Asset* child);
    // Receives the context, registers the instance name and attaches the children.
    virtual bool OnAttached(ObjectContext context);
    // Unloads, fires onDetached, detaches the children, unregisters and clears the context.
    virtual bool OnDetached();
    // One frame: steps the properties, loads or unloads by the life window, updates the children.
    virtual void Update(UpdateContext& uc);
    virtual void UpdateChildren(UpdateContext& uc);
    virtual void GotoFrame(int frame);
    // Depth-first search by instance name: this asset, then its lists in order.
    virtual bool FindFirst(const Bstrlib::BString& name, Asset*& found);
    virtual void Visit(IVisitor* visitor);

protected:
    virtual void OnLoad();
    virtual void OnUnload();
    virtual bool InternalOnDetached();
    virtual void RegisterScriptInstance(lua_State* state, INamespace* names);
    virtual void UnregisterScriptInstance();

public:
    virtual tarnwell::SwigScriptObject GetScriptObject();
    // Loads the properties and then the "Children" entry.
    virtual bool Load(DeserializerNodePtr& node, Movie* movie);
    // Creates, loads and adds (without attaching) every "Object" child; false at the first failure.
    virtual bool LoadChildren(DeserializerNodePtr& children, Movie* movie);
    virtual Asset* GetParent();
    virtual Movie* GetMovie();
    virtual lua_State* GetLUAState();
    virtual INamespace* GetNamespace();

protected:
    virtual Library* GetLibrary();
    virtual tarnwell::SwigScriptObject CreateScriptObject();

public:
    PropertyList* GetPropertyList() const { return &properties_; }
    ScriptEvent& GetOnLoad_Script() { return cold_->onLoad; }
    ScriptEvent& GetOnUnload_Script() { return cold_->onUnload; }
    ScriptEvent& GetOnUpdate() { return cold_->onUpdate; }
    ScriptEvent& GetOnDetached_Script() { return cold_->onDetached; }

    Bstrlib::BString GetInstanceName() const;
    tarnwell::LuaObjectRef GetTag() const { return cold_->tag; }
    void SetTag(tarnwell::LuaObjectRef tag) { cold_->tag = std::move(tag); }
    // The own "Visible" value, not the effective visibility.
    bool GetVisible() const { return visibleNow_; }
    void SetVisible(bool visible);
    int GetInFrame() const;
    void SetInFrame(int frame);
    int GetDuration() const;
    void SetDuration(int frames);
    // The movie's last pointer position; 0 without a movie.
    int GetMouseX() const;
    int GetMouseY() const;
    MovieClip* GetMovieClip() const { return context_.clip; }
    // True when this asset's and every ancestor's "Visible" is true.
    bool CalculateImmediateVisibility();

    const TypeHierarchy& GetTypeHierarchy() const { return types_; }
    bool TypeOf(const char16_t* name) const { return types_.TypeOf(name); }
    const char16_t* GetTypeName() const { return typeName_; }
    bool IsLoaded() const { return loaded_; }

    // Starts fetching the lines that the update pass and a draw read of this asset, ahead of its turn: a hint to
    // the processor that changes nothing. Scene objects keep what a frame does not read in blocks apart (ColdPart),
    // so those lines are the object's first kHotBytes: the asset's members first, then a node's and a drawable's.
    // A walk over thousands of objects that outgrow the caches waits on memory for each one without it.
    void PrefetchHot() const {
        const char* start = reinterpret_cast<const char*>(this);
        for (std::size_t offset = 0; offset < kHotBytes; offset += kLineBytes) {
            __builtin_prefetch(start + offset);
        }
    }
    static constexpr std::size_t kHotBytes = 768;
    static constexpr std::size_t kLineBytes = 64;
    // Visible with every ancestor, as of the last update.
    bool GetEffectiveVisible() const { return effectiveVisible_; }

    // Creates the asset that the node's "Type" names through the movie's platform and loads it (its result
    // is ignored). False only when "Type" is missing.
    static bool Load(DeserializerNodePtr& node, Movie* movie, Asset** out);

    // Script type of Asset, stored by the engine's script module; null until it opens.
    static void* s_pvSwigType;

protected:
    // Runs the inline script with "this" bound; false on a compile or run error (both are reported).
    bool RunScript();
    // Updates the properties to the clip's current frame and tells whether the asset is inside its life
    // window (never outside any clip); a loaded asset outside it is unloaded.
    bool UpdateLifeWindow(UpdateContext& uc);
    // Records whether OnLoad ran and OnUnload did not yet; for subclasses that run the life window themselves.
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    // Whether onUpdate has a listener to call this frame.
    bool HasUpdateListener() const { return updateListenerSeen_ && !cold_->onUpdate.IsEmpty(); }

    // Adds a typed child list; subclasses call it from their constructors.
    void AddAssetList(const char16_t* typeName, std::shared_ptr<IAssetList> list);
    // The first list (by type name) whose type is in the child's hierarchy, and also in `other`'s if given.
    IAssetList* FindListFor(const Asset* child, const Asset* other = nullptr) const;
    // Whether the child may be attached here: not null, not this asset, and without a parent.
    bool CanAttach(Asset* child);
    // Adds the child to its list (as Attach does); false when it may not be attached or no list takes it.
    bool AddToLists(Asset* child);

    // What the update pass and the draws read of every asset each frame lies in the object, first, beside its
    // virtual table; the rest lies in a block of its own (ColdPart). For a page of thousands of nodes, the lines a
    // frame reaches per node decide its cost once the page outgrows the caches, and they stay few and side by
    // side for consecutive objects only when nothing else lies between them.
    ObjectContext context_;
    bool effectiveVisible_ = false;
    bool detaching_ = false;

private:
    struct ListEntry {
        std::int32_t typeHash = 0;
        std::shared_ptr<IAssetList> list;
    };
    // What the update pass needs of a child list: a test of the owner's elements that tells, without the list
    // object, that the list is empty (IAssetList), and the list to update otherwise.
    struct ListUpdate {
        bool (*isEmpty)(const void* elements) = nullptr;
        const void* elements = nullptr;
        IAssetList* list = nullptr;
    };
    // What a frame does not read of an asset: its document properties, events, script and named child lists.
    struct ColdPart {
        ScriptEvent onUpdate;
        ScriptEvent onLoad;
        ScriptEvent onUnload;
        ScriptEvent onDetached;
        StringProperty instanceName;
        ScriptProperty script;
        tarnwell::LuaObjectRef tag;
        // In ascending order of the type names.
        std::vector<std::pair<Bstrlib::BString, ListEntry>> lists;
        BoolProperty visible{true};
        IntProperty inFrame{1};
        IntProperty duration{40};
        tarnwell::SwigScriptObject scriptObject;
    };

    // Finishes an attach of a child that is already in its list.
    bool AttachInList(Asset* child);

    bool loaded_ = false;
    bool registered_ = false;
    // Set for good by the first listener connected to onUpdate: until then the update pass need not look at the
    // event's own lines.
    bool updateListenerSeen_ = false;
    // "Visible", "In Frame" and "Duration" as their properties hold them (each keeps its copy here current).
    bool visibleNow_ = true;
    std::int32_t inFrameNow_ = 1;
    std::int32_t durationNow_ = 40;
    // The child lists in the order of the named ones, held in the object: the update pass asks them for every
    // asset and frame.
    boost::container::small_vector<ListUpdate, 3> listUpdates_;
    std::vector<Asset*> behaviours_;
    mutable PropertyList properties_;
    PooledPtr<ColdPart> cold_;

protected:
    TypeHierarchy types_;
    const char16_t* typeName_ = u"Asset";
};

}  // namespace ondrel
