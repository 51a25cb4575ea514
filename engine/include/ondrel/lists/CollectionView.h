#pragma once
// CollectionView<T>: a generator's view on its data collection. It relays the collection's changes in view
// positions: the collection's own positions (plain), the order of a sort predicate (sorted), or groups of a
// group predicate one after the other (grouped; an item joins the first group whose first member compares
// zero with it, a new group at the end otherwise). Every collection item is in the view in every mode.
//
// Sorted and grouped views relay additions and removals one item at a time; what they cannot follow item by
// item (replacements, moves, a reset) makes them rebuild, which observers see as CollectionReset followed by
// ItemsAdded. UI thread only.

#include "ondrel/Export.h"
#include "ondrel/lists/CollectionGroup.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/lists/ListAssert.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ondrel {

template <class T>
class ONDREL_API CollectionView : public ICollectionNotify {
public:
    using Predicate = typename CollectionGroup<T>::Predicate;

    CollectionView() = default;
    ~CollectionView() override { Unsubscribe(); }

    // Nothing when it is the current source; otherwise follows the new one (null: none) and rebuilds.
    void SetSource(ICollection<T>* source) {
        if (source == source_.get()) {
            return;
        }
        Unsubscribe();
        source_ = source;
        Subscribe();
        Rebuild();
    }
    ICollection<T>* GetSource() const { return source_.get(); }

    // A predicate change rebuilds the view. The group predicate, when set, takes precedence over the sort one.
    void SetSortPredicate(Predicate predicate) {
        sortPredicate_ = std::move(predicate);
        Rebuild();
    }
    void SetGroupPredicate(Predicate predicate) {
        groupPredicate_ = std::move(predicate);
        Rebuild();
    }

    // The items the view holds: in a sorted or grouped view the members relayed so far, so that observers
    // of a relay that is still going see a count that agrees with the events they had.
    std::uint32_t GetCount() override {
        if (IsPlain()) {
            return source_ != nullptr ? source_->GetCount() : 0;
        }
        return memberCount_;
    }

    // The data at a view position; null (reported for a position past the last group) out of range.
    T* GetItem(std::uint32_t position) {
        const std::optional<std::uint32_t> index = SourceIndex(position);
        return index ? source_->GetItem(*index) : nullptr;
    }

    // The source's handle of the data at a view position (ICollection::GetItemHandle): it stays valid whatever
    // the source does meanwhile. Null out of range.
    std::shared_ptr<T> GetItemHandle(std::uint32_t position) {
        const std::optional<std::uint32_t> index = SourceIndex(position);
        return index ? source_->GetItemHandle(*index) : nullptr;
    }

    // Empties the view and relays the whole source again: CollectionReset, then the additions. Changes of
    // the source while the reset is firing are not relayed on their own: the additions that follow read the
    // source as it is then.
    void Rebuild() {
        ++generation_;
        groups_.clear();
        memberCount_ = 0;
        if (IsSorted()) {
            groups_.push_back(std::make_unique<CollectionGroup<T>>(source_, sortPredicate_));
        }
        const std::uint32_t generation = generation_;
        resetting_ = true;
        CollectionReset.Invoke();
        resetting_ = false;
        // A handler's own rebuild has relayed everything already.
        if (generation != generation_) {
            return;
        }
        if (source_ != nullptr && source_->GetCount() != 0) {
            OnSourceItemsAdded(0, source_->GetCount());
        }
    }

private:
    bool IsPlain() const { return !sortPredicate_ && !groupPredicate_; }

    // The source position shown at a view position; none without a source, and none (reported) past the last
    // group.
    std::optional<std::uint32_t> SourceIndex(std::uint32_t position) const {
        if (source_ == nullptr) {
            return std::nullopt;
        }
        if (IsPlain()) {
            return position;
        }
        for (const auto& group : groups_) {
            if (position < group->size()) {
                return group->at(position);
            }
            position -= group->size();
        }
        lists::Check(false, u"false", u"ListGenerator", 1189);
        return std::nullopt;
    }
    bool IsSorted() const { return sortPredicate_ && !groupPredicate_; }

    void Subscribe() {
        if (source_ != nullptr) {
            source_->ItemsAdded.Connect(this, &CollectionView::OnSourceItemsAdded);
            source_->ItemsRemoved.Connect(this, &CollectionView::OnSourceItemsRemoved);
            source_->ItemsReplaced.Connect(this, &CollectionView::OnSourceItemsReplaced);
            source_->ItemsMoved.Connect(this, &CollectionView::OnSourceItemsMoved);
            source_->CollectionReset.Connect(this, &CollectionView::Rebuild);
        }
    }

    void Unsubscribe() {
        if (source_ != nullptr) {
            source_->ItemsAdded.Disconnect(this, &CollectionView::OnSourceItemsAdded);
            source_->ItemsRemoved.Disconnect(this, &CollectionView::OnSourceItemsRemoved);
            source_->ItemsReplaced.Disconnect(this, &CollectionView::OnSourceItemsReplaced);
            source_->ItemsMoved.Disconnect(this, &CollectionView::OnSourceItemsMoved);
            source_->CollectionReset.Disconnect(this, &CollectionView::Rebuild);
        }
    }

    void OnSourceItemsAdded(std::uint32_t index, std::uint32_t count) {
        if (resetting_) {
            return;
        }
        if (IsPlain()) {
            ItemsAdded.Invoke(index, count);
            return;
        }
        // The members behind the new items move up all at once, so that every member names its own item while
        // the new ones are placed one by one by comparing data.
        for (const auto& group : groups_) {
            group->ShiftUpFrom(index, count);
        }
        const std::uint32_t generation = generation_;
        for (std::uint32_t p = index; p < index + count && generation == generation_; ++p) {
            const std::uint32_t position = IsSorted() ? groups_.front()->InsertSorted(p) : JoinGroup(p);
            ++memberCount_;
            ItemsAdded.Invoke(position, 1);
        }
    }

    // Puts the source position into its group and gives its view position.
    std::uint32_t JoinGroup(std::uint32_t sourcePosition) {
        const T* data = source_->GetItem(sourcePosition);
        std::uint32_t before = 0;
        for (const auto& group : groups_) {
            const T* first = source_->GetItem(group->front());
            if (data != nullptr && first != nullptr && groupPredicate_(*first, *data) == 0) {
                return before + group->Append(sourcePosition);
            }
            before += group->size();
        }
        groups_.push_back(std::make_unique<CollectionGroup<T>>(source_, groupPredicate_));
        return before + groups_.back()->Append(sourcePosition);
    }

    void OnSourceItemsRemoved(std::uint32_t index, std::uint32_t count) {
        if (resetting_) {
            return;
        }
        if (IsPlain()) {
            ItemsRemoved.Invoke(index, count);
            return;
        }
        const std::uint32_t generation = generation_;
        for (std::uint32_t n = 0; n < count && generation == generation_; ++n) {
            std::uint32_t before = 0;
            std::uint32_t position = 0;
            bool found = false;
            for (std::size_t g = 0; g < groups_.size(); ++g) {
                CollectionGroup<T>& group = *groups_[g];
                if (group.Find(index, position)) {
                    found = true;
                    group.Remove(index);
                    if (group.empty() && !IsSorted()) {
                        groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(g));
                    }
                    break;
                }
                before += group.size();
            }
            for (const auto& group : groups_) {
                group->ShiftDownAbove(index);
            }
            if (found) {
                --memberCount_;
                ItemsRemoved.Invoke(before + position, 1);
            }
        }
    }

    void OnSourceItemsReplaced(std::uint32_t index, std::uint32_t count) {
        if (resetting_) {
            return;
        }
        if (IsPlain()) {
            ItemsReplaced.Invoke(index, count);
        } else {
            // New content may belong elsewhere in the order or in another group.
            Rebuild();
        }
    }

    void OnSourceItemsMoved(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
        if (resetting_) {
            return;
        }
        if (IsPlain()) {
            ItemsMoved.Invoke(from, to, count);
        } else {
            Rebuild();
        }
    }

    CollectionPtr<T> source_;
    Predicate sortPredicate_;
    Predicate groupPredicate_;
    // Sorted: the one derived group. Grouped: the groups in group order.
    std::vector<std::unique_ptr<CollectionGroup<T>>> groups_;
    std::uint32_t memberCount_ = 0;
    // Counts rebuilds, so that a relay that a handler's rebuild overtook stops.
    std::uint32_t generation_ = 0;
    bool resetting_ = false;
};

}  // namespace ondrel
