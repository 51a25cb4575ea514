#pragma once
// The bytes of a REG_BINARY registry value, owned by value: copying copies the bytes.

#include <cstdint>
#include <utility>
#include <vector>

class BinaryRegistryData {
public:
    BinaryRegistryData() = default;
    // A copy of `size` bytes at `bytes` (which may be null only when size is 0).
    BinaryRegistryData(const void* bytes, std::uint32_t size)
        : bytes_(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size) {}
    explicit BinaryRegistryData(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(bytes_.size()); }
    // The bytes; null when there are none.
    const std::uint8_t* GetBytes() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    bool IsEmpty() const { return bytes_.empty(); }

    friend bool operator==(const BinaryRegistryData& a, const BinaryRegistryData& b) { return a.bytes_ == b.bytes_; }
    friend bool operator!=(const BinaryRegistryData& a, const BinaryRegistryData& b) { return a.bytes_ != b.bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};
