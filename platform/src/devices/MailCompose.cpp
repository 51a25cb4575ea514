/*
 * Stands in for the mail composer: each request becomes one line in a call log, and the caller
 * gets the result that a test set beforehand, S_OK by default. No message is composed.
 */
#include "platform/MailCompose.h"

#include "CallLog.h"

#include <atomic>

namespace platform {
namespace {

devices::CallLog& Log() {
    static devices::CallLog* const log = new devices::CallLog;
    return *log;
}

std::atomic<HRESULT> g_result{S_OK};

}  // namespace

HRESULT MailComposeMessage(const MAILCOMPOSEMESSAGESTRUCT* message) {
    if (message == nullptr) return E_INVALIDARG;
    using devices::TextOrNull;
    // Logged whatever the result will be; only a null message leaves no line. Absent fields still
    // take their place, as in: compose 1 null null "a" null.
    Log().Add(u"compose " + devices::Decimal(message->dwVersion) + u" " + TextOrNull(message->pszAccount) + u" " +
              TextOrNull(message->pszMessageClass) + u" " + TextOrNull(message->pszTo) + u" " +
              TextOrNull(message->pszSubject));
    return g_result.load();
}

namespace mail_compose_simulation {

std::vector<std::u16string> Calls() { return Log().Calls(); }
void SetResult(HRESULT result) { g_result.store(result); }

void Reset() {
    Log().Clear();
    g_result.store(S_OK);
}

}  // namespace mail_compose_simulation
}  // namespace platform
