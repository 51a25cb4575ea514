#include "readers/ParvelReader.h"

#include "ondrel/Debug.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "readers/ParvelXMLParser.h"
#include "readers/PreviewMovies.h"
#include "tarnwell/XmlDocument.h"

#include <map>
#include <memory>
#include <vector>

namespace Orvo::Services::Launcher {
namespace {

// The layout's pages, or false when the file does not open or its navigation cannot be read.
bool CheckFileExist(const Bstrlib::BString& fileName, std::vector<PageRecord>& pages) {
    tarnwell::URL url = ResolveLayoutPath(fileName);
    const Bstrlib::BString path = url.ToString();
    if (!platform::File::Open(Bstrlib::View(path), platform::FileAccess::Read,
                              platform::FileDisposition::OpenExisting)) {
        Bstrlib::BString line;
        line.format(u"CheckFileExist(ParvelDeserializer): can not find %s", path);
        platform::OutputDebugString(Bstrlib::View(line));
        return false;
    }
    const tarnwell::XmlNode root = tarnwell::XmlDocument::Load(url);
    return root.IsValid() && ParvelXMLParser::ReadNavigation(root, pages);
}

}  // namespace

tarnwell::URL ResolveLayoutPath(const Bstrlib::BString& name) {
    return tarnwell::URL::MakeAbsolute(tarnwell::URL::GetCurrentModuleUrl(), tarnwell::URL(name));
}

bool ParvelReader::operator()(const Bstrlib::BString& fileName, ItemList<ParvelItem>& items) const {
    items.clear();
    std::vector<PageRecord> pages;
    std::map<Bstrlib::BString, std::shared_ptr<PreviewInfo>> previews;
    bool read = CheckFileExist(fileName, pages);
    for (const PageRecord& page : pages) {
        if (!read) break;
        if (previews.count(page.previewPath) != 0) continue;
        auto info = std::make_shared<PreviewInfo>();
        previews.emplace(page.previewPath, info);
        read = LoadPreviewMovie(*info, ResolveLayoutPath(page.previewPath).ToString(), host_, lcid_);
    }
    if (!read) {
        ondrel::Debug::AssertFailure(u"false", u"launcher\\ParvelBuilder", 33);
        platform::OutputDebugString(u"ParvelReader:operator(): xmlDoc.Parse failed");
        return false;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageRecord& page = pages[i];
        const PreviewInfo& info = *previews.at(page.previewPath);
        items.push_back(std::make_shared<ParvelItem>(LocalizeTitle(info, page.title), static_cast<std::int32_t>(i),
                                                     page.pageName, page.componentName, info.libraryName));
    }
    return true;
}

}  // namespace Orvo::Services::Launcher
