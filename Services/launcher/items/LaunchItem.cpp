/*
 * Fills an item's icon on the first request through the virtual LoadIcon, and drops it on
 * assignment because name and index may change.
 */
#include "items/LaunchItem.h"

namespace Orvo::Services::Launcher {

LaunchItem& LaunchItem::operator=(const LaunchItem& other) {
    if (this != &other) {
        icon_.reset();
        name_ = other.name_;
        index_ = other.index_;
    }
    return *this;
}

LaunchItem::~LaunchItem() { icon_.reset(); }

ondrel::Image* LaunchItem::GetIcon() {
    if (!icon_) LoadIcon();
    return icon_.get();
}

bool LaunchItem::LoadIcon() { return false; }

}  // namespace Orvo::Services::Launcher
