/*
 * Stands in for the sound device: it keeps a table of open sounds and a journal of the calls made,
 * and plays nothing. Opening checks that the file exists and hands out a handle; playing, stopping
 * and closing look that handle up and journal the sound's path, or "invalid" when it is not open.
 * The free functions all go to one shared device, whose mutex guards both the table and the
 * journal.
 */
#include "platform/Sound.h"

#include "../machine/Journal.h"
#include "platform/Files.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// The address of this object is the handle the caller gets, so it stays on the heap, owned by the
// table, until the sound is closed.
struct SoundObject {
    std::u16string path;
};

namespace {

class SoundDevice {
public:
    HRESULT Open(std::u16string_view devicePath, HSOUND* sound) {
        if (sound == nullptr) {
            return E_INVALIDARG;
        }
        *sound = nullptr;
        // Asked before the lock is taken, so other sound calls do not wait for the file system.
        const FileResult<FileInfo> info = GetFileAttributes(devicePath);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!info || info->isDirectory) {
            Record(u"open failed ", devicePath);
            // A folder has attributes but cannot be played, so it is reported as access denied;
            // otherwise the file error itself is passed on.
            return HRESULT_FROM_WIN32(static_cast<LONG>(info ? FileError::AccessDenied : info.error()));
        }
        auto object = std::make_unique<SoundObject>(SoundObject{std::u16string(devicePath)});
        *sound = object.get();
        // std::move is only a cast here, so get() still sees the object whatever the order of the
        // arguments; ownership passes inside emplace.
        open_.emplace(object.get(), std::move(object));
        Record(u"open ", devicePath);
        return S_OK;
    }

    HRESULT Play(HSOUND sound, DWORD flags) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The digits are plain ASCII, so they can be widened one by one: "\a.wav" with flags 1 is
        // journalled as "play \a.wav 1".
        const std::string digits = std::to_string(flags);
        return WithOpen(u"play ", sound, u" " + std::u16string(digits.begin(), digits.end()));
    }

    HRESULT Stop(SoundScope scope, HSOUND sound) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Stopping the whole process ignores the handle and leaves every sound open.
        if (scope == SoundScope::Process) {
            calls_.push_back(u"stop process");
            return S_OK;
        }
        return WithOpen(u"stop ", sound, {});
    }

    HRESULT Close(HSOUND sound) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Journalled before the erase, which destroys the path the line needs. Erasing a handle
        // that is not open does nothing, so closing twice returns E_INVALIDARG the second time.
        const HRESULT result = WithOpen(u"close ", sound, {});
        open_.erase(sound);
        return result;
    }

    std::vector<std::u16string> Calls() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return calls_.Lines();
    }

    void ClearCalls() {
        const std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }

    std::size_t OpenCount() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return open_.size();
    }

private:
    void Record(std::u16string_view what, std::u16string_view path) {
        calls_.push_back(std::u16string(what) + std::u16string(path));
    }

    // Records the call with the sound's path; a handle that is not open is recorded as invalid and refused.
    HRESULT WithOpen(std::u16string_view what, HSOUND sound, const std::u16string& suffix) {
        // The caller must hold the mutex. The handle is only compared as a key and not
        // dereferenced, so one already closed can be looked up.
        const auto it = open_.find(sound);
        if (it == open_.end()) {
            calls_.push_back(std::u16string(what) + u"invalid");
            return E_INVALIDARG;
        }
        calls_.push_back(std::u16string(what) + it->second->path + suffix);
        return S_OK;
    }

    std::mutex mutex_;
    std::map<HSOUND, std::unique_ptr<SoundObject>> open_;
    devices::Journal<std::u16string> calls_;
};

SoundDevice& Device() {
    static SoundDevice device;
    return device;
}

}  // namespace

HRESULT SndOpen(std::u16string_view devicePath, HSOUND* sound) { return Device().Open(devicePath, sound); }

HRESULT SndPlayAsync(HSOUND sound, DWORD flags) { return Device().Play(sound, flags); }

HRESULT SndStop(SoundScope scope, HSOUND sound) { return Device().Stop(scope, sound); }

HRESULT SndClose(HSOUND sound) { return Device().Close(sound); }

namespace sound_simulation {

std::vector<std::u16string> Calls() { return Device().Calls(); }

void ClearCalls() { Device().ClearCalls(); }

std::size_t OpenSoundCount() { return Device().OpenCount(); }

}  // namespace sound_simulation

}  // namespace platform
