#pragma once
// The message the wrapper sends the widget service to open a widget, as the tests expect to see it sent.

#include "platform/Messages.h"

namespace lunettest {

inline constexpr platform::UINT kOpen = platform::WM_USER + 102;

}  // namespace lunettest
