/*
 * Lists, reads and sets the shell's ring tone, and plays one preview at a time. Ring tones pass
 * between RingTone and the platform's sound records, whose texts are fixed arrays. The preview
 * calls share preview_: PlayRingtone fills it, and StopPlayingRingtone closes and clears it, also
 * on destruction.
 */
#include "RingToneManager.h"

#include "Parvel/Application.h"
#include "platform/LastError.h"
#include "platform/ShellSound.h"

#include <algorithm>
#include <string_view>

namespace Parvel::Services::Ringtones {
namespace {

// The sound event of the ring tone of line 1, and the sound type of a file.
constexpr platform::DWORD kRingToneEvent = 1;
constexpr platform::DWORD kSoundTypeFile = 1;
constexpr std::size_t kPathCapacity = 260;

void WriteProgress(std::u16string_view text) {
    Application* application = Application::Find();
    // Without an application there is no log, so the line is dropped and the ring tone call goes
    // on.
    if (application == nullptr) return;
    const Log::ScopedLogPtr log = application->GetLog(Bstrlib::BString(u"parvelmain"));
    if (log->IsEnabled(0)) {
        log->Stream(0)->GetStream() << Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size())) << u"\n";
    }
}

// Takes the text up to the terminator, or all N units when the array is full, so nothing past the
// array is read.
template <std::size_t N>
Bstrlib::BString TextOf(const char16_t (&buffer)[N]) {
    return Bstrlib::BString(buffer, static_cast<std::int32_t>(std::find(buffer, buffer + N, u'\0') - buffer));
}

}  // namespace

RingToneManager::RingToneManager() : decoder_(platform::LoadLibrary(u"WMA9ProDecoder.dll")) {}

RingToneManager::~RingToneManager() {
    StopPlayingRingtone();
    platform::FreeLibrary(decoder_);
}

boost::intrusive_ptr<RingToneCollection> RingToneManager::GetAllRingtones() {
    boost::shared_ptr<RingToneList> tones(new RingToneList);
    platform::SNDFILEINFO* list = nullptr;
    int count = 0;
    // When the query fails the loop is skipped and the caller gets an empty collection, not a null
    // pointer.
    if (platform::shell_library::Entry388(kRingToneEvent, platform::kAllSoundLocations, &list, &count) >= 0) {
        for (int index = 0; index < count; ++index) {
            if (list[index].sstType == kSoundTypeFile) {
                tones->push_back({TextOf(list[index].szDisplayName), TextOf(list[index].szPathName)});
            }
        }
        // The platform allocated the array, so it is freed here, once the texts have been taken
        // out of it.
        platform::LocalFree(list);
    }
    return boost::intrusive_ptr<RingToneCollection>(new RingToneCollection(tones));
}

RingTone RingToneManager::GetCurrentRingtone() {
    WriteProgress(u"Ringtones: GetCurrentRingtone");
    platform::SNDFILEINFO info{};
    if (platform::shell_library::Entry390(kRingToneEvent, &info) < 0) return {};
    return {TextOf(info.szDisplayName), TextOf(info.szPathName)};
}

void RingToneManager::SetCurrentRingtone(const RingTone& tone) {
    WriteProgress(u"Ringtones: SetCurrentRingtone");
    const std::u16string_view path = Bstrlib::View(tone.FilePath);
    // A cut path would name another file.
    if (path.size() >= kPathCapacity) return;
    // The zeroed record supplies the terminator: the longest accepted path, 259 units, is still
    // followed by a zero.
    platform::SNDFILEINFO info{};
    std::copy(path.begin(), path.end(), info.szPathName);
    info.sstType = kSoundTypeFile;
    platform::shell_library::Entry389(kRingToneEvent, &info, 0);
}

void RingToneManager::PlayRingtone(const RingTone& tone) {
    WriteProgress(u"Ringtones: Playing " + std::u16string(Bstrlib::View(tone.FilePath)));
    // The old handle must be closed before SndOpen stores a new one in preview_, or it could no
    // longer be closed.
    if (preview_ != nullptr) StopPlayingRingtone();
    WriteProgress(u"Ringtones: SndOpen");
    if (platform::SndOpen(Bstrlib::View(tone.FilePath), &preview_) >= 0 && preview_ != nullptr) {
        WriteProgress(u"Ringtones: SndPlayAsync");
        // The call returns while the sound plays, so the handle has to stay open in preview_ until
        // a stop.
        platform::SndPlayAsync(preview_, 0);
    }
    WriteProgress(u"Ringtones: Done PlayRington");
}

void RingToneManager::StopPlayingRingtone() {
    if (preview_ != nullptr) {
        WriteProgress(u"Ringtones: SndClose");
        platform::SndClose(preview_);
        // Cleared so that a second stop, or the destructor after a stop, does not close the same
        // handle twice.
        preview_ = nullptr;
    }
    WriteProgress(u"Ringtones: SndStop");
    platform::SndStop(platform::SoundScope::Process, nullptr);
    WriteProgress(u"Ringtones: Done StopPlayingRingtone");
}

}  // namespace Parvel::Services::Ringtones
