#pragma once
// One widget of the service as the home screen shows it: its icon, the index of its record in the service's
// list, and the service's id of it.

#include "ondrel/Image.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Parvel::Services::Lunet {

// Widgets are shared (WidgetList): a widget reached through a plain pointer (a list generator's data) finds its
// owners again through shared_from_this(), so a script's handle keeps it when the list is refilled.
struct Widget : std::enable_shared_from_this<Widget> {
    Widget(boost::intrusive_ptr<ondrel::Image> image, std::int32_t index, std::uint32_t id)
        : icon(std::move(image)), position(index), widgetId(id) {}

    boost::intrusive_ptr<ondrel::Image> icon;  // 64 x 64, 32 bits per pixel
    std::int32_t position = 0;
    std::uint32_t widgetId = 0;
};

// A handle taken from the list keeps its widget (and icon) when the list is refilled.
using WidgetList = std::vector<std::shared_ptr<Widget>>;

}  // namespace Parvel::Services::Lunet
