#pragma once
// GLESPlatform: the OpenGL ES platform, the one platform a movie document can name ("GLESPlatform"). It
// makes GLESStage stages, and its Initialize registers the engine's character and asset plug-ins: the core
// ones first, then those of the OpenGL ES objects.

#include "ondrel/Export.h"
#include "ondrel/Platform.h"

namespace ondrel {

class ONDREL_API GLESPlatform : public Platform {
public:
    // Both plug-in lists empty until Initialize.
    GLESPlatform();
    ~GLESPlatform() override;

    // Registers the plug-ins (one that cannot be allocated is reported and left out); true.
    bool Initialize() override;
};

}  // namespace ondrel
