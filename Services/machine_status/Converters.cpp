/*
 * Translates raw registry values into typed status values and back. Reading functions take the
 * stored value alone; writing functions take a value of the stored type first and the new value
 * second, though only EventSoundsToMute uses the first. The two directions treat the unexpected
 * differently: an unknown stored value or too short data gives a default, while an enumeration
 * value that cannot be stored throws std::invalid_argument. No function keeps state, but the ring
 * mode and the current time also depend on the system at the moment of the call.
 */
#include "Converters.h"

#include "SoundOperations.h"

#include "platform/DeviceManagement.h"
#include "platform/ShellSound.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Parvel::Services::converters {
namespace {

// The single-precision constant nearest to 1/65535 (bit pattern 0x37800080).
constexpr float kOneOver65535 = 1.52590219e-05f;
// The window colour through the system-colour flag.
constexpr int kWindowColor = 0x40000005;

struct ModeScript {
    RingModeType::Value mode;
    const char16_t* script;
};

// Searched in both directions, by script when reading and by mode when writing. The first match
// wins, so scripts and modes must each stay unique. RingModeType::None has no row and therefore
// cannot be written.
constexpr ModeScript kRingScripts[] = {
    {RingModeType::Silent, u"a"},
    {RingModeType::Ring, u"apw3r"},
    {RingModeType::Vibrate, u"av3w3r"},
    {RingModeType::VibrateThenRing, u"v3w3apw3r"},
    {RingModeType::VibrateAndRing, u"av0pw3r"},
    {RingModeType::IncreasingRing, u"c50apw3c150r"},
    {RingModeType::RingOnce, u"p"},
};

struct ProfileText {
    Profile::Value profile;
    const char16_t* text;
};

constexpr ProfileText kProfiles[] = {
    {Profile::Normal, u"Normal"},
    {Profile::Silent, u"Silent"},
    {Profile::Vibrate, u"Vibrate"},
    {Profile::Automatic, u"Automatic"},
};

}  // namespace

unsigned VolumeToPercent(const DWORD& stored) {
    const float channel = static_cast<float>(stored & 0xFFFFu);
    // Uses the low channel only and cuts off the fraction: 0xFFFF gives 100, 0x8000 gives 50 (from
    // 50.0008), and 655 gives 0 (from 0.9995).
    return static_cast<unsigned>(channel * kOneOver65535 * 100.0f);
}

DWORD PercentToVolume(const DWORD&, const unsigned& percent) {
    const DWORD channel = ChannelVolume(ClampPercent(percent));
    // Puts the same level in both halves, one per channel: a channel of 0x8000 is stored as
    // 0x80008000. An existing difference between the channels is lost.
    return channel | (channel << 16);
}

VolumeLevel::Value VolumeToLevel(const DWORD& stored) {
    // Bit 0 decides first, so 0x10003 is Soft. Loud needs both bit 1 and bit 16; 0x2 alone falls
    // through to Mute.
    if ((stored & 0x1u) != 0) return VolumeLevel::Soft;
    if ((stored & 0x2u) != 0 && (stored & 0x10000u) != 0) return VolumeLevel::Loud;
    return VolumeLevel::Mute;
}

DWORD LevelToVolume(const DWORD&, const VolumeLevel::Value& level) {
    switch (level) {
        case VolumeLevel::Mute: return 0;
        case VolumeLevel::Soft: return 1;
        // The two bits VolumeToLevel requires for Loud, with bit 0 left clear so that the value
        // reads back as Loud.
        case VolumeLevel::Loud: return 0x10002;
        default: throw std::invalid_argument("Unexpected VolumeLevel value");
    }
}

RingModeType::Value RingScriptToMode(const Bstrlib::BString& script) {
    RingModeType::Value mode = RingModeType::None;
    for (const ModeScript& entry : kRingScripts) {
        if (script == entry.script) {
            mode = entry.mode;
            break;
        }
    }
    // The shell's current sound type outranks the script: with vibrate active the result is
    // Vibrate even if the script is the one for Ring. When the query gives nothing, or another
    // type, the mode found from the script stands, or None for an unknown script.
    if (const std::optional<DWORD> type = QuerySoundType()) {
        if (*type == platform::kSoundTypeVibrate) return RingModeType::Vibrate;
        if (*type == platform::kSoundTypeNone) return RingModeType::Silent;
    }
    return mode;
}

Bstrlib::BString RingModeToScript(const Bstrlib::BString&, const RingModeType::Value& mode) {
    for (const ModeScript& entry : kRingScripts) {
        if (entry.mode == mode) return Bstrlib::BString(entry.script);
    }
    throw std::invalid_argument("Unexpected RingModeType value");
}

Profile::Value ProfileFromText(const Bstrlib::BString& text) {
    for (const ProfileText& entry : kProfiles) {
        if (text == entry.text) return entry.profile;
    }
    // Unknown or empty text counts as the normal profile.
    return Profile::Normal;
}

Bstrlib::BString ProfileToText(const Bstrlib::BString&, const Profile::Value& profile) {
    for (const ProfileText& entry : kProfiles) {
        if (entry.profile == profile) return Bstrlib::BString(entry.text);
    }
    throw std::invalid_argument("Unexpected Profile value");
}

NetworkType::Value NetworkTypeFromFlags(const DWORD& flags) {
    // Several bits can be set at once, and the first hit in this order is reported: 0x41 gives
    // HSDPA, not GPRS. Reordering the rows changes the result.
    static constexpr std::pair<DWORD, NetworkType::Value> kOrder[] = {
        {0x40, NetworkType::HSDPA}, {0x20, NetworkType::EVDV}, {0x10, NetworkType::UMTS}, {0x08, NetworkType::EDGE},
        {0x04, NetworkType::EVDO},  {0x02, NetworkType::RTT},  {0x01, NetworkType::GPRS},
    };
    for (const auto& [bit, type] : kOrder) {
        if ((flags & bit) != 0) return type;
    }
    // The top bit is tested last, so 0x80000001 is GPRS and only a value without any of the lower
    // seven bits can be CSD.
    return (flags & 0x80000000u) != 0 ? NetworkType::CSD : NetworkType::None;
}

BluetoothConnectionStatus::Value BluetoothStatusFromFlags(const DWORD& flags) {
    // Only the two low bits count, so 4 is Off just as 0 is. The remaining combination, 2, gives
    // None.
    switch (flags & 0x3u) {
        case 3: return BluetoothConnectionStatus::Discoverable;
        case 1: return BluetoothConnectionStatus::Connectable;
        case 0: return BluetoothConnectionStatus::Off;
        default: return BluetoothConnectionStatus::None;
    }
}

BusyStatus::Value BusyStatusFromValue(const DWORD& stored) {
    switch (stored) {
        case 0: return BusyStatus::Free;
        case 1: return BusyStatus::Tentative;
        case 2: return BusyStatus::Busy;
        case 3: return BusyStatus::OutOfOffice;
        default: return BusyStatus::None;
    }
}

// The first two bytes hold minutes since midnight: 450 gives hour 7 and minute 450 - 420 = 30. The
// date fields stay zero, so only the time of day has meaning.
Time AlarmMinutesToTime(const BinaryRegistryData& data) {
    if (data.GetSize() < 2) return Time();
    std::int16_t minutes = 0;
    std::memcpy(&minutes, data.GetBytes(), sizeof minutes);
    const int hour = minutes / 60;
    platform::SYSTEMTIME time{};
    time.wHour = static_cast<std::uint16_t>(hour);
    time.wMinute = static_cast<std::uint16_t>(minutes - 60 * hour);
    return Time(time);
}

Time AppointmentTimeToLocal(const BinaryRegistryData& data) {
    if (data.GetSize() < 8) return Time();
    std::uint64_t units = 0;
    std::memcpy(&units, data.GetBytes(), sizeof units);
    // The eight bytes are a FILETIME count in UTC, converted to local time for display.
    return Time::FromFileTime(platform::UInt64ToFileTime(units)).UtcToLocal();
}

// Ignores the stored data; the parameter is there to give it the same shape as the other binary
// readers.
Time CurrentLocalTime(const BinaryRegistryData&) { return Time::GetLocalNow(); }

bool AlarmFlagOn(const BinaryRegistryData& data) { return !data.IsEmpty() && (data.GetBytes()[0] & 0x1u) != 0; }

unsigned char AlarmDays(const BinaryRegistryData& data) { return data.IsEmpty() ? 0 : data.GetBytes()[0]; }

ondrel::Color ColorFromValue(const DWORD& stored) {
    const DWORD value = stored != 0 ? stored : platform::GetSysColor(kWindowColor);
    // The channels lie as alpha, red, green, blue from the top byte down: 0xFF102030 gives red
    // 0x10, green 0x20, blue 0x30 and alpha 0xFF.
    return ondrel::Color(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                         static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24));
}

DWORD ColorToValue(const DWORD&, const ondrel::Color& color) {
    // Packs in the order ColorFromValue unpacks. A fully transparent black packs to 0, which
    // ColorFromValue does not read back as that colour but replaces with the window colour.
    return (DWORD{color.a} << 24) | (DWORD{color.r} << 16) | (DWORD{color.g} << 8) | DWORD{color.b};
}

bool NonZero(const DWORD& stored) { return stored != 0; }

unsigned HighWord(const DWORD& stored) { return stored >> 16; }

unsigned OneWhenNonZero(const DWORD& stored) { return stored != 0 ? 1u : 0u; }

DWORD FlagToDword(const DWORD&, const bool& on) { return on ? 1u : 0u; }

// Bit 2 carries the flag. Switching on keeps all other bits (3 becomes 7); switching off keeps
// only bits 0 and 1 (7 becomes 3).
DWORD EventSoundsToMute(const DWORD& current, const bool& on) { return on ? (current | 0x4u) : (current & 0x3u); }

bool ContainsArcMessage(const Bstrlib::BString& text) {
    static constexpr char16_t kMarker[] = u"ARCMSG";
    const char16_t* units = text.data();
    const auto length = static_cast<std::size_t>(text.length());
    const std::size_t markerLength = std::size(kMarker) - 1;
    // Adding on the left avoids subtracting from an unsigned length, which would wrap for text
    // shorter than the marker; such text simply skips the loop.
    for (std::size_t start = 0; start + markerLength <= length; ++start) {
        bool match = true;
        for (std::size_t i = 0; i < markerLength && match; ++i) {
            const char16_t unit = units[start + i];
            // Raises ASCII small letters only, so the marker must be written in capitals.
            // "xArcMsg" matches at position 1.
            match = (unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit) == kMarker[i];
        }
        if (match) return true;
    }
    return false;
}

}  // namespace Parvel::Services::converters
