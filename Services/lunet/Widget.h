#pragma once
// One widget of the service as the home screen shows it: its icon, the index of its record in the service's
// list, and the service's id of it.

#include "ondrel/Image.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Parvel::Services::Lunet {

struct Widget {
    boost::intrusive_ptr<ondrel::Image> icon;  // 64 x 64, 32 bits per pixel
    std::int32_t position = 0;
    std::uint32_t widgetId = 0;
};

// Widgets are shared: a handle taken from the list keeps its widget (and icon) when the list is refilled.
using WidgetList = std::vector<std::shared_ptr<Widget>>;

}  // namespace Parvel::Services::Lunet
