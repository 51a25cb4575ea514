#pragma once
// The phone: placing calls and the phone library's entries imported by number. Calls are recorded, and a placed
// call joins the call log (platform/PhoneCallLog.h); the answer of PhoneMakeCall is injected.

#include "platform/Errors.h"

#include <string>
#include <vector>

namespace platform {

struct PHONEMAKECALLINFO {
    DWORD cbSize;
    DWORD dwFlags;
    const char16_t* pszDestAddress;
    const char16_t* pszAppName;
    const char16_t* pszCalledParty;
    const char16_t* pszComment;
};

constexpr DWORD PMCF_DEFAULT = 0x00000001;

// Places a call to the destination: the injected answer (S_OK until set); E_INVALIDARG without a record or
// a destination.
HRESULT PhoneMakeCall(const PHONEMAKECALLINFO* info);

namespace phone_library {

// Shows the call log (the argument picks the view).
BOOL Entry7(DWORD argument);

}  // namespace phone_library

namespace phone_simulation {

// "call <number> <called party or null> <flags>", "entry 7 <argument>", one line each.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
void SetMakeCallResult(HRESULT result);
void Reset();

}  // namespace phone_simulation

}  // namespace platform
