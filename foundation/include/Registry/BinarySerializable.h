#pragma once
// What script-visible objects implement to travel inside addresses (Navigation's URL parameters): their state
// as bytes, and back.

#include "Registry/BinaryRegistryData.h"

namespace Parvel {

class IBinarySerializable {
public:
    virtual ~IBinarySerializable() = default;
    // The object's bytes.
    virtual BinaryRegistryData Serialize() = 0;
    // Rebuilds the object from stored bytes; whether it succeeded.
    virtual bool Deserialize(const BinaryRegistryData& bytes) = 0;
};

}  // namespace Parvel
