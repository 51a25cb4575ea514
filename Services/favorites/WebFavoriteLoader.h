#pragma once
// The source of a page's web favourites: reads them on request and tells whether they changed since.

#include "WebFavorite.h"

#include <cstdint>
#include <limits>

namespace Parvel::Services::WebFavorites {

class WebFavoriteLoader {
public:
    // A maximum count that reads every favourite.
    static constexpr std::uint32_t kNoLimit = std::numeric_limits<std::uint32_t>::max();

    virtual ~WebFavoriteLoader() = default;

    // A new collection of the favourites in source order, at most `maximumCount` of them; with
    // `skipFolderContents` the favourites inside folders are left out. Null when the source cannot be read.
    virtual WebFavoriteCollectionPtr Load(bool skipFolderContents, std::uint32_t maximumCount) = 0;
    // Whether the source changed after the last Load read it.
    virtual bool IsDataStaleSinceLoad() = 0;
};

}  // namespace Parvel::Services::WebFavorites
