/*
 * Starts a telephony session, walks the line devices until one is named "Cellular Line", and reads
 * that line's address as text. One growable buffer serves first the device queries and then the
 * address query, so a structure must be read before the next query overwrites it. A failed query
 * leaves the number empty and still reaches the shutdown.
 */
#include "PhoneNumber.h"

#include "platform/Telephony.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Parvel::Services {
namespace {

using platform::DWORD;
using platform::HLINEAPP;

constexpr std::size_t kNumberCapacity = 4096;  // units, terminator included
constexpr DWORD kInitialBufferSize = 512;
constexpr DWORD kNoDevice = 0xFFFFFFFFu;

// A telephony structure in a malloc'ed buffer whose first word is its total size.
struct Buffer {
    struct Free {
        void operator()(void* block) const { std::free(block); }
    };
    std::unique_ptr<unsigned char, Free> bytes;
    DWORD size = 0;

    // Replaces the block with a zeroed one and writes the size into its first word, where
    // telephony looks for the room it may fill. The old contents are lost; when memory runs out
    // the block is null and the size 0.
    bool Allocate(DWORD newSize) {
        bytes.reset(static_cast<unsigned char*>(std::calloc(newSize, 1)));
        size = bytes ? newSize : 0;
        if (bytes) std::memcpy(bytes.get(), &size, sizeof size);
        return static_cast<bool>(bytes);
    }
    template <class Caps>
    Caps* As() {
        return reinterpret_cast<Caps*>(bytes.get());
    }
};

// Calls `query` on the buffer; when the answer needs more room, grows the buffer once and asks again.
template <class Caps, class Query>
long QueryGrowingOnce(Buffer& buffer, Query query) {
    long result = query(buffer.As<Caps>());
    // A structure that does not fit is still answered with success, and only dwNeededSize tells.
    // If it says 700 for a 512-byte buffer, a 700-byte one is made and asked once more; a failed
    // allocation gives -1.
    if (result == 0 && buffer.As<Caps>()->dwNeededSize > buffer.size) {
        if (!buffer.Allocate(buffer.As<Caps>()->dwNeededSize)) return -1;
        result = query(buffer.As<Caps>());
    }
    return result;
}

// The text at an offset of the structure, when it lies inside the buffer.
std::u16string TextAt(Buffer& buffer, DWORD offset, DWORD bytes) {
    // The offset is checked first so that the subtraction cannot wrap. With size 512 and offset
    // 500 only 12 bytes remain, so a 20-byte text gives an empty string.
    if (offset > buffer.size || bytes > buffer.size - offset) return std::u16string();
    std::u16string text(bytes / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), buffer.bytes.get() + offset, text.size() * sizeof(char16_t));
    // Cuts at the first terminator; without one, find gives npos and the whole text stays.
    return text.substr(0, text.find(u'\0'));
}

}  // namespace

Bstrlib::BString ReadPhoneNumber() {
    HLINEAPP app = 0;
    DWORD devices = 0;
    DWORD version = platform::kTapiVersion2;
    platform::LINEINITIALIZEEXPARAMS parameters{};
    parameters.dwTotalSize = sizeof parameters;
    // Event notification needs no callback function, hence the null callback below.
    parameters.dwOptions = platform::LINEINITIALIZEEXOPTION_USEEVENT;
    if (platform::lineInitializeEx(&app, nullptr, nullptr, u"ExTapi_Lib", &devices, &version, &parameters) != 0) {
        return Bstrlib::BString();
    }
    std::u16string number;
    Buffer buffer;
    if (buffer.Allocate(kInitialBufferSize)) {
        DWORD chosen = kNoDevice;
        DWORD negotiated = 0;
        for (DWORD device = 0; device < devices && chosen == kNoDevice; ++device) {
            platform::LINEEXTENSIONID extension{};
            // Lowest and highest version are the same, so a device that cannot work at exactly
            // this one is skipped.
            if (platform::lineNegotiateAPIVersion(app, device, platform::kTapiVersion2, platform::kTapiVersion2,
                                                  &negotiated, &extension) != 0) {
                continue;
            }
            const long result = QueryGrowingOnce<platform::LINEDEVCAPS>(buffer, [&](platform::LINEDEVCAPS* caps) {
                return platform::lineGetDevCaps(app, device, negotiated, 0, caps);
            });
            if (result != 0 || !buffer.bytes) continue;
            const auto* caps = buffer.As<platform::LINEDEVCAPS>();
            if (TextAt(buffer, caps->dwLineNameOffset, caps->dwLineNameSize) == u"Cellular Line") chosen = device;
        }
        const long result =
            buffer.bytes ? QueryGrowingOnce<platform::LINEADDRESSCAPS>(buffer, [&](platform::LINEADDRESSCAPS* caps) {
                return platform::lineGetAddressCaps(app, chosen, 0, negotiated, 0, caps);
            })
                         : -1;
        if (result == 0 && buffer.bytes && buffer.As<platform::LINEADDRESSCAPS>()->dwAddressSize != 0) {
            const auto* caps = buffer.As<platform::LINEADDRESSCAPS>();
            number = TextAt(buffer, caps->dwAddressOffset, caps->dwAddressSize);
            // Keeps at most 4095 units, leaving one of the capacity for the terminator.
            number.resize(std::min(number.size(), kNumberCapacity - 1));
        }
    }
    platform::lineShutdown(app);
    return Bstrlib::BString(number.c_str());
}

}  // namespace Parvel::Services
