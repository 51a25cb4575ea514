#pragma once
// A list of ring tones for scripts and list views. It never changes after it is made, so it fires no change
// events.

#include "RingTone.h"

#include "ondrel/lists/ICollection.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Parvel::Services::Ringtones {

class RingToneCollection : public ondrel::ICollection<RingTone> {
public:
    explicit RingToneCollection(boost::shared_ptr<RingToneList> tones);
    ~RingToneCollection() override;

    std::uint32_t GetCount() override;
    // The record itself; throws std::out_of_range ("vector") at or past the count.
    RingTone* GetItem(std::uint32_t index) override;
    // The record, kept alive with its list for as long as the handle is held.
    std::shared_ptr<RingTone> GetItemHandle(std::uint32_t index) override;

private:
    const boost::shared_ptr<RingToneList> tones_;
};

}  // namespace Parvel::Services::Ringtones
