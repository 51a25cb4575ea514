#include "readers/ParvelXMLParser.h"

#include "platform/DebugOutput.h"

namespace Orvo::Services::Launcher {
namespace {

Bstrlib::BString Attribute(const tarnwell::XmlNode& node, const char16_t* name) {
    Bstrlib::BString text;
    node.GetAttributeText(Bstrlib::BString(name), text);
    return text;
}

}  // namespace

bool ParvelXMLParser::ReadNavigation(const tarnwell::XmlNode& root, std::vector<PageRecord>& pages) {
    const tarnwell::XmlNode navigation = root.GetChild(Bstrlib::BString(u"Navigation"));
    if (!navigation.IsValid()) return false;
    const tarnwell::XmlNode group = navigation.GetChild(Bstrlib::BString(u"PageGroup"));
    if (!group.IsValid()) return false;
    const Bstrlib::BString pageName(u"Page");
    for (tarnwell::XmlNode page = group.GetChild(pageName); page.IsValid(); page = page.GetNextSibling(pageName)) {
        PageRecord record;
        record.pageName = Attribute(page, u"Name");
        if (!ReadPreviewComponent(page, record)) return false;
        pages.push_back(std::move(record));
    }
    return true;
}

bool ParvelXMLParser::ReadPreviewComponent(const tarnwell::XmlNode& page, PageRecord& record) {
    record.title = Attribute(page, u"Title");
    const Bstrlib::BString referenceName(u"ComponentReference");
    for (tarnwell::XmlNode reference = page.GetChild(referenceName); reference.IsValid();
         reference = reference.GetNextSibling(referenceName)) {
        if (Attribute(reference, u"Name") != u"icon_selected") continue;
        record.previewPath = Attribute(reference, u"OndrelPath");
        record.componentName = Attribute(reference, u"Component");
        return true;
    }
    platform::OutputDebugString(u"ParvelXMLParser::ReadPreviewComponent failed");
    return false;
}

}  // namespace Orvo::Services::Launcher
