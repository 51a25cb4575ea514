// The messaging store's seed reader: any text fills the store or is skipped line by line, never more.

#include "platform/MessageStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace store_sim = platform::message_store_simulation;
    store_sim::Reset();
    store_sim::SetDeterministic(true);
    std::vector<std::string> errors;
    store_sim::LoadSeed(std::string_view(reinterpret_cast<const char*>(data), size), &errors);
    store_sim::Reset();
    return 0;
}
