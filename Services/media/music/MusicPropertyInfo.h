#pragma once
// What the music player tells of the current song (MusicPlayer::GetCurInfo fills it); scripts read it.

#include "Bstrlib/BString.h"

namespace Parvel::Services::Melvane {

using Bstrlib::BString;

struct MusicPropertyInfo {
    BString Title, Length, Location, Artist, Album, Genre, Composer;

    // The last part of Location after a backslash that is not its first character; the whole Location when
    // there is none.
    BString GetFilename() const;

    static void* s_pvSwigType;
};

}  // namespace Parvel::Services::Melvane
