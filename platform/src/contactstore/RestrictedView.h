#pragma once
// A restricted view's own list of the contacts that meet all its restrictions, in object-id order or in one
// property's order: made by evaluating the restrictions over every contact once, then kept in step with every
// single change by evaluating them for the one contact the change concerns, so that counting or reading a live
// restricted view after a change costs the same at any store size. A batch or a reload of the store, which the
// views do not follow, has each view made again once, when it is next read.

#include "ContactRecord.h"
#include "SortOrders.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::contact_store {

class RestrictedView {
public:
    RestrictedView(std::vector<std::shared_ptr<const Restriction>> restrictions, CEPROPID sortId, bool descending)
        : restrictions_(std::move(restrictions)), sortId_(sortId), descending_(descending) {}

    const std::vector<std::shared_ptr<const Restriction>>& Restrictions() const { return restrictions_; }
    CEPROPID SortId() const { return sortId_; }
    bool Descending() const { return descending_; }

    // Under the store's lock: orders the view by the property from now on (0: object-id order).
    void Sort(CEPROPID sortId, bool descending);
    // Under the store's lock: brings the list up to date with the store (`generation` is the store's).
    void Refresh(const Contacts& contacts, std::uint64_t generation);
    // After Refresh: the number of contacts, and the object id at a position from 0, below Size.
    std::size_t Size() const { return sorted_ ? sorted_->Size() : listed_.size(); }
    CEOID At(std::size_t position) const { return sorted_ ? sorted_->At(position) : listed_[position]; }

    // Under the store's lock, as the store changes one contact from `before` to `after` (null: none) and its
    // generation from `from` to `to`: the list follows when it was up to date with `from`.
    void Follow(CEOID oid, const ContactRecord* before, const ContactRecord* after, std::uint64_t from,
                std::uint64_t to);

private:
    bool Included(const ContactRecord& record) const;

    std::vector<std::shared_ptr<const Restriction>> restrictions_;
    CEPROPID sortId_;
    bool descending_;
    std::optional<std::uint64_t> generation_;
    std::vector<CEOID> listed_;              // in object-id order, unsorted
    std::optional<SortOrder> sorted_;        // when sorted
};

// The store's live restricted views, each held by its items object and only watched here: a view whose items
// object went is dropped.
class RestrictedViews {
public:
    // Under the store's lock.
    void Add(const std::shared_ptr<RestrictedView>& view);
    // Under the store's lock: every live view follows the change (see RestrictedView::Follow).
    void Follow(CEOID oid, const ContactRecord* before, const ContactRecord* after, std::uint64_t from,
                std::uint64_t to);

private:
    std::vector<std::weak_ptr<RestrictedView>> views_;
};

}  // namespace platform::contact_store
