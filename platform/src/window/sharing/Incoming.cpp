/*
 * Gathers one request from a non-blocking socket across as many calls as its bytes take.
 * ReadAvailable fills the fixed head first, AcceptHead then checks it and sizes the buffer, and
 * the same loop goes on to fill that buffer. The read counts live in the object, so a later call
 * resumes where the last one stopped. The object owns its socket: a move leaves -1 behind, so one
 * object closes it.
 */
#include "Incoming.h"

#include "platform/Messages.h"
#include "platform/WindowSharing.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::window::sharing {

Incoming::Incoming(int socket, HWND hwnd, std::int64_t deadlineTicks)
    : socket_(socket), hwnd_(hwnd), deadline_(deadlineTicks) {}

Incoming::~Incoming() {
    if (socket_ >= 0) ::close(socket_);
}

Incoming::Incoming(Incoming&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)),
      hwnd_(other.hwnd_),
      deadline_(other.deadline_),
      headRead_(other.headRead_),
      headAccepted_(other.headAccepted_),
      kind_(other.kind_),
      bytes_(std::move(other.bytes_)),
      bytesRead_(other.bytesRead_) {
    std::memcpy(head_, other.head_, sizeof head_);
}

Incoming& Incoming::operator=(Incoming&& other) noexcept {
    if (this != &other) {
        // Erasing from a vector moves later elements down through here, so this close can be what
        // ends the erased connection.
        if (socket_ >= 0) ::close(socket_);
        socket_ = std::exchange(other.socket_, -1);
        hwnd_ = other.hwnd_;
        deadline_ = other.deadline_;
        std::memcpy(head_, other.head_, sizeof head_);
        headRead_ = other.headRead_;
        headAccepted_ = other.headAccepted_;
        kind_ = other.kind_;
        bytes_ = std::move(other.bytes_);
        bytesRead_ = other.bytesRead_;
    }
    return *this;
}

DWORD Incoming::TimeoutMilliseconds() const {
    const std::uint32_t milliseconds = head_[5];
    return milliseconds == 0 ? kCopyDataTimeoutMilliseconds : std::min(milliseconds, kCopyDataTimeoutMilliseconds);
}

int Incoming::ReleaseSocket() { return std::exchange(socket_, -1); }

bool Incoming::AcceptHead() {
    std::memcpy(&kind_, &head_[2], sizeof kind_);
    const std::uint32_t byteCount = head_[4];
    if (head_[0] != window_sharing::kRequestMagic || head_[1] != WM_COPYDATA ||
        byteCount > window_sharing::kLargestCopyData) {
        return false;
    }
    // Reached only after the size check, so a peer's count cannot demand a larger buffer than the
    // limit.
    bytes_.resize(byteCount);
    headAccepted_ = true;
    return true;
}

Incoming::Progress Incoming::ReadAvailable() {
    for (;;) {
        const bool inHead = !headAccepted_;
        // Tested before recv: with a byte count of 0 the request is complete once its head is, and
        // a zero-length read would return 0 and pass for a closed connection.
        if (!inHead && bytesRead_ == bytes_.size()) return Progress::Complete;
        auto* target = inHead ? reinterpret_cast<std::uint8_t*>(head_) + headRead_ : bytes_.data() + bytesRead_;
        // After 10 of the head's 24 bytes, this asks for 14, so body bytes never land in the head.
        const std::size_t wanted = inHead ? sizeof head_ - headRead_ : bytes_.size() - bytesRead_;
        const ssize_t count = ::recv(socket_, target, wanted, MSG_DONTWAIT);
        if (count == 0) return Progress::Drop;
        if (count < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? Progress::More : Progress::Drop;
        }
        if (inHead) {
            headRead_ += static_cast<std::size_t>(count);
            if (headRead_ == sizeof head_ && !AcceptHead()) return Progress::Drop;
        } else {
            bytesRead_ += static_cast<std::size_t>(count);
        }
    }
}

}  // namespace platform::window::sharing
