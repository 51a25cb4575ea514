#pragma once
// CollectionGroup<T>: one group of a collection view: source positions in view order. A sorted view has one
// group kept in the order of its predicate; a grouped view has one per group, each in joining order. Every
// change of the source moves the positions above it, so each operation is linear in the group's size anyway;
// a plain sequence serves both look-ups.

#include "ondrel/lists/ICollection.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace ondrel {

template <class T>
class CollectionGroup {
public:
    // Three-way comparison of item data: negative when the first sorts before the second.
    using Predicate = std::function<int(const T&, const T&)>;

    CollectionGroup(CollectionPtr<T> source, Predicate predicate)
        : source_(std::move(source)), predicate_(std::move(predicate)) {}

    std::uint32_t size() const { return static_cast<std::uint32_t>(members_.size()); }
    bool empty() const { return members_.empty(); }
    // The source position at a position in the group.
    std::uint32_t at(std::uint32_t position) const { return members_[position]; }
    std::uint32_t front() const { return members_.front(); }

    // Every member at or above the source position moves up by count (items were inserted there).
    void ShiftUpFrom(std::uint32_t sourcePosition, std::uint32_t count) {
        for (std::uint32_t& member : members_) {
            if (member >= sourcePosition) {
                member += count;
            }
        }
    }

    // Every member above the source position moves down by one (the item there was removed).
    void ShiftDownAbove(std::uint32_t sourcePosition) {
        for (std::uint32_t& member : members_) {
            if (member > sourcePosition) {
                --member;
            }
        }
    }

    // Appends the source position; its position in the group.
    std::uint32_t Append(std::uint32_t sourcePosition) {
        members_.push_back(sourcePosition);
        return size() - 1;
    }

    // Inserts the source position after every member that does not sort after it (equal items keep their
    // joining order); its position in the group.
    std::uint32_t InsertSorted(std::uint32_t sourcePosition) {
        const T* data = source_->GetItem(sourcePosition);
        auto place = members_.end();
        if (data != nullptr) {
            place = std::upper_bound(members_.begin(), members_.end(), sourcePosition,
                                     [&](std::uint32_t, std::uint32_t member) {
                                         const T* other = source_->GetItem(member);
                                         return other != nullptr && predicate_(*data, *other) < 0;
                                     });
        }
        const auto inserted = members_.insert(place, sourcePosition);
        return static_cast<std::uint32_t>(inserted - members_.begin());
    }

    // The position in the group of the source position; false when it is not a member.
    bool Find(std::uint32_t sourcePosition, std::uint32_t& position) const {
        const auto it = std::find(members_.begin(), members_.end(), sourcePosition);
        position = static_cast<std::uint32_t>(it - members_.begin());
        return it != members_.end();
    }

    void Remove(std::uint32_t sourcePosition) {
        members_.erase(std::remove(members_.begin(), members_.end(), sourcePosition), members_.end());
    }

private:
    CollectionPtr<T> source_;
    Predicate predicate_;
    std::vector<std::uint32_t> members_;
};

}  // namespace ondrel
