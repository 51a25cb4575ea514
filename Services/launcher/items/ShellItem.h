#pragma once
// The launch items that the shell opens by path: their icon is an image file
// when one is named, else the shell's icon of the path.

#include "items/LaunchItem.h"

namespace Orvo::Services::Launcher {

class ShellItem : public LaunchItem {
public:
    const Bstrlib::BString& GetPath() const { return path_; }
    const Bstrlib::BString& GetIconPath() const { return iconPath_; }
    // Opens the path through the shell; the shell's answer.
    bool Launch() const;

protected:
    void SetPath(const Bstrlib::BString& path) { path_ = path; }
    void SetIconPath(const Bstrlib::BString& iconPath) { iconPath_ = iconPath; }
    bool LoadIcon() override;

private:
    Bstrlib::BString path_;
    Bstrlib::BString iconPath_;
};

// A program slot, or any program a script names.
class ProgramItem : public ShellItem {
public:
    // The program entry the launcher page marks, for the whole program; -1 until a script sets one. Only
    // scripts read and write it.
    static std::int32_t ActiveIndex;

    using ShellItem::SetIconPath;
    using ShellItem::SetPath;
};

// An operator slot: its texts come only from its slot reader.
class OperatorItem : public ShellItem {
    friend class OperatorSlotReader;
};

// A slot of the program launcher, which the operator may have made read-only.
class CompositeItem : public ShellItem {
public:
    using ShellItem::SetIconPath;
    using ShellItem::SetPath;
    bool GetReadOnly() const { return readOnly_; }

private:
    friend class ProgramLauncherReader;
    bool readOnly_ = false;
};

}  // namespace Orvo::Services::Launcher
