#pragma once
// One connection to a shared window's socket while its request arrives: read as bytes come, never waiting,
// within a short deadline, and checked before anything of it is believed.

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::window::sharing {

// How long a peer may take to send its whole request once connected. A sender writes it at once, so only a
// peer that holds the connection idle ever reaches this.
constexpr DWORD kRequestReadMilliseconds = 1000;

class Incoming {
public:
    enum class Progress { More, Complete, Drop };

    // Takes ownership of the connected socket (non-blocking); the deadline is on the clock in force.
    Incoming(int socket, HWND hwnd, std::int64_t deadlineTicks);
    ~Incoming();
    Incoming(Incoming&& other) noexcept;
    Incoming& operator=(Incoming&& other) noexcept;
    Incoming(const Incoming&) = delete;
    Incoming& operator=(const Incoming&) = delete;

    // Reads what the socket holds now. Drop for a closed or failed connection and for a request that is not a
    // well-formed WM_COPYDATA of at most the largest size.
    Progress ReadAvailable();
    bool Expired(std::int64_t nowTicks) const { return nowTicks >= deadline_; }
    // Whether nothing of the request has arrived yet.
    bool Idle() const { return headRead_ == 0; }

    int Socket() const { return socket_; }
    HWND Window() const { return hwnd_; }
    std::uint64_t Kind() const { return kind_; }
    // The sender's time-out, from its head: at most, and for 0, kCopyDataTimeoutMilliseconds.
    DWORD TimeoutMilliseconds() const;
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    // Hands the socket on (to whoever answers); the object no longer closes it.
    int ReleaseSocket();

private:
    // Checks the head once it is whole and makes room for the bytes; false for a hostile head.
    bool AcceptHead();

    int socket_;
    HWND hwnd_;
    std::int64_t deadline_;
    std::uint32_t head_[6] = {};
    std::size_t headRead_ = 0;
    bool headAccepted_ = false;
    std::uint64_t kind_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::size_t bytesRead_ = 0;
};

}  // namespace platform::window::sharing
