#pragma once
// An entry of the phone list, which has no source yet: it has no icon and
// starts nothing.

#include "items/LaunchItem.h"

namespace Orvo::Services::Launcher {

class PhoneItem : public LaunchItem {
public:
    bool Launch() const { return true; }
};

}  // namespace Orvo::Services::Launcher
