/*
 * Gives indexed access to a shared list of ring tones, with handles that hold the list themselves,
 * so a record can outlive the collection.
 */
#include "RingToneCollection.h"

#include <stdexcept>
#include <utility>

namespace Parvel::Services::Ringtones {

RingToneCollection::RingToneCollection(boost::shared_ptr<RingToneList> tones) : tones_(std::move(tones)) {}

RingToneCollection::~RingToneCollection() = default;

std::uint32_t RingToneCollection::GetCount() { return static_cast<std::uint32_t>(tones_->size()); }

RingTone* RingToneCollection::GetItem(std::uint32_t index) {
    if (index >= tones_->size()) throw std::out_of_range("vector");
    return &(*tones_)[index];
}

std::shared_ptr<RingTone> RingToneCollection::GetItemHandle(std::uint32_t index) {
    RingTone* tone = GetItem(index);
    boost::shared_ptr<RingToneList> list = tones_;
    // The record is an element of the vector, so the deleter must not delete it; it only drops its
    // own reference to the list.
    return std::shared_ptr<RingTone>(tone, [list](RingTone*) mutable { list.reset(); });
}

}  // namespace Parvel::Services::Ringtones
