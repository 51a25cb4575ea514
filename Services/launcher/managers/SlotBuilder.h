#pragma once
// Builds a list from a registry source of numbered slot keys under
// HKEY_LOCAL_MACHINE: the list gets one entry per subkey, and the subkey named
// n (read as a leading decimal number) fills entry n when n is at most the
// highest slot and below the number of subkeys. Other subkeys are skipped.

#include "Bstrlib/BString.h"
#include "Registry/RegistryKey.h"
#include "managers/ItemList.h"
#include "platform/Registry.h"

#include <boost/make_shared.hpp>

#include <cstdint>

namespace Orvo::Services::Launcher {

template <class Item, class SlotReader, std::int32_t HighestSlot, bool StartEmpty>
class SlotBuilder {
public:
    explicit SlotBuilder(Bstrlib::BString sourceKey) : sourceKey_(std::move(sourceKey)) {}

    // False when the source key does not open; the list then keeps what it held
    // (emptied first when the builder starts empty).
    bool operator()(ItemList<Item>& items) const {
        if (StartEmpty) items.clear();
        platform::HKEY source = nullptr;
        if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, sourceKey_.data(), &source) !=
            platform::ERROR_SUCCESS) {
            return false;
        }
        platform::DWORD count = 0;
        if (platform::RegQueryInfoKey(source, &count, nullptr, nullptr, nullptr, nullptr) != platform::ERROR_SUCCESS) {
            platform::RegCloseKey(source);
            return true;
        }
        ResizeItems(items, count);
        for (platform::DWORD i = 0; i < count; ++i) {
            char16_t name[260] = {};
            platform::DWORD length = 260;
            // A subkey deleted during the read leaves its index unread.
            if (platform::RegEnumKeyEx(source, i, name, &length) != platform::ERROR_SUCCESS) continue;
            std::int32_t slot = -1;
            if (!Bstrlib::BString(name).ToInt(slot) || slot < 0 || slot > HighestSlot ||
                static_cast<platform::DWORD>(slot) >= count) {
                continue;
            }
            Item& entry = *items[static_cast<std::size_t>(slot)];
            SlotReader::Read(entry, boost::make_shared<RegistryKey>(platform::HKEY_LOCAL_MACHINE,
                                                                    sourceKey_ + u"\\" + Bstrlib::BString(name)));
            entry.SetIndex(slot);
        }
        platform::RegCloseKey(source);
        return true;
    }

private:
    Bstrlib::BString sourceKey_;
};

}  // namespace Orvo::Services::Launcher
