/*
 * Turns the layout's navigation tree into page records. ReadNavigation steps down to the page
 * group and walks its pages, taking the page name itself and leaving the title and preview to
 * ReadPreviewComponent. The first page without a preview ends the walk with false; records
 * appended before it stay in the vector, so callers must go by the result and not by the vector's
 * size.
 */
#include "readers/ParvelXMLParser.h"

#include "platform/DebugOutput.h"

namespace Orvo::Services::Launcher {
namespace {

// The layout's element and attribute names, made once: building the counted text for every look-up cost as
// much as the look-up itself.
struct LayoutNames {
    Bstrlib::BString navigation{u"Navigation"};
    Bstrlib::BString pageGroup{u"PageGroup"};
    Bstrlib::BString page{u"Page"};
    Bstrlib::BString name{u"Name"};
    Bstrlib::BString title{u"Title"};
    Bstrlib::BString componentReference{u"ComponentReference"};
    Bstrlib::BString ondrelPath{u"OndrelPath"};
    Bstrlib::BString component{u"Component"};
};

// Built on the first call rather than at program start, and shared by both parser methods.
const LayoutNames& Names() {
    static const LayoutNames names;
    return names;
}

// The look-up's result is not examined; the text starts out empty and is returned as the look-up
// leaves it.
Bstrlib::BString Attribute(const tarnwell::XmlNode& node, const Bstrlib::BString& name) {
    Bstrlib::BString text;
    node.GetAttributeText(name, text);
    return text;
}

}  // namespace

bool ParvelXMLParser::ReadNavigation(const tarnwell::XmlNode& root, std::vector<PageRecord>& pages) {
    const LayoutNames& names = Names();
    const tarnwell::XmlNode navigation = root.GetChild(names.navigation);
    if (!navigation.IsValid()) return false;
    const tarnwell::XmlNode group = navigation.GetChild(names.pageGroup);
    if (!group.IsValid()) return false;
    // A group without pages skips the loop and still counts as read, with nothing added.
    for (tarnwell::XmlNode page = group.GetChild(names.page); page.IsValid();
         page = page.GetNextSibling(names.page)) {
        PageRecord record;
        record.pageName = Attribute(page, names.name);
        if (!ReadPreviewComponent(page, record)) return false;
        pages.push_back(std::move(record));
    }
    return true;
}

bool ParvelXMLParser::ReadPreviewComponent(const tarnwell::XmlNode& page, PageRecord& record) {
    const LayoutNames& names = Names();
    record.title = Attribute(page, names.title);
    for (tarnwell::XmlNode reference = page.GetChild(names.componentReference); reference.IsValid();
         reference = reference.GetNextSibling(names.componentReference)) {
        // References under other names are passed over and the first match wins, so a second
        // "icon_selected" on the same page has no effect.
        if (Attribute(reference, names.name) != u"icon_selected") continue;
        record.previewPath = Attribute(reference, names.ondrelPath);
        record.componentName = Attribute(reference, names.component);
        return true;
    }
    platform::OutputDebugString(u"ParvelXMLParser::ReadPreviewComponent failed");
    return false;
}

}  // namespace Orvo::Services::Launcher
