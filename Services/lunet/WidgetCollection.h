#pragma once
// The widget manager's list as scripts and list views see it: a view of the one shared list, not a copy, so
// a later GetAllWidgets shows in every collection made before. It never raises its change events.

#include "Widget.h"

#include "ondrel/lists/ICollection.h"

namespace Parvel::Services::Lunet {

class WidgetCollection final : public ondrel::ICollection<Widget> {
public:
    explicit WidgetCollection(std::shared_ptr<WidgetList> list);

    std::uint32_t GetCount() override;
    // The widget at the index; std::out_of_range ("vector") at or past the end.
    Widget* GetItem(std::uint32_t index) override;
    // The widget itself, shared: the handle keeps it and its icon when the list is refilled.
    std::shared_ptr<Widget> GetItemHandle(std::uint32_t index) override;

private:
    const std::shared_ptr<WidgetList> list_;
};

}  // namespace Parvel::Services::Lunet
