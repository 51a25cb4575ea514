#pragma once
// The platform table: turns the platform name of a movie document into the movie's platform object.

#include "Bstrlib/BString.h"
#include "ondrel/Platform.h"

#include <memory>

namespace ondrel {

// Offers the name to each platform plug-in in order and gives the first platform made (not yet
// initialised); null when no plug-in knows the name.
std::unique_ptr<Platform> CreatePlatform(const Bstrlib::BString& typeName);

}  // namespace ondrel
