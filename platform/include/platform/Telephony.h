#pragma once
// Extended telephony, the few calls that find the phone's own number: line devices with a name and the address
// of their address 0. Variable parts follow the fixed part of a structure, found through size and offset
// fields; a structure too small for them is filled as far as it goes and reports the size it needs.
// Calls are recorded and can be made to fail. Thread-safe.

#include "platform/Types.h"

#include <string>
#include <vector>

namespace platform {

using HLINEAPP = std::uintptr_t;

constexpr LONG LINEERR_BADDEVICEID = static_cast<LONG>(0x80000002u);
constexpr LONG LINEERR_INCOMPATIBLEAPIVERSION = static_cast<LONG>(0x8000000Cu);
constexpr LONG LINEERR_INVALAPPHANDLE = static_cast<LONG>(0x80000015u);
constexpr LONG LINEERR_INVALPOINTER = static_cast<LONG>(0x80000035u);
constexpr LONG LINEERR_OPERATIONFAILED = static_cast<LONG>(0x80000048u);
constexpr LONG LINEERR_STRUCTURETOOSMALL = static_cast<LONG>(0x8000004Du);

constexpr DWORD LINEINITIALIZEEXOPTION_USEEVENT = 2;
constexpr DWORD kTapiVersion2 = 0x20000;

// 24 bytes.
struct LINEINITIALIZEEXPARAMS {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwOptions;
    DWORD hEvent;
    DWORD dwCompletionKey;
};

struct LINEEXTENSIONID {
    DWORD dwExtensionID0;
    DWORD dwExtensionID1;
    DWORD dwExtensionID2;
    DWORD dwExtensionID3;
};

// The fixed part; the line name (UTF-16 with its terminator) follows it in the caller's buffer.
struct LINEDEVCAPS {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwLineNameSize;  // bytes
    DWORD dwLineNameOffset;  // from the structure's start
};

// The fixed part; the address (UTF-16 with its terminator) follows it.
struct LINEADDRESSCAPS {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwAddressSize;  // bytes
    DWORD dwAddressOffset;
};

LONG lineInitializeEx(HLINEAPP* app, void* instance, void* callback, const char16_t* appName, DWORD* numDevices,
                      DWORD* apiVersion, LINEINITIALIZEEXPARAMS* parameters);
LONG lineNegotiateAPIVersion(HLINEAPP app, DWORD device, DWORD lowVersion, DWORD highVersion, DWORD* version,
                             LINEEXTENSIONID* extension);
LONG lineGetDevCaps(HLINEAPP app, DWORD device, DWORD version, DWORD extensionVersion, LINEDEVCAPS* caps);
LONG lineGetAddressCaps(HLINEAPP app, DWORD device, DWORD address, DWORD version, DWORD extensionVersion,
                        LINEADDRESSCAPS* caps);
LONG lineShutdown(HLINEAPP app);

namespace telephony_simulation {

struct Line {
    std::u16string name;
    std::u16string address;  // empty: the line has no address
};

// Kinds for FailEntry.
enum class Call { Initialize, Negotiate, DevCaps, AddressCaps };

void SetLines(const std::vector<Line>& lines);
// "initialize <app name>", "negotiate <device>", "device caps <device> <buffer size>",
// "address caps <device> <buffer size>", "shutdown"; oldest first.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
void FailEntry(Call call, LONG code, int nth = 1);
// Applications still initialised.
int OpenApplications();
void Reset();

}  // namespace telephony_simulation

}  // namespace platform
