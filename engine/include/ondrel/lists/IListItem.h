#pragma once
// IListItem: what the list machinery needs of the scene node that shows one element of a collection: a
// selection state and two script events. Node is a virtual base, so an item is one node whatever else it
// derives from (ComponentListItem is also a Component). Generators set the selection; scripts select through
// the generator.

#include "ondrel/Export.h"
#include "ondrel/Node.h"
#include "tarnwell/event.h"

namespace ondrel {

class ONDREL_API IListItem : public virtual Node {
public:
    // (the item)
    using SelectionEvent = tarnwell::event<IListItem*>;

    IListItem() = default;
    // Copies the events with their listeners.
    IListItem(const IListItem& other);
    IListItem& operator=(const IListItem&) = delete;
    ~IListItem() override;

    virtual bool GetSelected() const = 0;
    // Fires OnSelected or OnDeselected when the state changes; setting the current state fires nothing.
    virtual void SetSelected(bool selected) = 0;

    tarnwell::detail::ILuaEvent& GetOnSelected() { return OnSelected; }
    tarnwell::detail::ILuaEvent& GetOnDeselected() { return OnDeselected; }

    // True while one of the item's own events is firing: deleting the item then must wait until it is over.
    bool IsFiringOwnEvent();

    SelectionEvent OnSelected;
    SelectionEvent OnDeselected;

    static void* s_pvSwigType;
};

}  // namespace ondrel
