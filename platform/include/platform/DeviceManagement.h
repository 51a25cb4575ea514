#pragma once
// The shell library's device-management configuration call (entry 2021), the start and stop of
// synchronisation (entries 372 and 373) and the system colours. The configuration stand-in answers canned
// results in order and keeps every document it was sent; synchronisation rewrites HKLM
// "System\State\ActiveSync" "Synchronizing" as the sync program would. Thread-safe.

#include "platform/Errors.h"
#include "platform/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace shell_library {

// Processes a provisioning document. On success *result receives a terminated result document allocated
// with malloc (free it with LocalFree), or null when the canned answer has none.
HRESULT Entry2021(const char16_t* document, DWORD flags, char16_t** result);
// Starts and stops synchronisation.
HRESULT Entry372();
HRESULT Entry373();

}  // namespace shell_library

// The colour of a system colour index (the 0x40000000 flag is ignored).
DWORD GetSysColor(int index);

namespace device_management_simulation {

struct ConfigAnswer {
    HRESULT result = S_OK;
    std::optional<std::u16string> document;
};

// Answers for the next configuration calls, in order; without one a call succeeds with no document.
void QueueConfigAnswer(const ConfigAnswer& answer);
std::vector<std::u16string> SentDocuments();
// "config <flags>", "sync start", "sync stop"; oldest first.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
void SetSysColor(int index, DWORD color);
// No answers, documents or calls; the default colours.
void Reset();

}  // namespace device_management_simulation

}  // namespace platform
