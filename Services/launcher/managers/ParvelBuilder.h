#pragma once
// Builds the page list from the layout file "Parvel.xml", registering the previews with the host movie: the
// movie of the page that shows the items (set before each request). Without a host movie the list is empty.

#include "items/ParvelItem.h"
#include "managers/ItemList.h"
#include "ondrel/Movie.h"
#include "readers/LayoutPaths.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace Orvo::Services::Launcher {

class ParvelBuilder {
public:
    bool operator()(ItemList<ParvelItem>& items);

    // The movie whose library manager receives the preview libraries, and the user's locale identifier.
    void SetHost(ondrel::Movie* host, std::int32_t lcid);

private:
    Bstrlib::BString fileName_{u"Parvel.xml"};
    boost::intrusive_ptr<ondrel::Movie> host_;
    std::int32_t lcid_ = 1033;
    LayoutPaths paths_;
};

}  // namespace Orvo::Services::Launcher
