#pragma once
// Device events as text lines between processes: fields separated by tabs, UTF-8, one event a line.
//   registry <HKCU|HKLM> <sub-key> <value name> <sz|dword> <data>
//   backlight <on|off>
//   softkey <0|1>
//   home
//   swipe <x1> <y1> <x2> <y2>
// A sender writes one request, "v2\t" and the event's line, and waits. The listener answers each request with one
// head line, "v<its version> <word>": "v2 taken" claims the event, which it only then carries out, and "ok\n" (it
// had its effect) or "no\n" follows; "v2 other" refuses a request of another version, or of none, carrying out
// nothing. (The first exchange had no version: its listener claimed with a bare "+" and found no event in a
// versioned request, so answered "no"; a sender of it reads "v" as no claim.) A sender whose time is up without
// the head shuts the connection down and looks once more: the kernel orders the shutdown and the listener's write
// of its head on the connection, so the head is either there to read (the event was taken: it is, or is being,
// carried out) or the listener's write fails, and then the event is dropped undone, however late the listener
// runs again.

#include "platform/DeviceEvents.h"

#include <cstddef>
#include <optional>
#include <string>

namespace platform::device_events {

// How long a sender whose event was taken waits for the answer beyond its own time limit; without it by then,
// the event counts as carried out (the listener was held between its claim and its answer).
constexpr DWORD kAnswerGraceMilliseconds = 2000;

// The line without its line feed; tabs and line breaks inside texts are refused by Encode (nullopt).
std::optional<std::string> Encode(const Event& event);
std::optional<Event> Decode(const std::string& line);

// The request for the event, line feed included; nullopt where Encode refuses it.
std::optional<std::string> Request(const Event& event);
// The event's line in a request line (without its line feed) of this version; nullopt for any other version.
std::optional<std::string> EventLineOf(const std::string& request);

// The listener's heads, line feeds included: its claim, and its refusal of a request of another version.
std::string Claim();
std::string Refusal();

// What a sender makes of the bytes received so far.
struct Head {
    enum class Kind {
        Incomplete,    // more must come
        Taken,         // the listener's claim, `length` bytes long; its answer follows
        OtherVersion,  // the listener speaks another version (`version`; 1 the first, 0 not known)
    };
    Kind kind = Kind::Incomplete;
    std::size_t length = 0;
    int version = 0;
};
Head ReadHead(const std::string& received);

}  // namespace platform::device_events
