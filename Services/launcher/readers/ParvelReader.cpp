#include "readers/ParvelReader.h"

#include "ondrel/Debug.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "readers/ParvelXMLParser.h"
#include "readers/PreviewMovies.h"
#include "tarnwell/XmlDocument.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Orvo::Services::Launcher {
namespace {

// The layout's pages, or false when the file does not open or its navigation cannot be read. Whether the
// file opens at all is asked only when it did not load, for the line that says so.
bool CheckFileExist(const LayoutPaths::Resolved& file, std::vector<PageRecord>& pages) {
    const tarnwell::XmlNode root = tarnwell::XmlDocument::Load(file.address);
    if (!root.IsValid()) {
        if (!platform::File::Open(Bstrlib::View(file.path), platform::FileAccess::Read,
                                  platform::FileDisposition::OpenExisting)) {
            Bstrlib::BString line;
            line.format(u"CheckFileExist(ParvelDeserializer): can not find %s", file.path);
            platform::OutputDebugString(Bstrlib::View(line));
        }
        return false;
    }
    return ParvelXMLParser::ReadNavigation(root, pages);
}

}  // namespace

tarnwell::URL ResolveLayoutPath(const Bstrlib::BString& name) {
    return tarnwell::URL::MakeAbsolute(tarnwell::URL::GetCurrentModuleUrl(), tarnwell::URL(name));
}

bool ParvelReader::operator()(const Bstrlib::BString& fileName, ItemList<ParvelItem>& items) const {
    items.clear();
    paths_.BeginRequest();
    std::vector<PageRecord> pages;
    bool read = CheckFileExist(paths_.Get(fileName), pages);
    // One preview per package name in the layout; each page's in page order.
    std::unordered_map<const LayoutPaths::Resolved*, PreviewInfo> previews;
    std::vector<const PreviewInfo*> pagePreviews;
    for (const PageRecord& page : pages) {
        if (!read) break;
        LayoutPaths::Resolved& package = paths_.Get(page.previewPath);
        const auto [preview, added] = previews.try_emplace(&package);
        if (added) read = LoadPreviewMovie(preview->second, package, host_, lcid_);
        pagePreviews.push_back(&preview->second);
    }
    if (!read) {
        ondrel::Debug::AssertFailure(u"false", u"launcher\\ParvelBuilder", 33);
        platform::OutputDebugString(u"ParvelReader:operator(): xmlDoc.Parse failed");
        return false;
    }
    items.reserve(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageRecord& page = pages[i];
        const PreviewInfo& info = *pagePreviews[i];
        items.push_back(std::make_shared<ParvelItem>(LocalizeTitle(info, page.title), static_cast<std::int32_t>(i),
                                                     page.pageName, page.componentName, info.libraryName));
    }
    return true;
}

}  // namespace Orvo::Services::Launcher
