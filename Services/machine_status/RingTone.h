#pragma once
// A ring tone as pages show and choose it: the name shown to the user and the sound file's full path.

#include "Bstrlib/BString.h"

#include <vector>

namespace Parvel::Services::Ringtones {

struct RingTone {
    // The script type of RingTone (set when the machine status's script module is first opened).
    static inline void* s_pvSwigType = nullptr;

    Bstrlib::BString DisplayName;
    Bstrlib::BString FilePath;
};

using RingToneList = std::vector<RingTone>;

}  // namespace Parvel::Services::Ringtones
