#include "FolderMessages.h"

#include <string_view>

namespace platform::message_store {

namespace {

constexpr std::size_t LowBit(std::size_t i) { return i & (~i + 1); }

// Holes are swept out once there are more of them than messages (and more than a few), so each erasure pays for
// the sweep a constant share.
constexpr std::size_t kFewHoles = 64;

}  // namespace

std::size_t EntryIdHash::operator()(const EntryId& id) const {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(id.data()), id.size()));
}

void FolderMessages::push_back(const EntryId& id) {
    slots_.push_back(id);
    held_.push_back(true);
    const std::size_t index = slots_.size();  // 1-based
    // The new node counts itself and the nodes it covers below it.
    std::uint32_t count = 1;
    for (std::size_t below = index - 1; below > index - LowBit(index); below -= LowBit(below)) count += counts_[below];
    counts_.push_back(count);
    slotOf_[id] = index - 1;
    ++live_;
}

std::uint32_t FolderMessages::CountBefore(std::size_t end) const {
    std::uint32_t count = 0;
    for (std::size_t i = end; i > 0; i -= LowBit(i)) count += counts_[i];
    return count;
}

const EntryId& FolderMessages::operator[](std::size_t position) const {
    // The slot with `position` live slots before it: descend the tree by powers of two.
    std::size_t index = 0;
    std::size_t left = position + 1;
    std::size_t step = 1;
    while (step * 2 <= slots_.size()) step *= 2;
    for (; step > 0; step /= 2) {
        if (index + step <= slots_.size() && counts_[index + step] < left) {
            index += step;
            left -= counts_[index];
        }
    }
    return slots_[index];
}

std::optional<std::size_t> FolderMessages::Erase(const EntryId& id) {
    const auto found = slotOf_.find(id);
    if (found == slotOf_.end()) return std::nullopt;
    const std::size_t slot = found->second;
    slotOf_.erase(found);
    const std::size_t position = CountBefore(slot);
    held_[slot] = false;
    EntryId().swap(slots_[slot]);
    for (std::size_t i = slot + 1; i < counts_.size(); i += LowBit(i)) --counts_[i];
    --live_;
    const std::size_t holes = slots_.size() - live_;
    if (holes > kFewHoles && holes > live_) Compact();
    return position;
}

void FolderMessages::Compact() {
    std::vector<EntryId> slots;
    slots.reserve(live_);
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (!held_[slot]) continue;
        slotOf_[slots_[slot]] = slots.size();
        slots.push_back(std::move(slots_[slot]));
    }
    slots_ = std::move(slots);
    held_.assign(slots_.size(), true);
    // Every slot counts one; each node then passes its count up to its parent.
    counts_.assign(slots_.size() + 1, 1);
    counts_[0] = 0;
    for (std::size_t i = 1; i < counts_.size(); ++i) {
        const std::size_t parent = i + LowBit(i);
        if (parent < counts_.size()) counts_[parent] += counts_[i];
    }
}

}  // namespace platform::message_store
