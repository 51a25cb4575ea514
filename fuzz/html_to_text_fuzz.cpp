// Fuzzes an HTML body's conversion to text, its charset sniffing and decoding included.

#include "body/HtmlBody.h"
#include "platform/DebugOutput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::SetDebugOutputSink([](std::u16string_view) {});
        return true;
    }();
    (void)quiet;
    Parvel::Services::Messaging::HtmlBodyToText({reinterpret_cast<const char*>(data), size});
    return 0;
}
