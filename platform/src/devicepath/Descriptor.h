/*
 * Gives a descriptor number one owner: a move hands the number over and leaves -1 behind, so two
 * objects never close the same one.
 */
#pragma once
// An open host file descriptor, closed when destroyed.

#include <unistd.h>

#include <utility>

namespace platform::devicepath {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        // Without this check a self-move would close the descriptor and end up empty.
        if (this != &other) {
            Close();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }

    // Only lends the number: the caller must not close it or use it after this object is gone.
    int get() const { return descriptor_; }
    explicit operator bool() const { return descriptor_ >= 0; }
    // Hands the descriptor over; this one is empty afterwards.
    int release() { return std::exchange(descriptor_, -1); }

private:
    void Close() {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
    }

    int descriptor_ = -1;
};

}  // namespace platform::devicepath
