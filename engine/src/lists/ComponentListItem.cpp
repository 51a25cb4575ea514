/*
 * Implements a selectable list item that shows a component clip: copying, selection events and the
 * script object.
 */
#include "ondrel/lists/ComponentListItem.h"

namespace ondrel {

void* ComponentListItem::s_pvSwigType = nullptr;

ComponentListItem::ComponentListItem() = default;

ComponentListItem::ComponentListItem(const ComponentListItem& other)
    : Node(), IListItem(other), Component(), selected_(other.selected_) {
    // Reading the character does not change the original: Component only lacks a const accessor.
    if (ComponentClipCharacter* character = const_cast<ComponentListItem&>(other).GetCharacter()) {
        // The Component base starts out empty in the copy, so the character is set through the
        // setter, as for a new item.
        SetComponentClipCharacter(character);
    }
}

ComponentListItem::~ComponentListItem() = default;

void ComponentListItem::SetSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    // The flag changes before the event fires, so a handler reads the new state, and setting the
    // same value again from inside it ends at once.
    selected_ = selected;
    if (selected) {
        OnSelected.Invoke(this);
    } else {
        OnDeselected.Invoke(this);
    }
}

tarnwell::SwigScriptObject ComponentListItem::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
