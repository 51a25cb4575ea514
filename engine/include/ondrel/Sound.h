#pragma once
// Sound: a node that plays a sound file.

#include "ondrel/Export.h"
#include "ondrel/FilepathProperty.h"
#include "ondrel/Node.h"
#include "ondrel/PropertyKinds.h"

namespace ondrel {

class ONDREL_API Sound : public Node {
public:
    Sound();
    ~Sound() override;

    bool Play();
    void Stop();
    void Pause();
    bool IsPlaying() const;
    bool IsPaused() const;
    bool IsStopped() const;

    static void* s_pvSwigType;

protected:
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    FilepathProperty soundFile_;
    FixedProperty volume_;
    FixedProperty balance_;
    void* handle_ = nullptr;
};

}  // namespace ondrel
