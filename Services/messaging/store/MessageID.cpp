#include "store/MessageID.h"

#include "Exception.h"

#include <new>

namespace Parvel::database {

void* MessageID::s_pvSwigType = nullptr;

void MessageID::Init(std::uint32_t size, const std::uint8_t* bytes) {
    platform::mapi::EntryId().swap(bytes_);
    if (size == 0 || bytes == nullptr) {
        return;
    }
    try {
        bytes_.assign(bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        // The store's callers know only its own failures: out of memory is the platform's result 1.
        throw Exception(1, "Parvel::database::MessageID::Init", 49);
    }
}

bool MessageID::Deserialize(const BinaryRegistryData& bytes) {
    Init(bytes.GetSize(), bytes.GetBytes());
    return true;
}

}  // namespace Parvel::database
