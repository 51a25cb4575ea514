#pragma once
// Binding an operator library's export on first use: the one binder for every member of the downloads and
// photo libraries. The cells (one module handle a library, one address an export) start empty and, once
// filled, keep their value for the life of the process; the library is never unloaded.

#include "platform/Library.h"

namespace Parvel::Operators::Tolvane {

// Fills `address` with the export `name` of the library `file` unless it already holds one: loads the library
// into `module` first when that is empty. A missing library leaves both cells empty, a missing export the
// address, so each is looked for again at the next call.
void BindExport(platform::HMODULE& module, const char16_t* file, platform::FARPROC& address, const char* name);

}  // namespace Parvel::Operators::Tolvane
