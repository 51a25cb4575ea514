#include "PollTimer.h"

#include <algorithm>

namespace Orvo::Services::RSSReader {
namespace {

tarnwell::fixed Seconds(unsigned seconds) {
    return tarnwell::fixed::FromInt(static_cast<std::int32_t>(std::min<unsigned>(seconds, 32767)));
}

}  // namespace

PollTimer::PollTimer(const boost::shared_ptr<RegistryKey>& key, unsigned startSeconds)
    : timer_(Seconds(startSeconds)), setting_(key, Bstrlib::BString(u"Timer")) {}

PollTimer::~PollTimer() {
    if (following_) setting_.OnValueChanged.Disconnect(this, &PollTimer::ApplySetting);
}

void PollTimer::FollowSetting() {
    if (!setting_.GetExists()) return;
    following_ = true;
    setting_.OnValueChanged.Connect(this, &PollTimer::ApplySetting);
    ApplySetting();
}

void PollTimer::SetSeconds(unsigned seconds) {
    const tarnwell::fixed interval = Seconds(std::max(seconds, kMinimumSeconds));
    // Polls set the interval from their tick: restarting with the interval in force would change nothing but
    // cost a window-timer restart on every poll.
    if (interval == timer_.GetInterval()) return;
    timer_.SetInterval(interval);
}

void PollTimer::ApplySetting() { SetSeconds(setting_.GetValue()); }

}  // namespace Orvo::Services::RSSReader
