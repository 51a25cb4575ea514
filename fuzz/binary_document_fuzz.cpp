// Fuzzes the binary document reader: any bytes must open (or fail) and walk without a fault.

#include "FuzzDevice.h"

#include "ondrel/Binary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDevice device;
    static const std::vector<std::uint32_t> hashes = FuzzDevice::SeedNameHashes();
    device.Write("input.ondrel", data, size);
    ondrel::BinaryDeserializerDocument document;
    if (document.Open(u"\\input.ondrel")) {
        testkit::WalkDocument(document, hashes, 2000);
    }
    return 0;
}
