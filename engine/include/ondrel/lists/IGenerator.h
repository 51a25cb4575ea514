#pragma once
// The generator interfaces. A generator stands between a list view and its collection: the layout asks it
// for items by list index; it makes them, hands them to the view to host, keeps items the layout no longer
// shows pending for a deferred clean-up, and re-fires the collection's changes in list indices (a generator
// is itself a change-notifying collection, and the layout listens to it).
//
// IGenerator is shared by the random-access and the sequential generators; IItemGenerator is what a ListView
// and its layouts use; ILibraryGenerator binds head and tail items to library components.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/lists/ICollectionNotify.h"
#include "ondrel/lists/IListItem.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <cstdint>

class CThreadDispatcher;

namespace ondrel {

class IItemHost;
class Library;
class Movie;
class Node;
class Platform;

// ScriptVisible: a view deletes the generators it replaces while scripts may still hold handles of them; such
// a handle raises a script error instead of reaching the deleted generator.
class ONDREL_API IGenerator : public ICollectionNotify, public tarnwell::ScriptVisible {
public:
    ~IGenerator() override;

    // Setting true destroys every pending item at once, and later virtualised items at once.
    virtual bool GetForceImmediateCleanup() = 0;
    virtual void SetForceImmediateCleanup(bool force) = 0;
    // Nesting pair around momentum scrolling: while delayed, no clean-up runs unless more than the maximum
    // of items are pending.
    virtual void HintDelayVirtualization() = 0;
    virtual void HintEnableVirtualization() = 0;
    virtual std::uint32_t GetMaximumItemsPendingCleanup() = 0;
    virtual void SetMaximumItemsPendingCleanup(std::uint32_t maximum) = 0;
    // Milliseconds after the last virtualisation before pending items are destroyed.
    virtual std::uint32_t GetCleanupIdleDelay() = 0;
    virtual void SetCleanupIdleDelay(std::uint32_t milliseconds) = 0;

    // True while one of the generator's own events is firing or it is handling a change. Its owner must not
    // delete it then: deleting waits until that is over (DeleteWhenIdle).
    virtual bool IsFiring() const = 0;
};

// Receives the realized items of a generator, one call per item.
class ONDREL_API IRealizedItemVisitor {
public:
    virtual ~IRealizedItemVisitor();
    virtual void Visit(std::uint32_t index, IListItem* item) = 0;
};

class ONDREL_API IItemGenerator : public IGenerator {
public:
    using ItemEvent = tarnwell::event<IListItem*>;
    // (old index, new index)
    using SelectionEvent = tarnwell::event<std::int32_t, std::int32_t>;

    ~IItemGenerator() override;

    virtual bool IsInitialized() = 0;
    // Binds the generator to a list view (finalising first when already bound). The platform and library
    // are kept for derived generators.
    virtual void Initialize(IItemHost* host, Platform* platform, Library* library) = 0;
    // Destroys every item and unbinds.
    virtual void Finalize() = 0;
    virtual void RealizeItems(std::uint32_t first, std::uint32_t count) = 0;
    // The item at the list index, realized now when needed (then *created is true; created may be null).
    // Null out of range, without a host, or when no item could be made.
    virtual IListItem* RealizeItem(std::uint32_t index, bool* created) = 0;
    // The layout no longer shows the item: it stays pending (hosted, revivable) until the clean-up.
    virtual void VirtualizeItem(std::uint32_t index) = 0;
    // The realized (or pending) item at the index, or null.
    virtual IListItem* GetItem(std::uint32_t index) = 0;
    // Destroys every item, pending and pooled ones included, at once.
    virtual void Reset() = 0;
    // Virtualises every realized item with an index up to and including `index`.
    virtual void VirtualizeItemsBefore(std::uint32_t index) = 0;
    // Virtualises every realized item with an index from `index` on.
    virtual void VirtualizeItemsFrom(std::uint32_t index) = 0;
    // -1 clears the selection; out of range or the current index does nothing.
    virtual void SelectIndex(std::int32_t index) = 0;
    // Selects the item that contains the node (null selects nothing). Always true.
    virtual bool SelectObject(Node* node) = 0;
    // The selected index while it is below GetCount, else -1.
    virtual std::int32_t GetSelectedIndex() = 0;
    // The list index of the realized item that contains the node; -1 when none does.
    virtual std::int32_t GetIndexForItem(Node* node) = 0;
    // The realized item that contains the node, or null.
    virtual IListItem* GetChildNodeFromObject(Node* node) = 0;
    virtual bool GetRecycleItems() = 0;
    virtual void SetRecycleItems(bool recycle) = 0;
    // Every realized item in ascending (or descending) index order.
    virtual void VisitRealizedItems(IRealizedItemVisitor& visitor) = 0;
    virtual void VisitRealizedItemsReverse(IRealizedItemVisitor& visitor) = 0;
    // The generator as scripts see it (not owned by the script).
    virtual tarnwell::SwigScriptObject GetScriptObject() = 0;

    // ItemCreated as scripts connect to it: its data argument is of the generator's data type, so the event
    // itself lives with the data type (ItemGeneratorBase).
    virtual tarnwell::detail::ILuaEvent& GetItemCreatedEvent() = 0;
    virtual ItemEvent& GetItemDestroyed() = 0;
    virtual ItemEvent& GetHeadItemCreated() = 0;
    virtual ItemEvent& GetHeadItemDestroyed() = 0;
    virtual ItemEvent& GetTailItemCreated() = 0;
    virtual ItemEvent& GetTailItemDestroyed() = 0;
    virtual SelectionEvent& GetSelectedIndexChanged() = 0;
};

class ONDREL_API ILibraryGenerator {
public:
    virtual ~ILibraryGenerator();
    // Bind the head or tail item to a library component; an empty library name or a negative id unbinds it,
    // and the head or tail item leaves the list.
    virtual void SetHeadItemComponent(Movie* movie, const Bstrlib::BString& libraryName, int id) = 0;
    virtual void SetTailItemComponent(Movie* movie, const Bstrlib::BString& libraryName, int id) = 0;
};

// Deletes the generator now, or, while one of its own events is firing (an owner dropping it from inside
// that event), from a request on the dispatcher, when the firing is over. Without a dispatcher the main
// dispatcher is used. Null does nothing.
ONDREL_API void DeleteWhenIdle(IGenerator* generator, CThreadDispatcher* dispatcher);

}  // namespace ondrel
