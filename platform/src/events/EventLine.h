#pragma once
// Device events as text lines between processes: fields separated by tabs, UTF-8, one event a line.
//   registry <HKCU|HKLM> <sub-key> <value name> <sz|dword> <data>
//   backlight <on|off>
//   softkey <0|1>
//   home
//   swipe <x1> <y1> <x2> <y2>

#include "platform/DeviceEvents.h"

#include <optional>
#include <string>

namespace platform::device_events {

// The line without its line feed; tabs and line breaks inside texts are refused by Encode (nullopt).
std::optional<std::string> Encode(const Event& event);
std::optional<Event> Decode(const std::string& line);

}  // namespace platform::device_events
