#pragma once
// A ring tone as pages show and choose it: the name shown to the user and the sound file's full path.

#include "Bstrlib/BString.h"

#include <vector>

namespace Parvel::Services::Ringtones {

struct RingTone {
    Bstrlib::BString DisplayName;
    Bstrlib::BString FilePath;
};

using RingToneList = std::vector<RingTone>;

}  // namespace Parvel::Services::Ringtones
