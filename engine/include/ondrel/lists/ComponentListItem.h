#pragma once
// ComponentListItem: the concrete list item, a Component (an instance of a library component, with its own
// timeline, script and children) that is also an IListItem. The two share the one Node base, so in the scene
// graph it behaves exactly like a Component. The generator that realized it owns it; the list view only hosts
// it.

#include "ondrel/Component.h"
#include "ondrel/Export.h"
#include "ondrel/lists/IListItem.h"

namespace ondrel {

class ONDREL_API ComponentListItem : public IListItem, public Component {
public:
    ComponentListItem();
    // A new item on the same component character with the same selection state and event listeners; the
    // copy is not attached and has no clip yet.
    ComponentListItem(const ComponentListItem& other);
    ComponentListItem& operator=(const ComponentListItem&) = delete;
    ~ComponentListItem() override;

    bool GetSelected() const override { return selected_; }
    void SetSelected(bool selected) override;

    static void* s_pvSwigType;

protected:
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    bool selected_ = false;
};

}  // namespace ondrel
