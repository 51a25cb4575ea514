#pragma once
// The three values that identify the phone to the operator's provisioning server: the MEID and the NAI of the
// first subscription slot from the maker's phone-information key, the number of the cellular line from
// extended telephony. Nothing is read unless the radio interface layer ("ril.dll") opens: its absence means a
// phone without a radio, whose registry may still hold a stale MEID. The layer stays open while the object
// lives. Synchronous, on the caller's thread; progress goes to the debug output with the identifiers masked
// but for their last four characters.

#include "platform/RadioLibrary.h"
#include "platform/Library.h"

#include <array>
#include <cstddef>
#include <string>

namespace Parvel::Services::CalvexBootstrap {

class DeviceIdentity {
public:
    static constexpr std::size_t kMeidCharacters = 32;
    static constexpr std::size_t kMsisdnCharacters = 256;
    static constexpr std::size_t kNaiCharacters = 96;
    // Telephony may ask for a larger capabilities buffer than this; it is refused as a failure.
    static constexpr platform::DWORD kMaximumCapabilitiesBytes = 64 * 1024;

    // Collects the three values; each stays empty when it cannot be read.
    DeviceIdentity();
    // Closes the radio handle and releases "ril.dll".
    ~DeviceIdentity();
    DeviceIdentity(const DeviceIdentity&) = delete;
    DeviceIdentity& operator=(const DeviceIdentity&) = delete;

    std::u16string MEID() const { return meid_.data(); }
    std::u16string MSISDN() const { return msisdn_.data(); }
    std::u16string NAI() const { return nai_.data(); }

    // Reads the string value `name` of HKEY_LOCAL_MACHINE "Software\Orvo\PhoneInfo" into buffer (size
    // characters, terminator included). False when the key does not open; true otherwise, the buffer left
    // empty when the value is missing, not a string, or does not fit with its terminator.
    static bool ReadPhoneInfo(const char16_t* name, char16_t* buffer, std::size_t size);
    // The address of address 0 of the line named "Cellular Line" into buffer (kMsisdnCharacters): S_OK, E_FAIL
    // for a telephony failure or no such line or address, E_OUTOFMEMORY when the capabilities would not fit.
    static platform::HRESULT GetCellularNumber(char16_t* buffer);

private:
    std::array<char16_t, kMeidCharacters> meid_{};
    std::array<char16_t, kMsisdnCharacters> msisdn_{};
    std::array<char16_t, kNaiCharacters> nai_{};
    platform::HMODULE library_ = nullptr;
    platform::radio_library::HRIL radio_ = nullptr;
    platform::radio_library::RIL_DeinitializeFn deinitialize_ = nullptr;
};

// The text with all but its last four characters replaced by '*', for the debug output.
std::u16string MaskedIdentifier(const std::u16string& text);

}  // namespace Parvel::Services::CalvexBootstrap
