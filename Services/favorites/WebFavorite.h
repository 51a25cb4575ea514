#pragma once
// One web favourite of the browser's hotlist, and the collection a hotlist is read into (a record never moves
// when the collection grows, so a handle to one stays valid).

#include "Bstrlib/BString.h"
#include "Parvel/SimpleCollection.h"
#include "platform/WallClock.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace Parvel::Services::WebFavorites {

struct WebFavorite {
    std::int32_t Id = 0;
    Bstrlib::BString Name;
    // Zero in every favourite read from a hotlist: the hotlist's creation stamp is checked, not kept.
    platform::FILETIME Created{};
    Bstrlib::BString Url;
};

using WebFavoriteCollection = SimpleCollection<WebFavorite>;
using WebFavoriteCollectionPtr = boost::intrusive_ptr<WebFavoriteCollection>;

}  // namespace Parvel::Services::WebFavorites
