#pragma once
// The device-event socket as a running program keeps it (platform/RuntimeFiles.h).

#include <optional>
#include <string>

namespace platform::device_events {

// While listening: binds the socket again when its path no longer names it (removed with the runtime folder,
// moved away, or replaced), served by the same thread. One sentence when it cannot; nullopt otherwise.
std::optional<std::string> KeepEventSocketBound();

}  // namespace platform::device_events
