#pragma once
// A script-visible cursor over an ordered map with integer keys. Its position is either before the
// first entry (which is also past the last one) or on an entry. Scripts walk with First, then Next
// until it answers false, reading GetKey and GetValue after each true answer. The cursor is counted:
// the scripts that hold it own it. The map must outlive the cursor and keep the entry it stands on.

#include "tarnwell/CountedObject.h"

#include <cstdint>
#include <iterator>
#include <map>

namespace tarnwell {

template <class Key, class Value, class Map = std::map<Key, Value*>>
class ILUAMapIterator : public CountedObject {
public:
    using Mapped = typename Map::mapped_type;

    explicit ILUAMapIterator(const Map& map) : map_(&map), position_(map.end()) {}

    // Moves before the first entry; whether the map has entries.
    bool First() {
        position_ = map_->end();
        return !map_->empty();
    }

    // Moves to the next entry (from before the first: to the first); whether it now stands on one.
    // After the last entry it stands before the first again, so a further Next starts over.
    bool Next() {
        position_ = position_ == map_->end() ? map_->begin() : std::next(position_);
        return position_ != map_->end();
    }

    // Whether it stands on an entry (not before the first).
    bool IsOnEntry() const { return position_ != map_->end(); }

    // The current entry's key and value; Key's and the value's empty value before the first entry.
    Key GetKey() const { return position_ != map_->end() ? position_->first : Key(); }
    Mapped GetValue() const { return position_ != map_->end() ? position_->second : Mapped(); }

    std::int32_t GetCount() const { return static_cast<std::int32_t>(map_->size()); }

private:
    const Map* map_;
    // The map's end stands for "before the first entry", which is also past the last one.
    typename Map::const_iterator position_;
};

}  // namespace tarnwell
