#pragma once
// Parvel::Services::Ringtones::RingToneManager: the ring tones the phone offers for its first line, the current
// one, and a preview player, over the shell's sound-file calls. Platform failures are not reported: they give
// an empty list, an empty current ring tone, an unchanged setting or no sound. Progress lines go to the
// application's "parvelmain" channel at level 0. UI thread only.

#include "RingTone.h"
#include "RingToneCollection.h"

#include "platform/Library.h"
#include "platform/Sound.h"

#include <boost/intrusive_ptr.hpp>

namespace Parvel::Services::Ringtones {

class RingToneManager {
public:
    // Loads the audio decoder library, which stays loaded (unused) until destruction; without it the handle is
    // null.
    RingToneManager();
    // Stops the preview, then releases the decoder library.
    virtual ~RingToneManager();
    RingToneManager(const RingToneManager&) = delete;
    RingToneManager& operator=(const RingToneManager&) = delete;

    // The sound files of the ring tone of line 1, in the platform's order (entries that are no file skipped),
    // read afresh on each call.
    boost::intrusive_ptr<RingToneCollection> GetAllRingtones();
    // Both texts empty when the setting cannot be read.
    RingTone GetCurrentRingtone();
    // Makes the file the ring tone of line 1. A path of 260 units or more does not fit the platform's record:
    // nothing is set.
    void SetCurrentRingtone(const RingTone& tone);
    // Stops an open preview, then opens and starts the file; a file that cannot be opened plays nothing.
    void PlayRingtone(const RingTone& tone);
    // Closes an open preview and stops the process's sounds (also when none was open).
    void StopPlayingRingtone();

private:
    platform::HSOUND preview_ = nullptr;
    platform::HMODULE decoder_ = nullptr;
};

}  // namespace Parvel::Services::Ringtones
