#include "store/MessageID.h"

namespace Parvel::database {

void* MessageID::s_pvSwigType = nullptr;

void MessageID::Init(std::uint32_t size, const std::uint8_t* bytes) {
    if (size == 0 || bytes == nullptr) {
        bytes_.clear();
        return;
    }
    bytes_.assign(bytes, bytes + size);
}

bool MessageID::Deserialize(const BinaryRegistryData& bytes) {
    Init(bytes.GetSize(), bytes.GetBytes());
    return true;
}

}  // namespace Parvel::database
