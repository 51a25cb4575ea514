#pragma once
// Device events as text lines between processes: fields separated by tabs, UTF-8, one event a line.
//   registry <HKCU|HKLM> <sub-key> <value name> <sz|dword> <data>
//   backlight <on|off>
//   softkey <0|1>
//   home
//   swipe <x1> <y1> <x2> <y2>
// A sender writes one line and waits. The listener claims the event by writing kTakenMark, and only then carries
// it out and writes "ok\n" (it had its effect) or "no\n". A sender whose time is up without the mark shuts the
// connection down and looks once more: the kernel orders the shutdown and the listener's write of the mark on
// the connection, so the mark is either there to read (the event was taken: it is, or is being, carried out)
// or the listener's write fails, and then the event is dropped undone, however late the listener runs again.

#include "platform/DeviceEvents.h"

#include <optional>
#include <string>

namespace platform::device_events {

constexpr char kTakenMark = '+';
// How long a sender whose event was taken waits for the answer beyond its own time limit; without it by then,
// the event counts as carried out (the listener was held between its claim and its answer).
constexpr DWORD kAnswerGraceMilliseconds = 2000;

// The line without its line feed; tabs and line breaks inside texts are refused by Encode (nullopt).
std::optional<std::string> Encode(const Event& event);
std::optional<Event> Decode(const std::string& line);

}  // namespace platform::device_events
