#include "ondrel/lists/IListItem.h"

#include "ondrel/lists/UnclaimedItems.h"

namespace ondrel {

void* IListItem::s_pvSwigType = nullptr;

IListItem::IListItem(const IListItem& other) : Node(), OnSelected(other.OnSelected), OnDeselected(other.OnDeselected) {}

// An unclaimed item that goes another way (a tree that held it) leaves no entry behind whose address a new
// item could take.
IListItem::~IListItem() { lists::Claim(this); }

bool IListItem::IsFiringOwnEvent() {
    return OnSelected.IsFiring() || OnDeselected.IsFiring() || GetOnPress().IsFiring() ||
           GetOnRelease().IsFiring() || GetOnReleaseOutside().IsFiring() || GetOnRollOver().IsFiring() ||
           GetOnRollOut().IsFiring() || GetOnKeyDown().IsFiring() || GetOnKeyUp().IsFiring() ||
           GetOnMouseDown().IsFiring() || GetOnMouseMove().IsFiring() || GetOnMouseUp().IsFiring() ||
           GetOnUpdate().IsFiring() || GetOnFocusIn().IsFiring() || GetOnFocusOut().IsFiring();
}

}  // namespace ondrel
