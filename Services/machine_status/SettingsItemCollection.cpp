/*
 * Gives indexed access to the settings records that their manager keeps current, with handles that
 * hold the whole list.
 */
#include "SettingsItemCollection.h"

#include <stdexcept>
#include <utility>

namespace Parvel::Services::CommunicationsSettings {

SettingsItemCollection::SettingsItemCollection(boost::shared_ptr<SettingsItemList> items) : items_(std::move(items)) {}

SettingsItemCollection::~SettingsItemCollection() = default;

std::uint32_t SettingsItemCollection::GetCount() { return static_cast<std::uint32_t>(items_->size()); }

SettingsItem* SettingsItemCollection::GetItem(std::uint32_t index) {
    if (index >= items_->size()) throw std::out_of_range("vector");
    // Points into the shared vector, so a change to Enabled shows at once through pointers already
    // handed out.
    return &(*items_)[index];
}

std::shared_ptr<SettingsItem> SettingsItemCollection::GetItemHandle(std::uint32_t index) {
    SettingsItem* item = GetItem(index);
    // Aliases the record and holds the list it lives in.
    boost::shared_ptr<SettingsItemList> list = items_;
    // The deleter leaves the record alone, since the vector owns it, and releases only the
    // captured list reference.
    return std::shared_ptr<SettingsItem>(item, [list](SettingsItem*) mutable { list.reset(); });
}

}  // namespace Parvel::Services::CommunicationsSettings
