/*
 * Looks up a library export lazily through two cells the caller owns, so once bound, a call costs
 * one null test.
 */
#include "ExportBinder.h"

namespace Parvel::Operators::Tolvane {

void BindExport(platform::HMODULE& module, const char16_t* file, platform::FARPROC& address, const char* name) {
    if (address != nullptr) return;
    if (module == nullptr) {
        module = platform::LoadLibrary(file);
        if (module == nullptr) return;
    }
    address = platform::GetProcAddress(module, name);
}

}  // namespace Parvel::Operators::Tolvane
