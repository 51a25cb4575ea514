#pragma once
// Assets that their script owner lets go. Deleting one while one of its own events is firing would destroy
// that event under the code that fires it (a handler that drops the object whose event called it), so such an
// asset waits for the start of the next frame step. UI thread only.

#include "ondrel/Export.h"

namespace ondrel {

class Asset;

// Deletes the asset at once, or, while one of its own events is firing, once the firing is over at the
// start of a later frame step.
ONDREL_API void DeleteReleasedAsset(Asset* asset);
// Deletes the waiting assets whose events no longer fire; the movie calls it as each frame step starts.
ONDREL_API void DeleteWaitingAssets();

}  // namespace ondrel
