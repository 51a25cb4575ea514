#pragma once
// The first pass over the layout file: one record per page of the first page group, with the page's preview
// (its component reference named "icon_selected").

#include "Bstrlib/BString.h"
#include "tarnwell/XmlDocument.h"

#include <vector>

namespace Orvo::Services::Launcher {

struct PageRecord {
    Bstrlib::BString title;
    Bstrlib::BString previewPath;  // the package of the page's preview
    Bstrlib::BString componentName;
    Bstrlib::BString pageName;
};

class ParvelXMLParser {
public:
    // The pages of root's first Navigation's first PageGroup, in order. False without either, or when a page
    // has no preview.
    static bool ReadNavigation(const tarnwell::XmlNode& root, std::vector<PageRecord>& pages);
    // Title, preview package and component of the page; false (with a debug line) without a preview.
    static bool ReadPreviewComponent(const tarnwell::XmlNode& page, PageRecord& record);
};

}  // namespace Orvo::Services::Launcher
