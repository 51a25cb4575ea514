#pragma once
// Standard error as one channel to its reader: how it is written without waiting on that reader, and whether the
// reader has room for a whole text now.

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>

namespace platform::debug_output {

// How a text reaches the channel without waiting longer than allowed.
enum class Way {
    Plain,        // a regular file or a device that never waits on a reader
    Send,         // a socket: each send is made non-blocking by itself
    OwnNonBlock,  // a pipe or terminal, through a non-blocking description of its own
    PollFirst,    // no description of its own could be had: a wait for room, then a plain write
};

// Closes the description when the last writer using it is done.
struct Descriptor {
    int number;
    explicit Descriptor(int n) : number(n) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

struct Channel {
    std::shared_ptr<const Descriptor> descriptor;
    Way way = Way::Plain;
    mode_t mode = 0;  // the kind of file standard error named when the channel was made
};

// The channel for what standard error names now, of the given kind.
Channel MakeChannel(mode_t mode);

// Waits until the reader has room for the whole text (a text larger than the channel can ever hold: until the
// channel is empty), or until the deadline; whether it has. A channel whose room cannot be known (a terminal)
// counts as having it when it takes more at all; a regular file always has it.
bool WaitForRoom(const Channel& channel, std::size_t size, std::chrono::steady_clock::time_point deadline);

// What one write of the text's start put into the channel, or -1 with errno (EAGAIN: no room now).
ssize_t WriteSome(const Channel& channel, std::string_view text);

// Waits until the channel takes more, or until the deadline; whether it does. An error or hang-up counts as yes
// (the next write then fails).
bool WaitForMore(const Channel& channel, std::chrono::steady_clock::time_point deadline);

}  // namespace platform::debug_output
