#pragma once
// Readers of one numbered slot key of the program and operator sources ("Path",
// "DispName", "IconPath"; absent values read as empty).

#include "Registry/RegistryKey.h"
#include "items/ShellItem.h"

#include <boost/shared_ptr.hpp>

namespace Orvo::Services::Launcher {

class ProgramSlotReader {
public:
    static bool Read(ProgramItem& item, const boost::shared_ptr<RegistryKey>& key);
};

class OperatorSlotReader {
public:
    // A path that does not exist is looked for under its file name in the
    // Programs folder (not written back).
    static bool Read(OperatorItem& item, const boost::shared_ptr<RegistryKey>& key);
};

}  // namespace Orvo::Services::Launcher
