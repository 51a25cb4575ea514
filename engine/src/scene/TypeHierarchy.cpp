/*
 * Records an object's types as name hashes in the order they are added, with the latest also in
 * current_, so a type test is a linear search for a number.
 */
#include "ondrel/TypeHierarchy.h"

#include "ondrel/NameHash.h"

#include <algorithm>

namespace ondrel {

void TypeHierarchy::AddType(const char16_t* name) {
    const auto hash = static_cast<std::int32_t>(NameHash(name));
    if (hash == 0) {
        return;
    }
    current_ = hash;
    types_.push_back(hash);
}

bool TypeHierarchy::TypeOf(const char16_t* name) const {
    return Contains(static_cast<std::int32_t>(NameHash(name)));
}

bool TypeHierarchy::Contains(std::int32_t hash) const {
    // Zero is never stored by AddType, so it matches nothing.
    return hash != 0 && std::find(types_.begin(), types_.end(), hash) != types_.end();
}

}  // namespace ondrel
