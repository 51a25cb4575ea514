#pragma once
// The phone list has no source yet: its builder leaves the list empty.

#include "items/PhoneItem.h"
#include "managers/ItemList.h"

namespace Orvo::Services::Launcher {

class PhoneBuilder {
public:
    bool operator()(ItemList<PhoneItem>&) const { return true; }
};

}  // namespace Orvo::Services::Launcher
