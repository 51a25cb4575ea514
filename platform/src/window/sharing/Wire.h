#pragma once
// Socket plumbing of shared windows: addresses, same-user peers and whole reads and writes with deadlines.

#include "platform/Types.h"

#include <sys/un.h>

#include <cstddef>
#include <filesystem>
#include <optional>

namespace platform::window::sharing {

// A Unix socket address for the path; nullopt when the path is too long for one.
std::optional<sockaddr_un> Address(const std::filesystem::path& path);

// True when the peer of a connected socket runs as this process's user.
bool IsSameUserPeer(int socket);

// Called while waiting: true to keep waiting, false to give up.
using KeepWaiting = bool (*)(const void* context);

// Reads or writes exactly size bytes, waiting for the socket in slices; false at end of stream, on an error,
// or when keepWaiting says to stop.
bool ReadAll(int socket, void* buffer, std::size_t size, KeepWaiting keepWaiting, const void* context);
bool WriteAll(int socket, const void* buffer, std::size_t size, KeepWaiting keepWaiting, const void* context);

}  // namespace platform::window::sharing
