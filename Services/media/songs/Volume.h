#pragma once
// The audio program's volume: its id while mounted. Mounting is the song tables' init; a volume is never
// created here.

#include "platform/Edb.h"

#include <cstdint>
#include <string>

namespace Parvel::Services::Media {

class Volume {
public:
    // "\Application Data\Orvo\Melvane_Eng\Melvane_Eng.vol"
    static std::u16string path();

    bool mounted() const { return mounted_; }
    const platform::CEGUID& guid() const { return guid_; }

    // Mounts the existing volume file (256 KiB buffer); false with the trace lines when it cannot be.
    bool mount();
    // Unmounts when mounted.
    void unmount();
    // Creates a table; its object id, or 0 with a trace line.
    platform::CEOID createDatabase(const char16_t* name, std::uint32_t fieldCount, const platform::CEPROPID* properties,
                                   std::uint32_t sortOrderCount, const platform::SORTORDERSPECEX* sortOrders);

private:
    platform::CEGUID guid_;
    bool mounted_ = false;
};

}  // namespace Parvel::Services::Media
