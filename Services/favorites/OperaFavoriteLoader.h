#pragma once
// The web favourites of the browser's hotlist file (HotlistParser.h). The browser writes the file; this
// loader only reads it, and tells by the file's last-write time whether the browser saved it since.

#include "WebFavoriteLoader.h"

#include "Bstrlib/BString.h"
#include "platform/WallClock.h"

namespace Parvel::Services::WebFavorites {

class OperaFavoriteLoader : public WebFavoriteLoader {
public:
    // The hotlist at a device path; nothing is read before Load.
    explicit OperaFavoriteLoader(const Bstrlib::BString& path) : path_(path) {}

    // Reads the whole file and parses it into a new collection, which the loader keeps until the next Load
    // (collections handed out earlier stay as they are). Null when the file cannot be opened or read whole,
    // or its header or options are not accepted; the favourites before a bad entry otherwise.
    WebFavoriteCollectionPtr Load(bool skipFolderContents, std::uint32_t maximumCount) override;
    // True when the file exists and was written after the last Load that opened it (any existing file before
    // the first Load); false when it cannot be opened.
    bool IsDataStaleSinceLoad() override;

private:
    WebFavoriteCollectionPtr result_;
    Bstrlib::BString path_;
    platform::FILETIME loadedFileTime_{};
};

}  // namespace Parvel::Services::WebFavorites
