/*
 * Moves one launcher slot between its registry key and an item, and repairs a path that has gone
 * stale. Read loads the path and name first, since they decide whether a repair is needed.
 * SearchLink only changes the item; it is Read that stores the found path back in the key.
 */
#include "readers/ProgramLauncherReader.h"

#include "platform/DebugOutput.h"
#include "platform/ShellFiles.h"
#include "readers/StartMenu.h"

namespace Orvo::Services::Launcher {
namespace {

template <class... Args>
void Trace(const char16_t* format, const Args&... args) {
    Bstrlib::BString line;
    line.format(format, args...);
    platform::OutputDebugString(Bstrlib::View(line));
}

Bstrlib::BString StringValue(RegistryKey& key, const char16_t* name) {
    Bstrlib::BString text;
    key.GetStringValue(Bstrlib::BString(name), text);
    return text;
}

}  // namespace

bool ProgramLauncherReader::Read(CompositeItem& item, const boost::shared_ptr<RegistryKey>& key) {
    item.SetPath(StringValue(*key, u"Path"));
    item.SetName(StringValue(*key, u"DispName"));
    // A slot lacking a name or a path is not searched for.
    if (item.GetName().length() > 0 && item.GetPath().length() > 0 && !PathExists(item.GetPath())) {
        Trace(u"[ProgramLauncher Read] - Link %s does not exist\r\n", item.GetName());
        const Bstrlib::BString fileName = FileNameOf(item.GetPath());
        // When the Start Menu folder is unknown or the search finds nothing, the item and the key
        // both keep the old path.
        if (const auto startMenu = SpecialFolder(platform::CSIDL_STARTMENU);
            startMenu && SearchLink(item, fileName, *startMenu)) {
            key->SetStringValue(Bstrlib::BString(u"Path"), item.GetPath());
            Trace(u"[ProgramLauncher Read] Write Link = %s\r\n", item.GetPath());
        }
    }
    item.SetIconPath(StringValue(*key, u"IconPath"));
    platform::DWORD readOnly = 0;
    // The number starts at 0, so a slot without the value counts as writable.
    key->GetDWORDValue(Bstrlib::BString(u"IsReadOnly"), readOnly);
    item.readOnly_ = readOnly != 0;
    return true;
}

void ProgramLauncherReader::Write(const ShellItem& item, const boost::shared_ptr<RegistryKey>& key) {
    key->SetStringValue(Bstrlib::BString(u"Path"), item.GetPath());
    key->SetStringValue(Bstrlib::BString(u"DispName"), item.GetName());
    key->SetStringValue(Bstrlib::BString(u"IconPath"), item.GetIconPath());
}

bool ProgramLauncherReader::SearchLink(CompositeItem& item, const Bstrlib::BString& fileName,
                                       const Bstrlib::BString& folder) {
    const Bstrlib::BString candidate = folder + u"\\" + fileName;
    // The folder itself is tried before its subfolders, so a direct hit wins over a deeper one.
    if (PathExists(candidate)) {
        Trace(u"[ProgramLauncher Read] Search Link Success, Link = %s\r\n", candidate);
        item.SetPath(candidate);
        return true;
    }
    for (const FolderEntry& entry : ListFolder(folder)) {
        // Links are left out because one that points back to a parent folder would make the
        // recursion go round in circles.
        if (!entry.IsFolder() || entry.IsLink() || entry.fullPath == kDebugToolsFolder) continue;
        // The first hit ends the search at every level; the item already holds the path by then.
        if (SearchLink(item, fileName, entry.fullPath)) return true;
    }
    return false;
}

}  // namespace Orvo::Services::Launcher
