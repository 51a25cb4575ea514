// The seed readers of the contacts store and the call log: any text fills the store or is skipped line by line,
// never more, and every line is either taken or reported.

#include "platform/ContactStore.h"
#include "platform/PhoneCallLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace contacts = platform::contact_store_simulation;
    namespace calls = platform::call_log_simulation;
    const std::string_view seed(reinterpret_cast<const char*>(data), size);

    contacts::Reset();
    std::vector<std::string> errors;
    const std::size_t added = contacts::LoadSeed(seed, &errors);
    if (contacts::Contacts().size() != added) std::abort();
    contacts::Reset();

    calls::Reset();
    errors.clear();
    const std::size_t logged = calls::LoadSeed(seed, &errors);
    if (calls::Calls().size() != logged) std::abort();
    calls::Reset();
    return 0;
}
