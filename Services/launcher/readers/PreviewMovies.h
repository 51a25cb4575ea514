#pragma once
// Preview movies: the page packages whose characters show the pages' previews, loaded into a host movie's
// library manager once per host movie and package, and the localised page titles.

#include "Bstrlib/BString.h"
#include "ondrel/Movie.h"
#include "readers/LayoutPaths.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

struct lua_State;

namespace Orvo::Services::Launcher {

struct PreviewInfo {
    boost::intrusive_ptr<ondrel::Movie> movie;
    Bstrlib::BString libraryName;  // empty when the movie has no library of its own
};

// The one script module that preview movies' scripts may load, by its name; installed by whoever links it.
using PreviewModuleOpener = int (*)(lua_State*);
void SetPreviewScriptModule(PreviewModuleOpener opener);

// The language code of a locale identifier: its own row, else one of the same primary language, else
// English (United States).
const char16_t* PreviewLocaleCode(std::int32_t lcid);

// The preview movie of the package, registered with the host's library manager: the one registered before
// under the package's library name when there is one, else newly loaded. False when the package does not load.
bool LoadPreviewMovie(PreviewInfo& info, LayoutPaths::Resolved& package, ondrel::Movie& host,
                      std::int32_t lcid);

// "[[key]]" becomes the preview movie's string for key (the key itself when it has none); titles that do not
// start with "[[" or are shorter than four units stay as they are.
Bstrlib::BString LocalizeTitle(const PreviewInfo& info, const Bstrlib::BString& title);

}  // namespace Orvo::Services::Launcher
