// Fuzzes the page layout reader's first pass: any layout file must give page records or a refusal, without a
// fault.

#include "FuzzDevice.h"

#include "readers/ParvelXMLParser.h"
#include "tarnwell/URL.h"
#include "tarnwell/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDevice device;
    device.Write("Parvel.xml", data, size);
    const tarnwell::XmlNode root = tarnwell::XmlDocument::Load(tarnwell::URL(u"\\Parvel.xml"));
    if (root.IsValid()) {
        std::vector<Orvo::Services::Launcher::PageRecord> pages;
        Orvo::Services::Launcher::ParvelXMLParser::ReadNavigation(root, pages);
    }
    return 0;
}
