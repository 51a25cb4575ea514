/*
 * Loads the radio library, opens the radio, and only then gathers three identifiers in the
 * constructor: two from the registry through ReadPhoneInfo and the line's number from telephony
 * through GetCellularNumber. The results sit in fixed arrays that start zeroed, so a step that
 * fails early leaves an empty string behind. QueryGrowing and VariableText work as a pair on one
 * shared byte buffer: the first has telephony fill it, the second copies text out of it within its
 * bounds. The destructor undoes the opening in reverse order.
 */
#include "DeviceIdentity.h"

#include "platform/DebugOutput.h"
#include "platform/Registry.h"
#include "platform/Telephony.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Parvel::Services::CalvexBootstrap {
namespace {

using namespace platform;

constexpr const char16_t* kPhoneInfoKey = u"Software\\Orvo\\PhoneInfo";
constexpr const char16_t* kCellularLine = u"Cellular Line";
constexpr DWORD kRadioIndex = 1;
constexpr DWORD kAllNotificationClasses = 0xFF0000;
constexpr DWORD kInitialCapabilitiesBytes = 512;
constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x8007000Eu);

// The radio's answers and notifications are of no interest: the identity issues no radio commands.
void IgnoreResult(DWORD, HRESULT, const void*, DWORD, std::uintptr_t) {}
void IgnoreNotification(DWORD, const void*, DWORD, std::uintptr_t) {}

// The variable text of a telephony structure (bytes from its start), or empty when it lies outside.
std::u16string VariableText(const std::vector<std::uint8_t>& buffer, DWORD offset, DWORD bytes) {
    // The offset is checked before the subtraction, which would wrap round for an offset past the
    // end. Comparing with the remaining room avoids the overflow that offset + bytes could have.
    if (bytes < 2 || offset > buffer.size() || bytes > buffer.size() - offset) {
        return {};
    }
    // A size of 28 bytes gives 14 units: for "Cellular Line" these are 13 characters and a
    // terminator, and the cut at the first zero leaves the 13 that equal kCellularLine.
    std::u16string text(bytes / 2, u'\0');
    std::memcpy(text.data(), buffer.data() + offset, text.size() * 2);
    return text.substr(0, text.find(u'\0'));
}

// Calls query on the buffer and, when telephony asks for more room, once more on a buffer of that size.
template <class Caps, class Query>
LONG QueryGrowing(std::vector<std::uint8_t>& buffer, Query query) {
    auto* caps = reinterpret_cast<Caps*>(buffer.data());
    caps->dwTotalSize = static_cast<DWORD>(buffer.size());
    LONG result = query(caps);
    // Telephony can report success when only the fixed part of the structure fitted, so the needed
    // size has to be compared as well.
    if (result == 0 && caps->dwNeededSize > caps->dwTotalSize) {
        const DWORD needed = caps->dwNeededSize;
        if (needed > DeviceIdentity::kMaximumCapabilitiesBytes) {
            return LINEERR_STRUCTURETOOSMALL;
        }
        // assign may move the storage, so caps is taken again, and callers must take their own
        // pointers into the buffer after this function returns. The grown size stays for the next
        // query.
        buffer.assign(needed, 0);
        caps = reinterpret_cast<Caps*>(buffer.data());
        caps->dwTotalSize = needed;
        result = query(caps);
    }
    return result;
}

void WriteDebug(const std::u16string& label, const std::u16string& value) {
    OutputDebugString(label + u" : " + MaskedIdentifier(value) + u" \n");
}

}  // namespace

// Ten characters become six stars and the last four as they were. Taking the smaller of the length
// and four keeps the subtraction from wrapping for a shorter text.
std::u16string MaskedIdentifier(const std::u16string& text) {
    const std::size_t kept = std::min<std::size_t>(text.size(), 4);
    return std::u16string(text.size() - kept, u'*') + text.substr(text.size() - kept);
}

DeviceIdentity::DeviceIdentity() {
    library_ = LoadLibrary(u"ril.dll");
    if (library_ == nullptr) {
        return;
    }
    const auto initialize =
        reinterpret_cast<radio_library::RIL_InitializeFn>(GetProcAddress(library_, "RIL_Initialize"));
    const auto identity = GetProcAddress(library_, "RIL_GetUserIdentity");
    const auto deinitialize =
        reinterpret_cast<radio_library::RIL_DeinitializeFn>(GetProcAddress(library_, "RIL_Deinitialize"));
    const auto devSpecific = GetProcAddress(library_, "RIL_DevSpecific");
    // All four exports must exist, though just RIL_Initialize and RIL_Deinitialize are called
    // here. Returning leaves library_ set, so the destructor still frees it.
    if (initialize == nullptr || identity == nullptr || deinitialize == nullptr || devSpecific == nullptr) {
        return;
    }
    deinitialize_ = deinitialize;
    const HRESULT opened = initialize(kRadioIndex, &IgnoreResult, &IgnoreNotification, kAllNotificationClasses,
                                      reinterpret_cast<std::uintptr_t>(this), &radio_);
    if (opened < 0 || radio_ == nullptr) {
        OutputDebugString(u"RIL_Initialize failed\n");
        radio_ = nullptr;
        return;
    }
    OutputDebugString(u"RIL_Initialize succeeded\n");

    if (ReadPhoneInfo(u"MEID", meid_.data(), meid_.size())) {
        WriteDebug(u"MEID", meid_.data());
    } else {
        OutputDebugString(u"Cannot MEID\n");
    }
    // The result code is not needed: on failure msisdn_ keeps its initial zeros or is given an
    // empty string.
    GetCellularNumber(msisdn_.data());
    WriteDebug(u"MSISDN", msisdn_.data());
    if (ReadPhoneInfo(u"NAI_Slot1", nai_.data(), nai_.size())) {
        WriteDebug(u"NAI", nai_.data());
    } else {
        OutputDebugString(u"Cannot NAI\n");
    }
}

// The radio is closed first because deinitialize_ points into the library that FreeLibrary then
// unloads. radio_ is null unless opening succeeded, so a constructor that returned early is undone
// only as far as it got.
DeviceIdentity::~DeviceIdentity() {
    if (deinitialize_ != nullptr && radio_ != nullptr) {
        deinitialize_(radio_);
    }
    if (library_ != nullptr) {
        FreeLibrary(library_);
    }
}

bool DeviceIdentity::ReadPhoneInfo(const char16_t* name, char16_t* buffer, std::size_t size) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kPhoneInfoKey, &key) != ERROR_SUCCESS) {
        return false;
    }
    // Zeroing first means that a value stored without its terminator still ends properly when it
    // is shorter than the buffer.
    std::fill(buffer, buffer + size, u'\0');
    DWORD type = REG_NONE;
    DWORD bytes = static_cast<DWORD>(size * 2);
    const LONG read = RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    // A value stored without its terminator that fills the buffer exactly does not fit either.
    const bool terminated = std::find(buffer, buffer + size, u'\0') != buffer + size;
    if (read != ERROR_SUCCESS || type != REG_SZ || !terminated) {
        std::fill(buffer, buffer + size, u'\0');
    }
    return true;
}

HRESULT DeviceIdentity::GetCellularNumber(char16_t* buffer) {
    HLINEAPP app = 0;
    DWORD devices = 0;
    DWORD version = kTapiVersion2;
    LINEINITIALIZEEXPARAMS parameters{};
    parameters.dwTotalSize = sizeof(parameters);
    // With the event option the callback argument below can be null; nothing here waits on the
    // event.
    parameters.dwOptions = LINEINITIALIZEEXOPTION_USEEVENT;
    if (lineInitializeEx(&app, nullptr, nullptr, u"ExTapi_Lib", &devices, &version, &parameters) != 0) {
        lineShutdown(app);
        return kFail;
    }
    std::vector<std::uint8_t> caps(kInitialCapabilitiesBytes, 0);
    // No device has this index, so when no line matches, the address query below fails and so does
    // the function.
    DWORD chosen = static_cast<DWORD>(-1);
    for (DWORD device = 0; device < devices; ++device) {
        DWORD negotiated = 0;
        LINEEXTENSIONID extension{};
        if (lineNegotiateAPIVersion(app, device, kTapiVersion2, kTapiVersion2, &negotiated, &extension) != 0) {
            continue;
        }
        const LONG result = QueryGrowing<LINEDEVCAPS>(
            caps, [&](LINEDEVCAPS* c) { return lineGetDevCaps(app, device, negotiated, 0, c); });
        if (result != 0) {
            continue;
        }
        const auto* devCaps = reinterpret_cast<const LINEDEVCAPS*>(caps.data());
        if (VariableText(caps, devCaps->dwLineNameOffset, devCaps->dwLineNameSize) == kCellularLine) {
            chosen = device;
            break;
        }
    }
    const LONG result = QueryGrowing<LINEADDRESSCAPS>(
        caps, [&](LINEADDRESSCAPS* c) { return lineGetAddressCaps(app, chosen, 0, kTapiVersion2, 0, c); });
    if (result != 0) {
        lineShutdown(app);
        return result == LINEERR_STRUCTURETOOSMALL ? kOutOfMemory : kFail;
    }
    const auto* addressCaps = reinterpret_cast<const LINEADDRESSCAPS*>(caps.data());
    const std::u16string address = VariableText(caps, addressCaps->dwAddressOffset, addressCaps->dwAddressSize);
    buffer[0] = u'\0';
    if (address.empty()) {
        lineShutdown(app);
        return kFail;
    }
    const std::size_t units = std::min(address.size(), kMsisdnCharacters - 1);
    std::copy_n(address.data(), units, buffer);
    buffer[units] = u'\0';
    lineShutdown(app);
    return S_OK;
}

}  // namespace Parvel::Services::CalvexBootstrap
