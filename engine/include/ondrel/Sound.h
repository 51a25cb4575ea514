#pragma once
// Sound: a node that plays its sound file while it is loaded. Loading it (entering its life window) opens
// and starts the file, a new "Sound File" plays the new file, unloading closes it. "Volume" and "Balance"
// are stored and loaded but do not act on the playback.

#include "ondrel/Export.h"
#include "ondrel/FilepathProperty.h"
#include "ondrel/Node.h"
#include "ondrel/PropertyKinds.h"
#include "platform/Sound.h"
#include "tarnwell/fixed.h"

namespace ondrel {

class ONDREL_API Sound : public Node {
public:
    Sound();
    // Unloads a loaded sound first, which closes it.
    ~Sound() override;

    // Starts the open sound again; false without an open sound or when the platform refuses.
    bool Play();
    // Stops every sound of this process; whether the platform did.
    bool Stop();
    // Pausing and playback state are not offered: these always answer false.
    bool Pause();
    bool IsPlaying() const;
    bool IsPaused() const;
    bool IsStopped() const;

    tarnwell::fixed GetVolume() const { return volume_.Get(); }
    void SetVolume(tarnwell::fixed volume) { volume_.Set(volume); }
    // The volume property itself, which scripts read and assign as a member.
    FixedProperty& GetVolumeProperty() { return volume_; }

    static void* s_pvSwigType;

protected:
    void OnLoad() override;
    void OnUnload() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    // Closes the open sound and opens and starts the file; nothing for an empty path or an invisible node.
    void PlayPath(const Bstrlib::BString& path);

    FilepathProperty soundFile_;
    FixedProperty volume_;
    FixedProperty balance_;
    platform::HSOUND handle_ = nullptr;
};

}  // namespace ondrel
