#pragma once
// TypeHierarchy: the class chain of an engine object as name hashes, root class first. Each constructor
// along the chain adds its own type name, so a check by name answers "is this object of that class?".

#include "ondrel/Export.h"

#include <cstdint>
#include <vector>

namespace ondrel {

class ONDREL_API TypeHierarchy {
public:
    // Hashes the name (NameHash), makes it the current type and appends it; a null or empty name adds nothing.
    void AddType(const char16_t* name);
    // True when the name hashes to non-zero and that hash is in the chain.
    bool TypeOf(const char16_t* name) const;
    bool Contains(std::int32_t hash) const;
    std::int32_t GetCurrentType() const { return current_; }
    const std::vector<std::int32_t>& GetTypes() const { return types_; }

private:
    std::vector<std::int32_t> types_;
    std::int32_t current_ = 0;
};

}  // namespace ondrel
