#pragma once
// Scene: the movie clip made for each "Scene" of a movie document.

#include "ondrel/Export.h"
#include "ondrel/MovieClip.h"

namespace ondrel {

class ONDREL_API Scene : public MovieClip {
public:
    Scene();
    ~Scene() override;

    static void* s_pvSwigType;

protected:
    tarnwell::SwigScriptObject CreateScriptObject() override;
};

}  // namespace ondrel
