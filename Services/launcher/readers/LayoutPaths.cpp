/*
 * Keeps resolved layout names from one request to the next, using a request number as the mark of
 * use: Get stamps each entry it hands out, and the following BeginRequest drops those without the
 * latest stamp.
 */
#include "readers/LayoutPaths.h"

#include "ondrel/LibraryManager.h"
#include "readers/ParvelReader.h"

#include <iterator>

namespace Orvo::Services::Launcher {

void LayoutPaths::BeginRequest() {
    const Bstrlib::BString moduleAddress = tarnwell::URL::GetCurrentModuleUrl().ToString();
    if (moduleAddress != moduleAddress_) {
        entries_.clear();
        moduleAddress_ = moduleAddress;
    }
    // The sweep has to come before the increment. While request_ is still 5, the number of the
    // request just ended, an entry last stamped 4 is erased and one stamped 5 stays.
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        entry = entry->second.request == request_ ? std::next(entry) : entries_.erase(entry);
    }
    ++request_;
}

LayoutPaths::Resolved& LayoutPaths::Get(const Bstrlib::BString& name) {
    auto entry = entries_.find(name);
    if (entry == entries_.end()) {
        tarnwell::URL address = ResolveLayoutPath(name);
        const Bstrlib::BString path = address.ToString();
        Bstrlib::BString libraryName = ondrel::LibraryManager::ConvertPathToLibraryName(tarnwell::URL(path));
        Resolved resolved{std::move(address), path, std::move(libraryName), {}, {}};
        entry = entries_.emplace(name, Entry{std::move(resolved), 0}).first;
    }
    entry->second.request = request_;
    return entry->second.resolved;
}

}  // namespace Orvo::Services::Launcher
