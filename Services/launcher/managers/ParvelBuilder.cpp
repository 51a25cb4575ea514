/*
 * Runs a new ParvelReader over the layout file for each request, with the host and locale last
 * set.
 */
#include "managers/ParvelBuilder.h"

#include "readers/ParvelReader.h"

namespace Orvo::Services::Launcher {

bool ParvelBuilder::operator()(ItemList<ParvelItem>& items) {
    if (!host_) {
        // The manager keeps its list between requests, so entries from an earlier host must go.
        items.clear();
        return false;
    }
    return ParvelReader(*host_, lcid_, paths_)(fileName_, items);
}

void ParvelBuilder::SetHost(ondrel::Movie* host, std::int32_t lcid) {
    host_ = host;
    lcid_ = lcid;
}

}  // namespace Orvo::Services::Launcher
