#include "ondrel/lists/IListItem.h"

namespace ondrel {

void* IListItem::s_pvSwigType = nullptr;

IListItem::IListItem(const IListItem& other) : Node(), OnSelected(other.OnSelected), OnDeselected(other.OnDeselected) {}

IListItem::~IListItem() = default;

bool IListItem::IsFiringOwnEvent() {
    return OnSelected.IsFiring() || OnDeselected.IsFiring() || GetOnPress().IsFiring() ||
           GetOnRelease().IsFiring() || GetOnReleaseOutside().IsFiring() || GetOnRollOver().IsFiring() ||
           GetOnRollOut().IsFiring() || GetOnKeyDown().IsFiring() || GetOnKeyUp().IsFiring() ||
           GetOnMouseDown().IsFiring() || GetOnMouseMove().IsFiring() || GetOnMouseUp().IsFiring() ||
           GetOnUpdate().IsFiring() || GetOnFocusIn().IsFiring() || GetOnFocusOut().IsFiring();
}

}  // namespace ondrel
