#pragma once
// One ticker entry as the page shows it. A reader keeps one and refills it for every entry; scripts are handed
// that same object each time.

#include "Bstrlib/BString.h"

#include <cstdint>

namespace Orvo::Services::RSSReader {

struct RSSInfo {
    // The script type of RSSInfo (set when the ticker's script module is first opened).
    static inline void* s_pvSwigType = nullptr;

    Bstrlib::BString strTitle;
    Bstrlib::BString strDescription;
    Bstrlib::BString strOtherInfo;
    Bstrlib::BString strImagePath;
    std::int32_t nScrollSpeed = 0;  // percent
    std::int32_t IsRed = 0;         // the source's flag, passed on
    std::int32_t iScrollTime = 0;   // seconds
};

}  // namespace Orvo::Services::RSSReader
