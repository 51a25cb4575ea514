/*
 * Simulates the telephony line API over a list of lines set by a test. An application first gets a
 * handle from lineInitializeEx, passes it with a device index to the negotiation and capability
 * calls, and gives it back with lineShutdown. FindLine checks the handle and the index for those
 * calls, and FillText lays out the variable-length answers. The set of open handles lets a test
 * see whether applications were shut down.
 */
#include "platform/Telephony.h"

#include "../devices/CallLog.h"
#include "FailureInjection.h"

#include <cstring>
#include <mutex>
#include <set>

namespace platform {
namespace {

// The mutex guards the lines, the applications and the next handle. The log and the failures are
// used without it.
struct TelephonyState {
    std::mutex mutex;
    std::vector<telephony_simulation::Line> lines;
    std::set<HLINEAPP> applications;
    // Handles start at 1 and are not reused after a shutdown, so 0 is not handed out at first and
    // an old handle does not match a newer application.
    HLINEAPP nextApplication = 1;
    devices::CallLog calls;
    devices::FailureInjection failures;
};

TelephonyState& State() {
    static TelephonyState* const state = new TelephonyState;
    return *state;
}

int Entry(telephony_simulation::Call call) { return static_cast<int>(call); }

// Checks the application and the device; the line's copy goes to `line`.
LONG FindLine(TelephonyState& state, HLINEAPP app, DWORD device, telephony_simulation::Line& line) {
    // The lock ends with this function; the caller goes on with its own copy, which a later
    // SetLines cannot change.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.applications.count(app) == 0) return LINEERR_INVALAPPHANDLE;
    // Devices are numbered from 0: with two lines, 0 and 1 are valid and 2 is refused.
    if (device >= state.lines.size()) return LINEERR_BADDEVICEID;
    line = state.lines[device];
    return 0;
}

// Writes the text after the fixed part when it fits; the sizes say what is needed either way.
template <class Caps>
void FillText(Caps& caps, const std::u16string& text, DWORD& sizeField, DWORD& offsetField) {
    // The size includes the terminator, so "Cell" needs (4 + 1) * 2 = 10 bytes. An empty text
    // needs none, not even a terminator.
    const auto bytes = static_cast<DWORD>(text.empty() ? 0 : (text.size() + 1) * sizeof(char16_t));
    // Set before the size test, so a caller whose buffer is too small learns what to allocate for
    // its second call.
    caps.dwNeededSize = static_cast<DWORD>(sizeof(Caps)) + bytes;
    if (caps.dwNeededSize > caps.dwTotalSize) {
        caps.dwUsedSize = sizeof(Caps);
        sizeField = 0;
        offsetField = 0;
        return;
    }
    auto* base = reinterpret_cast<unsigned char*>(&caps);
    // The text goes directly behind the structure, so dwTotalSize must be the true size of the
    // caller's buffer. The offset counts from the start of the structure.
    std::memcpy(base + sizeof(Caps), text.c_str(), bytes);
    sizeField = bytes;
    offsetField = sizeof(Caps);
    caps.dwUsedSize = caps.dwNeededSize;
}

}  // namespace

// Hands out a new handle on each success, even for the same application name, and each needs its
// own lineShutdown. The number of devices is a snapshot of the lines at this moment.
LONG lineInitializeEx(HLINEAPP* app, void*, void*, const char16_t* appName, DWORD* numDevices, DWORD* apiVersion,
                      LINEINITIALIZEEXPARAMS* parameters) {
    TelephonyState& state = State();
    state.calls.Add(u"initialize " + std::u16string(appName != nullptr ? appName : u""));
    if (const auto failure = state.failures.Take(Entry(telephony_simulation::Call::Initialize))) return *failure;
    if (app == nullptr || numDevices == nullptr || apiVersion == nullptr || parameters == nullptr) {
        return LINEERR_INVALPOINTER;
    }
    if (parameters->dwTotalSize < sizeof(LINEINITIALIZEEXPARAMS)) return LINEERR_STRUCTURETOOSMALL;
    std::lock_guard<std::mutex> lock(state.mutex);
    *app = state.nextApplication++;
    state.applications.insert(*app);
    *numDevices = static_cast<DWORD>(state.lines.size());
    *apiVersion = kTapiVersion2;
    parameters->dwUsedSize = sizeof(LINEINITIALIZEEXPARAMS);
    return 0;
}

// The handle and the device are checked before the pointers, so a bad handle is reported even if
// the pointers are null too.
LONG lineNegotiateAPIVersion(HLINEAPP app, DWORD device, DWORD lowVersion, DWORD highVersion, DWORD* version,
                             LINEEXTENSIONID* extension) {
    TelephonyState& state = State();
    state.calls.Add(u"negotiate " + devices::Decimal(device));
    if (const auto failure = state.failures.Take(Entry(telephony_simulation::Call::Negotiate))) return *failure;
    telephony_simulation::Line line;
    if (const LONG result = FindLine(state, app, device, line); result != 0) return result;
    if (version == nullptr || extension == nullptr) return LINEERR_INVALPOINTER;
    // Just one version is offered, so the caller's range must include it; both ends count as
    // inside.
    if (lowVersion > kTapiVersion2 || highVersion < kTapiVersion2) return LINEERR_INCOMPATIBLEAPIVERSION;
    *version = kTapiVersion2;
    *extension = LINEEXTENSIONID{};
    return 0;
}

// Returns 0 even when the name did not fit. The caller has to compare dwNeededSize with
// dwTotalSize, and call again with a larger buffer if it is greater. The version arguments are
// ignored.
LONG lineGetDevCaps(HLINEAPP app, DWORD device, DWORD, DWORD, LINEDEVCAPS* caps) {
    TelephonyState& state = State();
    state.calls.Add(u"device caps " + devices::Decimal(device) + u" " +
                    devices::Decimal(caps != nullptr ? caps->dwTotalSize : 0));
    if (const auto failure = state.failures.Take(Entry(telephony_simulation::Call::DevCaps))) return *failure;
    telephony_simulation::Line line;
    if (const LONG result = FindLine(state, app, device, line); result != 0) return result;
    if (caps == nullptr) return LINEERR_INVALPOINTER;
    // FillText writes the fixed fields without checking for room, so the fixed part must fit
    // before it is called.
    if (caps->dwTotalSize < sizeof(LINEDEVCAPS)) return LINEERR_STRUCTURETOOSMALL;
    FillText(*caps, line.name, caps->dwLineNameSize, caps->dwLineNameOffset);
    return 0;
}

// Works like lineGetDevCaps, but for the line's address text. Each line has one address, number 0.
LONG lineGetAddressCaps(HLINEAPP app, DWORD device, DWORD address, DWORD, DWORD, LINEADDRESSCAPS* caps) {
    TelephonyState& state = State();
    state.calls.Add(u"address caps " + devices::Decimal(device) + u" " +
                    devices::Decimal(caps != nullptr ? caps->dwTotalSize : 0));
    if (const auto failure = state.failures.Take(Entry(telephony_simulation::Call::AddressCaps))) return *failure;
    telephony_simulation::Line line;
    if (const LONG result = FindLine(state, app, device, line); result != 0) return result;
    if (caps == nullptr) return LINEERR_INVALPOINTER;
    if (address != 0) return LINEERR_OPERATIONFAILED;
    if (caps->dwTotalSize < sizeof(LINEADDRESSCAPS)) return LINEERR_STRUCTURETOOSMALL;
    FillText(*caps, line.address, caps->dwAddressSize, caps->dwAddressOffset);
    return 0;
}

// A second shutdown of the same handle is refused, since the first removed it. No armed failure is
// taken here.
LONG lineShutdown(HLINEAPP app) {
    TelephonyState& state = State();
    state.calls.Add(u"shutdown");
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.applications.erase(app) != 0 ? 0 : LINEERR_INVALAPPHANDLE;
}

namespace telephony_simulation {

// Open applications stay open and see the new lines from their next call on, as devices are looked
// up by index each time.
void SetLines(const std::vector<Line>& lines) {
    TelephonyState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.lines = lines;
}

std::vector<std::u16string> Calls() { return State().calls.Calls(); }

// An nth of 1 fails the very next call of that kind; 2 lets one through first.
void FailEntry(Call call, LONG code, int nth) { State().failures.Inject(Entry(call), code, nth); }

int OpenApplications() {
    TelephonyState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return static_cast<int>(state.applications.size());
}

// The next handle is not set back, so a handle kept from before the reset stays invalid.
void Reset() {
    TelephonyState& state = State();
    state.calls.Clear();
    state.failures.Clear();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.lines.clear();
    state.applications.clear();
}

}  // namespace telephony_simulation
}  // namespace platform
