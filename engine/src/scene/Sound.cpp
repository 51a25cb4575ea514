/*
 * A node that plays a sound file through the platform's sound calls. Loading plays the current
 * path and connects PlayPath to the file property, so later changes replace the sound until
 * unloading disconnects it. All of this works on one handle, which is null whenever no sound is
 * open.
 */
#include "ondrel/Sound.h"

#include "ondrel/NameHash.h"

#include <string_view>

namespace ondrel {

void* Sound::s_pvSwigType = nullptr;

Sound::Sound() : volume_(tarnwell::fixed::FromInt(100)) {
    PropertyList* properties = GetPropertyList();
    properties->Add(NameHash(u"Sound File"), &soundFile_);
    properties->Add(NameHash(u"Volume"), &volume_);
    properties->Add(NameHash(u"Balance"), &balance_);
    types_.AddType(u"Sound");
    typeName_ = u"Sound";
}

// Unloads while soundFile_ and handle_ still exist, then clears the loaded flag so the base
// destructors find the node unloaded. The qualified call names the version that runs, as overrides
// of derived classes are out of reach in a destructor.
Sound::~Sound() {
    if (IsLoaded()) {
        Sound::OnUnload();
        SetLoaded(false);
    }
}

void Sound::OnLoad() {
    Node::OnLoad();
    PlayPath(soundFile_.Get());
    soundFile_.OnValueChanged.Connect(this, &Sound::PlayPath);
}

void Sound::OnUnload() {
    soundFile_.OnValueChanged.Disconnect(this, &Sound::PlayPath);
    if (handle_ != nullptr) {
        const bool closed = platform::SndClose(handle_) == platform::S_OK;
        handle_ = nullptr;
        if (closed) {
            platform::SndStop(platform::SoundScope::Process, nullptr);
        }
    }
    Node::OnUnload();
}

void Sound::PlayPath(const Bstrlib::BString& path) {
    if (path.length() == 0 || !GetVisible()) {
        return;
    }
    if (handle_ != nullptr) {
        platform::SndClose(handle_);
        handle_ = nullptr;
    }
    platform::SndOpen(Bstrlib::View(path), &handle_);
    // Success is judged by the handle rather than by the return code. With a null handle nothing
    // starts, and a later Play returns false.
    if (handle_ != nullptr) {
        platform::SndPlayAsync(handle_, 0);
    }
}

bool Sound::Play() { return handle_ != nullptr && platform::SndPlayAsync(handle_, 0) == platform::S_OK; }

// The stop request has process scope, so it is not tied to this node's handle.
bool Sound::Stop() { return platform::SndStop(platform::SoundScope::Process, nullptr) == platform::S_OK; }

bool Sound::Pause() { return false; }

bool Sound::IsPlaying() const { return false; }

bool Sound::IsPaused() const { return false; }

bool Sound::IsStopped() const { return false; }

tarnwell::SwigScriptObject Sound::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
