#pragma once
// One contact as the store keeps it, and the store's contacts in object-id order.

#include "Restriction.h"

#include <boost/container/flat_map.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace platform::contact_store {

using pim::CEOID;
using Bytes = std::vector<std::uint8_t>;

struct ContactRecord {
    PropertyMap values;
    std::map<CEPROPID, Bytes> streams;
};

// In object-id order, the store's own order; contiguous, because views evaluate their restrictions over all of
// it, and new ids only ever come last.
using Contacts = boost::container::flat_map<CEOID, ContactRecord>;

}  // namespace platform::contact_store
