#pragma once
// The settings items as a collection for scripts and list views. It shares the very records its manager keeps
// up to date (and keeps them alive after the manager is gone), and never fires change events.

#include "SettingsItem.h"

#include "ondrel/lists/ICollection.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Parvel::Services::CommunicationsSettings {

using SettingsItemList = std::vector<SettingsItem>;

class SettingsItemCollection : public ondrel::ICollection<SettingsItem> {
public:
    explicit SettingsItemCollection(boost::shared_ptr<SettingsItemList> items);
    ~SettingsItemCollection() override;

    std::uint32_t GetCount() override;
    // The record itself; throws std::out_of_range ("vector") at or past the count.
    SettingsItem* GetItem(std::uint32_t index) override;
    // The shared record, kept alive with its list for as long as the handle is held.
    std::shared_ptr<SettingsItem> GetItemHandle(std::uint32_t index) override;

private:
    const boost::shared_ptr<SettingsItemList> items_;
};

}  // namespace Parvel::Services::CommunicationsSettings
