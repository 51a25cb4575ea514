/*
 * Ranks contacts by one property and repairs the ranking after a single change with binary
 * searches instead of a new sort. SortKey::Of reduces a record to a comparable key, Before ranks
 * the keys, and Build and Move both depend on that ranking. SortOrders caches one SortOrder for
 * each property and direction under a generation number, which Follow carries forward and Of
 * checks before it reuses anything.
 */
#include "SortOrders.h"

#include <algorithm>

namespace platform::contact_store {

SortKey SortKey::Of(const ContactRecord* record, CEPROPID property) {
    SortKey key;
    if (record == nullptr) return key;
    const auto value = record->values.find(property);
    if (value == record->values.end() || (value->second.flags & pim::kPropertyNotFound) != 0) return key;
    key.has = true;
    switch (pim::TypeOf(property)) {
        case pim::kTypeText:
            // A null text counts as present and empty, so when ascending it comes after contacts
            // that lack the property and before any other text.
            key.text = LowerCase(value->second.text.value_or(u""));
            break;
        case pim::kTypeFileTime:
            key.number = value->second.fileTime;
            break;
        default:
            key.number = value->second.number;
            break;
    }
    return key;
}

bool SortKey::operator==(const SortKey& other) const {
    return has == other.has && number == other.number && text == other.text;
}

bool SortOrder::Before(const Member& a, const Member& b) const {
    const SortKey& x = a.key;
    const SortKey& y = b.key;
    int order = 0;  // of the keys, ascending
    if (x.has != y.has) {
        order = x.has ? 1 : -1;
    } else if (x.has) {
        order = x.text != y.text ? (x.text < y.text ? -1 : 1) : x.number != y.number ? (x.number < y.number ? -1 : 1) : 0;
    }
    // Only the key comparison is reversed, not the id tie-break. With "ann" for ids 1 and 3 and
    // "bob" for 2, ascending gives 1, 3, 2 and descending gives 2, 1, 3.
    if (order != 0) return descending_ ? order > 0 : order < 0;
    return a.oid < b.oid;
}

void SortOrder::Build(const Contacts& contacts, const std::function<bool(const ContactRecord&)>& included) {
    members_.clear();
    if (!included) members_.reserve(contacts.size());
    for (const auto& [oid, record] : contacts) {
        if (!included || included(record)) members_.push_back(Member{SortKey::Of(&record, property_), oid});
    }
    std::sort(members_.begin(), members_.end(), [this](const Member& a, const Member& b) { return Before(a, b); });
}

void SortOrder::Move(CEOID oid, const ContactRecord* before, const ContactRecord* after) {
    const auto less = [this](const Member& a, const Member& b) { return Before(a, b); };
    Member moved{SortKey::Of(after, property_), oid};
    if (before != nullptr) {
        // The old place is found by the old key, so `before` must be the very record the order was
        // last built or moved with; otherwise the search misses the entry.
        const Member old{SortKey::Of(before, property_), oid};
        if (after != nullptr && old.key == moved.key) return;
        const auto found = std::lower_bound(members_.begin(), members_.end(), old, less);
        if (found != members_.end() && found->oid == oid) members_.erase(found);
    }
    if (after != nullptr) {
        // Searched after the erase, so the position fits the shortened vector. std::move is only a
        // cast here, so the search still reads `moved` intact; its content leaves inside insert.
        members_.insert(std::lower_bound(members_.begin(), members_.end(), moved, less), std::move(moved));
    }
}

const SortOrder& SortOrders::Of(const Contacts& contacts, std::uint64_t generation, CEPROPID property,
                                bool descending) {
    if (generation_ != generation) {
        orders_.clear();
        generation_ = generation;
    }
    // Sorts only when the pair is new. The reference stays valid while later calls add other
    // orders, as map nodes do not move, but ends when a changed generation clears the map.
    const auto [found, added] = orders_.try_emplace({property, descending}, property, descending);
    if (added) found->second.Build(contacts);
    return found->second;
}

void SortOrders::Follow(CEOID oid, const ContactRecord* before, const ContactRecord* after, std::uint64_t from,
                        std::uint64_t to) {
    // Orders that missed an earlier change are left as they are: generation_ stays behind, so the
    // next Of discards them.
    if (generation_ != from) return;
    for (auto& [which, order] : orders_) order.Move(oid, before, after);
    generation_ = to;
}

}  // namespace platform::contact_store
