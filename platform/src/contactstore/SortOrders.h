#pragma once
// The whole store in the order of one property, for each order a view has asked for: made once by a sort and
// then kept in step with every single change by moving the one contact it concerns, so that a sorted view of
// the whole store costs nothing to show however large the store is.
//
// The order is total: contacts without the property come first when ascending and last when descending, texts
// compare without case, and contacts with equal values keep object-id order (as a stable sort of the store's own
// order would leave them).

#include "ContactRecord.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::contact_store {

// What a contact is ordered by: whether it has the property, and its value (a lower-case text, or a number or
// time by the property's type).
struct SortKey {
    bool has = false;
    std::u16string text;
    std::uint64_t number = 0;

    static SortKey Of(const ContactRecord* record, CEPROPID property);
    bool operator==(const SortKey& other) const;
};

// Contacts of the store in one property's order.
class SortOrder {
public:
    SortOrder(CEPROPID property, bool descending) : property_(property), descending_(descending) {}

    // Sorts the store's contacts afresh, only those `included` accepts when it is given.
    void Build(const Contacts& contacts, const std::function<bool(const ContactRecord&)>& included = nullptr);
    // Moves one contact to where its new record puts it: `before` null for a new contact, `after` null for a
    // deleted one.
    void Move(CEOID oid, const ContactRecord* before, const ContactRecord* after);

    std::size_t Size() const { return members_.size(); }
    CEOID At(std::size_t position) const { return members_[position].oid; }

private:
    struct Member {
        SortKey key;
        CEOID oid = 0;
    };

    bool Before(const Member& a, const Member& b) const;

    CEPROPID property_;
    bool descending_;
    std::vector<Member> members_;
};

// Every order asked for since the store last changed in a way they did not follow.
class SortOrders {
public:
    // Under the store's lock: the order of the whole store by that property, made when it is missing or when
    // the store changed behind the orders' back since (`generation` is the store's).
    const SortOrder& Of(const Contacts& contacts, std::uint64_t generation, CEPROPID property, bool descending);
    // Under the store's lock, as the store changes one contact from `before` to `after` (null: none) and its
    // generation from `from` to `to`: every order follows when it was up to date with `from`.
    void Follow(CEOID oid, const ContactRecord* before, const ContactRecord* after, std::uint64_t from,
                std::uint64_t to);

private:
    std::uint64_t generation_ = 0;
    std::map<std::pair<CEPROPID, bool>, SortOrder> orders_;
};

}  // namespace platform::contact_store
