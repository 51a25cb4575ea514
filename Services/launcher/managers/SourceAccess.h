#pragma once
// Where a manager writes a changed item back: a writable slot source under
// HKEY_LOCAL_MACHINE, or nowhere.

#include "Bstrlib/BString.h"
#include "items/ShellItem.h"

namespace Orvo::Services::Launcher {

class SlotSourceAccess {
public:
    explicit SlotSourceAccess(Bstrlib::BString sourceKey) : sourceKey_(std::move(sourceKey)) {}
    // Stores the item's texts in the subkey named by its index (created when
    // missing). False only when the source key does not open.
    bool Write(const ShellItem& item) const;

private:
    Bstrlib::BString sourceKey_;
};

class ReadOnlySourceAccess {
public:
    // Reports the misuse as a failed assertion and writes nothing.
    bool Write(const LaunchItem& item) const;
};

}  // namespace Orvo::Services::Launcher
