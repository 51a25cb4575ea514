/*
 * Supplies the device data that lies outside the package: registry text for the caller to join and
 * write, and ring tones and a message store written straight to the device. The text functions
 * touch no files, while the two writers resolve device paths and so need the device root set
 * before they run. Tones are synthesised in memory as complete WAV files and then written one by
 * one. The message store is built by the platform's own store code from a tab-separated script.
 */
#include "DeviceSeeds.h"

#include "PackageFiles.h"

#include "kit/DocumentBuilder.h"

#include "platform/DevicePath.h"
#include "platform/MessageStore.h"

#include <cmath>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

namespace demo {

namespace {

// The inbox and one conversation with Anna (times in FILETIME units, December 2026).
constexpr const char* kMessages =
    "store\tSMS\tSMS\n"
    "message\tinbox\nclass\tIPM.SMStext\nsender\tAnna Berg\t+46705550101\nsubject\tLunch at the harbour on Friday?\n"
    "time\t134415000000000000\nflags\t1\nrecipient\t1\tMe\n"
    // A sent text keeps the other party's number as its sender and recipient, as the conversation matches it.
    "message\tsent\nclass\tIPM.SMStext\nsender\tAnna Berg\t+46705550101\nsubject\tYes! Noon at the blue kiosk.\n"
    "time\t134415030000000000\nflags\t1\nrecipient\t1\t+46705550101\n"
    "message\tinbox\nclass\tIPM.SMStext\nsender\tAnna Berg\t+46705550101\nsubject\tPerfect, see you there.\n"
    "time\t134415060000000000\nflags\t1\nrecipient\t1\tMe\n"
    "message\tinbox\nclass\tIPM.SMStext\nsender\tEva Fors\t+46735550103\nsubject\tThe sketches are ready.\n"
    "time\t134415800000000000\nflags\t0\nrecipient\t1\tMe\n"
    "message\tinbox\nclass\tIPM.SMStext\nsender\tAnna Berg\t+46705550101\nsubject\tRunning ten minutes late.\n"
    "time\t134415900000000000\nflags\t0\nrecipient\t1\tMe\n";

// A mono 8 kHz 16-bit tone of `hertz` lasting a quarter of a second.
std::vector<std::uint8_t> Tone(double hertz) {
    // 8000 samples a second for a quarter of a second gives 2000 samples, which is 4000 bytes at
    // two bytes a sample.
    constexpr std::uint32_t kRate = 8000;
    constexpr std::uint32_t kSamples = kRate / 4;
    std::vector<std::uint8_t> out;
    // Appends the low `bytes` bytes of a value, lowest first, as WAV numbers are little-endian:
    // put(8000, 4) appends 40 1F 00 00.
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, and 4000 bytes of samples bring it to 4036.
    put(36 + kSamples * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk in its fixed order: 16 bytes long, PCM, one channel, sample rate, bytes a
    // second (16000), bytes a sample frame, bits a sample.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(kSamples * 2, 4);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const double sample = 8000.0 * std::sin(2 * 3.141592653589793 * hertz * i / kRate);
        // Going through a signed integer keeps the two's complement bits of the negative half of
        // the wave, so -1 is stored as FF FF. The peak of 8000 fits well within 16 bits.
        put(static_cast<std::uint32_t>(static_cast<std::int32_t>(sample)), 2);
    }
    return out;
}

}  // namespace

// The text ends in a line break, so that the sections the caller appends start on a line of their
// own.
std::string MachineStatusSections() {
    return "[HKEY_LOCAL_MACHINE\\System\\State\\Battery]\n"
           "\"Main\"=dword:00560002\n"  // 86 % in the high word, charging (bit 1)
           "[HKEY_LOCAL_MACHINE\\System\\State\\Phone]\n"
           "\"Signal Strength Raw\"=dword:00000048\n"
           "\"Current Operator Name\"=\"Parvel Mobile\"\n"
           "[HKEY_LOCAL_MACHINE\\System\\State\\Hardware]\n"
           "\"WiFi\"=dword:00000012\n";  // on (bit 1) and connected (bit 4)
}

// Carries the registry header, so it has to come first when other user sections are joined to it.
std::string UserHive() {
    return "Windows Registry Editor Version 5.00\n\n"
           "[HKEY_CURRENT_USER\\ControlPanel\\Profiles]\n"
           "\"ActiveProfile\"=\"Normal\"\n";
}

bool WriteRingTones() {
    const std::pair<const char16_t*, double> tones[] = {
        {u"\\Windows\\Rings\\Harbour Bell.wav", 660.0},
        {u"\\Windows\\Rings\\Morning Steps.wav", 523.25},
        {u"\\Windows\\Rings\\Quiet Pond.wav", 392.0},
        {u"\\Windows\\Rings\\Tin Whistle.wav", 880.0},
    };
    if (!MakeDeviceFolders(u"\\Windows\\Rings")) return false;
    // Stops at the first tone that fails; those already written stay on the device.
    for (const auto& [path, hertz] : tones) {
        if (!testkit::WriteDeviceFile(path, Tone(hertz))) return false;
    }
    return true;
}

bool WriteMessageStore() {
    namespace store = platform::message_store_simulation;
    const auto path = platform::HostPath(u"\\Application Data\\Parvel\\messages.db");
    if (!path) return false;
    // The error code keeps create_directories from throwing; the outcome is judged by whether the
    // store opens.
    std::error_code ignored;
    std::filesystem::create_directories(path->parent_path(), ignored);
    // The result is taken before Reset, which ends the use of the store on success and failure
    // alike.
    const bool written = store::UseStoreFile(*path, kMessages).result == store::StoreFileUse::Opened;
    store::Reset();
    return written;
}

}  // namespace demo
