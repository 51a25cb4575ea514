/*
 * Writes an item back to its numbered registry slot, or refuses where the source is only read.
 */
#include "managers/SourceAccess.h"

#include "ondrel/Debug.h"
#include "platform/Registry.h"
#include "readers/ProgramLauncherReader.h"

#include <boost/make_shared.hpp>

namespace Orvo::Services::Launcher {

bool SlotSourceAccess::Write(const ShellItem& item) const {
    platform::HKEY source = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, sourceKey_.data(), &source) != platform::ERROR_SUCCESS) {
        return false;
    }
    // The key was opened only to learn that the source exists; the slot is written through its own
    // RegistryKey.
    platform::RegCloseKey(source);
    Bstrlib::BString slot;
    // The index becomes the subkey name that SlotBuilder parses back: 3 gives "3" under the source
    // key.
    slot.format(u"%d", item.GetIndex());
    ProgramLauncherReader::Write(
        item, boost::make_shared<RegistryKey>(platform::HKEY_LOCAL_MACHINE, sourceKey_ + u"\\" + slot));
    return true;
}

bool ReadOnlySourceAccess::Write(const LaunchItem&) const {
    ondrel::Debug::AssertFailure(u"!\"it should never happened.\"", u"launcher\\SourceAccess", 82);
    return false;
}

}  // namespace Orvo::Services::Launcher
