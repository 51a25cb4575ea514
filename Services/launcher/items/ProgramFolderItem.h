#pragma once
// A file of the Start Menu tree, shown with the shell's icon of the file.

#include "items/LaunchItem.h"

namespace Orvo::Services::Launcher {

class ProgramFolderItem : public LaunchItem {
public:
    ProgramFolderItem() = default;
    ProgramFolderItem(const Bstrlib::BString& name, const Bstrlib::BString& path) : path_(path) { SetName(name); }

    const Bstrlib::BString& GetPath() const { return path_; }
    void SetPath(const Bstrlib::BString& path) { path_ = path; }
    // Opens the file through the shell; the shell's answer.
    bool Launch() const;

protected:
    bool LoadIcon() override;

private:
    Bstrlib::BString path_;
};

}  // namespace Orvo::Services::Launcher
