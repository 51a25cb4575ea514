#include "store/MessageID.h"

namespace Parvel::database {

void MessageID::Init(std::uint32_t size, const std::uint8_t* bytes) {
    if (size == 0 || bytes == nullptr) {
        bytes_.clear();
        return;
    }
    bytes_.assign(bytes, bytes + size);
}

void MessageID::Get(SBinary& out) const {
    out.cb = GetSize();
    out.lpb = bytes_;
}

bool MessageID::Set(const SBinary& in) {
    Init(in.cb < in.lpb.size() ? in.cb : static_cast<std::uint32_t>(in.lpb.size()), in.lpb.data());
    return true;
}

}  // namespace Parvel::database
