// Fuzzes the XML document reader: any bytes must open (or fail with a trace) and walk without a fault.

#include "FuzzDevice.h"

#include "ondrel/XmlDeserializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDevice device;
    static const std::vector<std::uint32_t> hashes = FuzzDevice::SeedNameHashes();
    device.Write("input.odv", data, size);
    ondrel::XmlDeserializerDocument document;
    if (document.Open(u"\\input.odv")) {
        testkit::WalkDocument(document, hashes, 2000);
    }
    return 0;
}
