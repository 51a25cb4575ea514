#pragma once
// The upload status of a photo, as the operator's photo library "nbTolvanePhotoAPI.DLL" reports it.

#include "Bstrlib/BString.h"

#include <cstdint>

namespace Parvel::Operators::Tolvane {

// The library's status for the photo file at `path` (the first word of its 516-byte answer); -1 when the
// library or its export is missing or the call reports failure.
std::int32_t GetPhotoUploadStatus(const Bstrlib::BString& path);

}  // namespace Parvel::Operators::Tolvane
