/*
 * Keeps filtered lists of contacts in step with the store by generation number. Refresh rebuilds a
 * list whose generation differs from the store's; Follow applies one change and advances the
 * generation, so the next Refresh has nothing to do. A view's contacts sit in listed_ or, when it
 * has a sort property, in sorted_. The registry passes each change on to the views still alive.
 */
#include "RestrictedView.h"

#include <algorithm>

namespace platform::contact_store {

// A view without restrictions includes every contact, as all_of over nothing is true.
bool RestrictedView::Included(const ContactRecord& record) const {
    return std::all_of(restrictions_.begin(), restrictions_.end(),
                       [&record](const auto& restriction) { return restriction->Matches(record.values); });
}

void RestrictedView::Sort(CEPROPID sortId, bool descending) {
    sortId_ = sortId;
    descending_ = descending;
    // Without a generation, Follow skips this view and the next Refresh rebuilds it in the new
    // order.
    generation_.reset();
}

void RestrictedView::Refresh(const Contacts& contacts, std::uint64_t generation) {
    if (generation_ == generation) return;
    generation_ = generation;
    listed_.clear();
    sorted_.reset();
    if (sortId_ != 0) {
        sorted_.emplace(sortId_, descending_);
        sorted_->Build(contacts, [this](const ContactRecord& record) { return Included(record); });
        return;
    }
    for (const auto& [oid, record] : contacts) {
        if (Included(record)) listed_.push_back(oid);
    }
}

void RestrictedView::Follow(CEOID oid, const ContactRecord* before, const ContactRecord* after, std::uint64_t from,
                            std::uint64_t to) {
    if (generation_ != from) return;
    generation_ = to;
    // Null here means outside the view, so an edit that makes a contact meet the restrictions is
    // handled as an insertion, and the reverse as a removal.
    const ContactRecord* was = before != nullptr && Included(*before) ? before : nullptr;
    const ContactRecord* now = after != nullptr && Included(*after) ? after : nullptr;
    if (sorted_) {
        sorted_->Move(oid, was, now);
        return;
    }
    const auto at = std::lower_bound(listed_.begin(), listed_.end(), oid);
    const bool listed = at != listed_.end() && *at == oid;
    if (now != nullptr && !listed) {
        listed_.insert(at, oid);
    } else if (now == nullptr && listed) {
        listed_.erase(at);
    }
}

void RestrictedViews::Add(const std::shared_ptr<RestrictedView>& view) {
    views_.erase(std::remove_if(views_.begin(), views_.end(), [](const auto& held) { return held.expired(); }),
                 views_.end());
    views_.push_back(view);
}

void RestrictedViews::Follow(CEOID oid, const ContactRecord* before, const ContactRecord* after, std::uint64_t from,
                             std::uint64_t to) {
    // Live entries move down over expired ones in the same pass; the leftover tail is cut off
    // afterwards.
    auto kept = views_.begin();
    for (const std::weak_ptr<RestrictedView>& held : views_) {
        // The view may go with its items object on another thread while it is followed here: held for the step.
        const std::shared_ptr<RestrictedView> view = held.lock();
        if (view == nullptr) continue;
        view->Follow(oid, before, after, from, to);
        *kept++ = held;
    }
    views_.erase(kept, views_.end());
}

}  // namespace platform::contact_store
