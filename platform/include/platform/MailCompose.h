#pragma once
// The messaging client's composer: opens a new message of an account and message class. Calls are recorded;
// the answer is injected.

#include "platform/Errors.h"

#include <string>
#include <vector>

namespace platform {

struct MAILCOMPOSEMESSAGESTRUCT {
    DWORD cbSize;
    DWORD dwVersion;
    const char16_t* pszAccount;
    const char16_t* pszMessageClass;
    const char16_t* pszTo;
    const char16_t* pszCc;
    const char16_t* pszBcc;
    const char16_t* pszSubject;
    const char16_t* pszBody;
};

// The injected answer (S_OK until set); E_INVALIDARG without a record.
HRESULT MailComposeMessage(const MAILCOMPOSEMESSAGESTRUCT* message);

namespace mail_compose_simulation {

// "compose <version> <account> <class> <to> <subject>", texts quoted or null, one line a call.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
void SetResult(HRESULT result);
void Reset();

}  // namespace mail_compose_simulation

}  // namespace platform
