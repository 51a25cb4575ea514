/*
 * Fills program and operator items from the three texts of a slot key; the operator reader also
 * redirects a path that no longer exists.
 */
#include "readers/SlotReaders.h"

#include "platform/ShellFiles.h"
#include "readers/StartMenu.h"

namespace Orvo::Services::Launcher {
namespace {

Bstrlib::BString StringValue(RegistryKey& key, const char16_t* name) {
    Bstrlib::BString text;
    key.GetStringValue(Bstrlib::BString(name), text);
    return text;
}

}  // namespace

bool ProgramSlotReader::Read(ProgramItem& item, const boost::shared_ptr<RegistryKey>& key) {
    item.SetName(StringValue(*key, u"DispName"));
    item.SetPath(StringValue(*key, u"Path"));
    item.SetIconPath(StringValue(*key, u"IconPath"));
    return true;
}

bool OperatorSlotReader::Read(OperatorItem& item, const boost::shared_ptr<RegistryKey>& key) {
    item.SetName(StringValue(*key, u"DispName"));
    item.SetPath(StringValue(*key, u"Path"));
    item.SetIconPath(StringValue(*key, u"IconPath"));
    if (!PathExists(item.GetPath())) {
        if (const auto programs = SpecialFolder(platform::CSIDL_PROGRAMS)) {
            // Only the file name is kept: "\Old\Phone.lnk" becomes the Programs folder followed by
            // "\Phone.lnk". If that folder is unknown, the stored path stays.
            item.SetPath(*programs + u"\\" + FileNameOf(item.GetPath()));
        }
    }
    return true;
}

}  // namespace Orvo::Services::Launcher
