#pragma once
// What every client of the audio program keeps: a tag, whether the program serves it, and the last player
// status it learned.

#include "audio/PlayerStatus.h"

#include <cstdint>

namespace Parvel::Services::Media {

class MelcBase {
public:
    virtual ~MelcBase() = default;

    // Stored for the owner; nothing reads it.
    virtual void SetTag(std::uint32_t tag) { tag_ = tag; }
    virtual void SetHooked(bool hooked) { hooked_ = hooked; }
    virtual bool IsHooked() { return hooked_; }
    virtual void SetStatus(MP_STATUS status) { status_ = status; }
    virtual MP_STATUS GetStatus() { return status_; }

protected:
    std::uint32_t tag_ = 0;
    bool hooked_ = false;
    MP_STATUS status_ = MP_STATUS_STOPPED;
    std::uint32_t volume_ = 0;
};

}  // namespace Parvel::Services::Media
