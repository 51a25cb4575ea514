#pragma once
// Reads the home screen's pages from its layout file into page items, with their previews registered in a
// host movie.

#include "Bstrlib/BString.h"
#include "items/ParvelItem.h"
#include "managers/ItemList.h"
#include "ondrel/Movie.h"
#include "readers/LayoutPaths.h"
#include "tarnwell/URL.h"

#include <cstdint>

namespace Orvo::Services::Launcher {

// Where the layout file and the preview packages are read from: the folder of the shell's own "parvel.xml".
tarnwell::URL ResolveLayoutPath(const Bstrlib::BString& name);

class ParvelReader {
public:
    // paths keeps the resolved names from one request to the next.
    ParvelReader(ondrel::Movie& host, std::int32_t lcid, LayoutPaths& paths)
        : host_(host), lcid_(lcid), paths_(paths) {}

    // Replaces the items with one page item per page; false (and no items) when the file, its navigation, a
    // page's preview or a preview package cannot be read.
    bool operator()(const Bstrlib::BString& fileName, ItemList<ParvelItem>& items) const;

private:
    ondrel::Movie& host_;
    std::int32_t lcid_;
    LayoutPaths& paths_;
};

}  // namespace Orvo::Services::Launcher
