#pragma once
// Typed child lists of an asset. IAssetList is the interface the asset drives; AssetList<T> keeps its
// elements in a vector that the owning asset owns (behaviours, a node's children, ...).
//
// While a list updates its elements, adds and inserts are recorded and replayed after the loop, and
// removals are recorded (Remove answers false) and carried out after the replays, so scripts run inside
// an update may attach and detach siblings safely.

#include "Bstrlib/BString.h"
#include "ondrel/Asset.h"
#include "ondrel/Debug.h"
#include "ondrel/ObjectContext.h"

#include <algorithm>
#include <set>
#include <vector>

namespace ondrel {

class UpdateContext;

class ONDREL_API IAssetList {
public:
    IAssetList() = default;
    IAssetList(const IAssetList&) = delete;
    IAssetList& operator=(const IAssetList&) = delete;
    virtual ~IAssetList() = default;

    virtual bool Add(Asset* child) = 0;
    // False when `before`/`after` is not in the list.
    virtual bool InsertBefore(Asset* child, Asset* before) = 0;
    virtual bool InsertAfter(Asset* child, Asset* after) = 0;
    // False when the child is absent, and during an update (the removal then happens after it).
    virtual bool Remove(Asset* child) = 0;
    // Attaches/detaches the elements in order; false at the first element that refuses.
    virtual bool OnAttached(ObjectContext context) = 0;
    virtual bool OnDetached() = 0;
    virtual void Update(UpdateContext& uc) = 0;
    virtual bool FindFirst(const Bstrlib::BString& name, Asset*& found) = 0;

    // A test of the elements that tells that the list is empty, and so that its update has nothing to do,
    // without reaching the list object (the update pass asks every list of every asset each frame); a null
    // test when the list cannot offer one.
    struct EmptinessTest {
        bool (*isEmpty)(const void* elements) = nullptr;
        const void* elements = nullptr;
    };
    virtual EmptinessTest GetEmptinessTest() const { return {}; }
};

template <class T>
class AssetList final : public IAssetList {
public:
    // The vector stays the owner's; it must outlive the list.
    explicit AssetList(std::vector<T*>& elements) : elements_(elements) {}

    bool Add(Asset* child) override {
        if (updating_) {
            deferred_.push_back(Deferred{nullptr, child, false});
            return true;
        }
        elements_.push_back(static_cast<T*>(child));
        return true;
    }
    bool InsertBefore(Asset* child, Asset* before) override { return Insert(child, before, true); }
    bool InsertAfter(Asset* child, Asset* after) override { return Insert(child, after, false); }
    bool Remove(Asset* child) override {
        if (updating_) {
            removals_.insert(child);
            return false;
        }
        const auto it = std::find(elements_.begin(), elements_.end(), child);
        if (it == elements_.end()) {
            return false;
        }
        elements_.erase(it);
        return true;
    }
    bool OnAttached(ObjectContext context) override {
        CheckNotUpdating();
        for (T* element : elements_) {
            if (!element->OnAttached(context)) {
                return false;
            }
        }
        return true;
    }
    bool OnDetached() override {
        CheckNotUpdating();
        for (T* element : elements_) {
            if (!element->OnDetached()) {
                return false;
            }
        }
        return true;
    }
    void Update(UpdateContext& uc) override {
        CheckNotUpdating();
        // Most lists of most assets are empty: nothing to update, replay or remove. Changes are recorded only
        // while elements update and are carried out before this returns, so an empty list has none waiting,
        // and the records need not be looked at (every asset's lists are asked every frame).
        if (elements_.empty()) {
            return;
        }
        updating_ = true;
        // Only the elements present at the start: adds made meanwhile are deferred anyway.
        const std::size_t count = elements_.size();
        for (std::size_t i = 0; i < count && i < elements_.size(); ++i) {
            if (i + 1 < elements_.size()) {
                elements_[i + 1]->PrefetchHot();
            }
            elements_[i]->Update(uc);
        }
        updating_ = false;
        std::vector<Deferred> deferred;
        deferred.swap(deferred_);
        for (const Deferred& operation : deferred) {
            if (operation.other == nullptr) {
                Add(operation.child);
            } else {
                Insert(operation.child, operation.other, operation.before);
            }
        }
        std::set<Asset*> removals;
        removals.swap(removals_);
        // A detach asked for during the pass ends here, so the child leaves its namespace and focus now.
        for (Asset* child : removals) {
            if (Remove(child)) {
                child->OnDetached();
            }
        }
    }
    EmptinessTest GetEmptinessTest() const override {
        return {[](const void* elements) { return static_cast<const std::vector<T*>*>(elements)->empty(); },
                &elements_};
    }
    bool FindFirst(const Bstrlib::BString& name, Asset*& found) override {
        for (T* element : elements_) {
            if (element->FindFirst(name, found)) {
                return true;
            }
        }
        return false;
    }

private:
    struct Deferred {
        Asset* other;
        Asset* child;
        bool before;
    };
    static constexpr int kUpdatingLine = 63;

    // A list re-entered while it updates: reported, and the caller goes on.
    void CheckNotUpdating() const {
        if (updating_) {
            Debug::AssertFailure(u"m_Updating == false", u"AssetLists", kUpdatingLine);
        }
    }

    bool Insert(Asset* child, Asset* other, bool before) {
        if (updating_) {
            deferred_.push_back(Deferred{other, child, before});
            return true;
        }
        const auto it = std::find(elements_.begin(), elements_.end(), other);
        if (it == elements_.end()) {
            return false;
        }
        elements_.insert(before ? it : it + 1, static_cast<T*>(child));
        return true;
    }

    std::vector<T*>& elements_;
    bool updating_ = false;
    std::vector<Deferred> deferred_;
    std::set<Asset*> removals_;
};

}  // namespace ondrel
