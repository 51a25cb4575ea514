#pragma once
// MessageID: the bytes of one entry identifier of the messaging store (a message, folder or store), compared
// as bytes. A new identifier is empty. Pages pass identifiers between them inside addresses, as their bytes.

#include "Registry/BinarySerializable.h"
#include "platform/MessageStore.h"

#include <cstdint>
#include <vector>

namespace Parvel::database {

class MessageID : public IBinarySerializable {
public:
    // The script type of identifiers, published by the module that binds the class; null before.
    static void* s_pvSwigType;

    MessageID() = default;
    MessageID(std::uint32_t size, const std::uint8_t* bytes) { Init(size, bytes); }
    MessageID(const MessageID& other) = default;
    MessageID& operator=(const MessageID& other) = default;
    ~MessageID() override = default;

    // Replaces the bytes with a copy of `size` bytes (none when size is 0). Out of memory, throws
    // Parvel::Exception ("0x1", code 49) and stays empty: the old bytes are gone by then.
    void Init(std::uint32_t size, const std::uint8_t* bytes);

    // A copy of the bytes.
    BinaryRegistryData Serialize() override { return BinaryRegistryData(bytes_); }
    // Replaces the bytes with a copy of the stored ones; always true.
    bool Deserialize(const BinaryRegistryData& bytes) override;

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const std::uint8_t* GetData() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    const platform::mapi::EntryId& Bytes() const { return bytes_; }
    bool operator==(const MessageID& other) const { return bytes_ == other.bytes_; }
    bool operator!=(const MessageID& other) const { return !(*this == other); }

private:
    platform::mapi::EntryId bytes_;
};

}  // namespace Parvel::database
