#include "platform/Phone.h"

#include "platform/DebugOutput.h"
#include "platform/PhoneCallLog.h"
#include "platform/WallClock.h"

#include "CallLog.h"

#include <atomic>

namespace platform {
namespace {

devices::CallLog& Log() {
    static devices::CallLog* const log = new devices::CallLog;
    return *log;
}

std::atomic<HRESULT> g_makeCallResult{S_OK};

}  // namespace

HRESULT PhoneMakeCall(const PHONEMAKECALLINFO* info) {
    if (info == nullptr || info->pszDestAddress == nullptr) return E_INVALIDARG;
    Log().Add(u"call " + std::u16string(info->pszDestAddress) + u" " + devices::TextOrNull(info->pszCalledParty) +
              u" " + devices::Decimal(info->dwFlags));
    const HRESULT result = g_makeCallResult.load();
    if (result >= 0) {
        // A placed call shows in the call log at once, as the newest outgoing call.
        SYSTEMTIME now{};
        GetSystemTime(&now);
        FILETIME time{};
        SystemTimeToFileTime(&now, &time);
        CallLogEntry entry;
        entry.startTime = entry.endTime = FileTimeToUInt64(time);
        entry.direction = CallDirection::Outgoing;
        entry.flags = kCallOutgoing;
        entry.number = std::u16string(info->pszDestAddress);
        if (info->pszCalledParty != nullptr) entry.name = std::u16string(info->pszCalledParty);
        // The call is placed all the same; the log's owner hears of the lost entry.
        if (!call_log_simulation::AddCall(entry)) {
            OutputDebugString(u"Phone: the call log did not keep a placed call\n");
        }
    }
    return result;
}

namespace phone_library {

BOOL Entry7(DWORD argument) {
    Log().Add(u"entry 7 " + devices::Decimal(argument));
    return 1;
}

}  // namespace phone_library

namespace phone_simulation {

std::vector<std::u16string> Calls() { return Log().Calls(); }
void SetMakeCallResult(HRESULT result) { g_makeCallResult.store(result); }

void Reset() {
    Log().Clear();
    g_makeCallResult.store(S_OK);
}

}  // namespace phone_simulation
}  // namespace platform
