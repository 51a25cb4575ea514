#pragma once
// The polling timer of a library ticker with its "Timer" setting (HKCU "Software\Orvo\VendrillMessage", whole
// seconds). The timer runs from construction; a fetch connects to its ticks. Once the setting is followed
// (when it exists at Init), its changes set the interval, never below one second: a setting of 0 must not
// make the ticker poll as fast as the loop runs. UI thread only.

#include "Registry/RegistryKey.h"
#include "Registry/RegistryValue.h"
#include "tarnwell/timer.h"

#include <boost/shared_ptr.hpp>

namespace Orvo::Services::RSSReader {

class PollTimer {
public:
    // The shortest interval, in seconds.
    static constexpr unsigned kMinimumSeconds = 1;

    PollTimer(const boost::shared_ptr<RegistryKey>& key, unsigned startSeconds);
    // Stops following the setting.
    ~PollTimer();
    PollTimer(const PollTimer&) = delete;
    PollTimer& operator=(const PollTimer&) = delete;

    // When the setting exists: follows its changes and applies it now. A setting created later is not noticed.
    void FollowSetting();
    // A new interval in seconds (at least kMinimumSeconds); a running timer restarts with it. The interval in
    // force is left running as it is.
    void SetSeconds(unsigned seconds);

    tarnwell::timer& timer() { return timer_; }

private:
    void ApplySetting();

    tarnwell::timer timer_;
    Parvel::Services::RegistryValue<unsigned int, unsigned int> setting_;
    bool following_ = false;
};

}  // namespace Orvo::Services::RSSReader
