/*
 * Answers from the shared list as it is at each call, with both item getters passing through one
 * trace and range check.
 */
#include "WidgetCollection.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <stdexcept>

namespace Parvel::Services::Lunet {

WidgetCollection::WidgetCollection(std::shared_ptr<WidgetList> list) : list_(std::move(list)) {}

std::uint32_t WidgetCollection::GetCount() { return static_cast<std::uint32_t>(list_->size()); }

// The temporary handle ends here, so the pointer lasts only while the list or another handle owns
// the widget.
Widget* WidgetCollection::GetItem(std::uint32_t index) { return GetItemHandle(index).get(); }

std::shared_ptr<Widget> WidgetCollection::GetItemHandle(std::uint32_t index) {
    platform::OutputDebugString(
        platform::Format(u"[WidgetCollection] -WidgetCollection GetItem index = %d\r\n", index));
    if (index >= list_->size()) throw std::out_of_range("vector");
    return (*list_)[index];
}

}  // namespace Parvel::Services::Lunet
