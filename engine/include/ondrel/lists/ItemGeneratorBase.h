#pragma once
// ItemGeneratorBase<T>: the random-access item generator. The layout asks for items by list index; the
// generator makes them (CreateItem, from the pool when recycling), records them, has the list view host them
// and tells scripts through ItemCreated. Items the layout virtualises stay hosted and pending until a deferred
// clean-up destroys them (CleanupSchedule); realizing a pending index again revives its item at no cost.
//
// A list may have a head item before the first collection item (list index 0) and a tail item after the
// last one; list index i then shows view position i - 1. The generator keeps the list's selection, and
// re-fires its collection view's changes in list indices after shifting or destroying its records.
//
// Re-entrancy: records are taken out before any event fires for them. While the generator handles a change
// (a collection change, a reset, a clean-up slice), the structural changes a handler asks for (another
// collection change, a reset) wait for the movie's dispatcher and then run in order. An item whose own event
// is firing when it must be deleted is deleted from the dispatcher afterwards.
//
// Header-only, so that services instantiate it for their own record types; the engine instantiates int,
// BString and LuaObjectRef. UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/Node.h"
#include "ondrel/lists/CleanupSchedule.h"
#include "ondrel/lists/CollectionView.h"
#include "ondrel/lists/GeneratorReentrancy.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/IItemHost.h"
#include "ondrel/lists/ItemPool.h"
#include "ondrel/lists/ItemRecords.h"
#include "ondrel/lists/ListAssert.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/ThreadDispatcher.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ondrel {

class Library;
class Platform;

template <class T>
class ONDREL_API ItemGeneratorBase : public IItemGenerator {
public:
    using Predicate = typename CollectionView<T>::Predicate;
    // (data, item): the data is the collection's own cell of the record (ICollection::GetItemHandle), so a
    // handler acts on the record itself, and a script handle of it shares the record.
    using CreatedEvent = tarnwell::event<const std::shared_ptr<T>&, IListItem*>;

    // Follows the collection (null: an empty list) through the view, which relays it at once.
    explicit ItemGeneratorBase(ICollection<T>* collection) {
        view_.ItemsAdded.Connect(this, &ItemGeneratorBase::OnViewItemsAdded);
        view_.ItemsRemoved.Connect(this, &ItemGeneratorBase::OnViewItemsRemoved);
        view_.ItemsReplaced.Connect(this, &ItemGeneratorBase::OnViewItemsReplaced);
        view_.ItemsMoved.Connect(this, &ItemGeneratorBase::OnViewItemsMoved);
        view_.CollectionReset.Connect(this, &ItemGeneratorBase::OnViewCollectionReset);
        view_.SetSource(collection);
    }

    // The owner resets and finalises first; items still left are reported and deleted with the generator.
    ~ItemGeneratorBase() override {
        view_.ItemsAdded.DisconnectAll();
        view_.ItemsRemoved.DisconnectAll();
        view_.ItemsReplaced.DisconnectAll();
        view_.ItemsMoved.DisconnectAll();
        view_.CollectionReset.DisconnectAll();
        reentrancy_.Unbind();
        schedule_.Unbind();
        lists::Check(records_.empty(), u"m_RealizedItems.empty()", kSource, 262);
        for (const ItemRecord& record : records_) {
            if (host_ != nullptr) {
                host_->UnhostItem(record.node);
            }
            delete record.item;
        }
        lists::Check(pool_.empty(), u"m_RecycledItems.empty()", kSource, 263);
        for (IListItem* item : pool_.TakeAll()) {
            delete item;
        }
        delete headCache_;
        delete tailCache_;
    }

    // ---- IGenerator

    // The view's count plus the head and tail items.
    std::uint32_t GetCount() override { return view_.GetCount() + HeadCount() + (HasTailItem() ? 1 : 0); }

    bool GetForceImmediateCleanup() override { return schedule_.forceImmediate; }
    void SetForceImmediateCleanup(bool force) override {
        schedule_.forceImmediate = force;
        if (force) {
            ScheduleCleanup();
        }
    }
    void HintDelayVirtualization() override { schedule_.Delay(); }
    void HintEnableVirtualization() override {
        if (schedule_.Enable()) {
            ScheduleCleanup();
        }
    }
    std::uint32_t GetMaximumItemsPendingCleanup() override { return schedule_.maximumPending; }
    void SetMaximumItemsPendingCleanup(std::uint32_t maximum) override { schedule_.maximumPending = maximum; }
    std::uint32_t GetCleanupIdleDelay() override { return schedule_.idleDelay; }
    void SetCleanupIdleDelay(std::uint32_t milliseconds) override { schedule_.idleDelay = milliseconds; }
    bool IsFiring() const override { return reentrancy_.IsFiring(); }

    // ---- IItemGenerator

    bool IsInitialized() override { return m_Initialized; }

    void Initialize(IItemHost* host, Platform* platform, Library* library) override {
        if (!lists::Check(!m_Initialized, u"!m_Initialized", kSource, 374)) {
            Finalize();
        }
        lists::Check(host != nullptr, u"pHost != NULL", kSource, 377);
        lists::Check(platform != nullptr, u"pPlatform != NULL", kSource, 378);
        lists::Check(library != nullptr, u"pLibrary != NULL", kSource, 379);
        host_ = host;
        platform_ = platform;
        library_ = library;
        CThreadDispatcher* dispatcher = host != nullptr ? host->GetDispatcher() : nullptr;
        schedule_.Bind(dispatcher);
        reentrancy_.Bind(dispatcher);
        m_Initialized = true;
    }

    void Finalize() override {
        lists::Check(m_Initialized, u"m_Initialized", kSource, 392);
        reentrancy_.CancelDeferred();
        ResetNow();
        reentrancy_.DeleteWaiting();
        reentrancy_.Unbind();
        schedule_.Unbind();
        host_ = nullptr;
        platform_ = nullptr;
        library_ = nullptr;
        m_Initialized = false;
    }

    void RealizeItems(std::uint32_t first, std::uint32_t count) override {
        for (std::uint32_t index = first; index < first + count; ++index) {
            RealizeItem(index, nullptr);
        }
    }

    IListItem* RealizeItem(std::uint32_t index, bool* created) override {
        if (created != nullptr) {
            *created = false;
        }
        if (host_ == nullptr || !InList(index)) {
            return nullptr;
        }
        pending_.erase(index);
        const auto& byIndex = records_.template get<ByIndex>();
        if (const auto it = byIndex.find(index); it != byIndex.end()) {
            return it->item;
        }
        ItemKind kind = ItemKind::Normal;
        IListItem* item = nullptr;
        // The collection's handle, not a copy: records that cannot be copied (stored messages) are generated
        // too, and the handle stays valid if a handler changes the collection.
        std::shared_ptr<T> data;
        if (index == 0 && HasHeadItem()) {
            kind = ItemKind::Head;
            item = CreateHeadItem();
        } else if (index == GetCount() - 1 && HasTailItem()) {
            kind = ItemKind::Tail;
            item = CreateTailItem();
        } else {
            data = view_.GetItemHandle(index - HeadCount());
            if (data == nullptr) {
                return nullptr;
            }
            item = AcquireItem();
        }
        if (!lists::Check(item != nullptr, u"Item != NULL", kSource, 452)) {
            return nullptr;
        }
        Node* node = item;
        records_.insert(ItemRecord{index, item, node, kind});
        host_->HostItem(node);
        switch (kind) {
            case ItemKind::Head: Fire(HeadItemCreated, item); break;
            case ItemKind::Tail: Fire(TailItemCreated, item); break;
            case ItemKind::Normal: OnItemCreated(data, item); break;
        }
        // A handler may have changed the list meanwhile: trust the record, not the index asked for.
        if (!IsRecorded(item)) {
            return nullptr;
        }
        if (created != nullptr) {
            *created = true;
        }
        MarkSelectedItem();
        return IsRecorded(item) ? item : nullptr;
    }

    // An index without an item is noted pending all the same (the clean-up passes over it), and counts as
    // activity: it delays the clean-up of the others.
    void VirtualizeItem(std::uint32_t index) override {
        if (schedule_.forceImmediate) {
            const auto handling = reentrancy_.Handling();
            DestroyItem(index);
            return;
        }
        pending_.insert(index);
        schedule_.Touch();
        ScheduleCleanup();
    }

    IListItem* GetItem(std::uint32_t index) override {
        if (!InList(index)) {
            return nullptr;
        }
        const auto& byIndex = records_.template get<ByIndex>();
        const auto it = byIndex.find(index);
        return it != byIndex.end() ? it->item : nullptr;
    }

    void Reset() override {
        if (!reentrancy_.Defer([this] { ResetNow(); })) {
            ResetNow();
        }
    }

    void VirtualizeItemsBefore(std::uint32_t limit) override {
        std::vector<std::uint32_t> indices;
        for (const ItemRecord& record : records_.template get<ByIndex>()) {
            if (record.index > limit) {
                break;
            }
            indices.push_back(record.index);
        }
        for (std::uint32_t index : indices) {
            VirtualizeItem(index);
        }
    }

    void VirtualizeItemsFrom(std::uint32_t limit) override {
        std::vector<std::uint32_t> indices;
        const auto& byIndex = records_.template get<ByIndex>();
        for (auto it = byIndex.rbegin(); it != byIndex.rend() && it->index >= limit; ++it) {
            indices.push_back(it->index);
        }
        for (std::uint32_t index : indices) {
            VirtualizeItem(index);
        }
    }

    void SelectIndex(std::int32_t index) override {
        if (index < -1 || (index >= 0 && static_cast<std::uint32_t>(index) >= GetCount()) ||
            index == selectedIndex_) {
            return;
        }
        const std::int32_t oldIndex = selectedIndex_;
        IListItem* oldItem = selectedItem_;
        selectedIndex_ = index;
        selectedItem_ = index >= 0 ? GetItem(static_cast<std::uint32_t>(index)) : nullptr;
        if (oldItem != nullptr) {
            oldItem->SetSelected(false);
        }
        if (selectedItem_ != nullptr) {
            selectedItem_->SetSelected(true);
        }
        Fire(SelectedIndexChanged, oldIndex, index);
    }

    bool SelectObject(Node* node) override {
        if (node == nullptr) {
            SelectIndex(-1);
            return true;
        }
        if (const ItemRecord* record = FindRecord(FindItemNode(node))) {
            SelectIndex(static_cast<std::int32_t>(record->index));
        }
        return true;
    }

    std::int32_t GetSelectedIndex() override {
        return selectedIndex_ >= 0 && static_cast<std::uint32_t>(selectedIndex_) < GetCount() ? selectedIndex_ : -1;
    }

    std::int32_t GetIndexForItem(Node* node) override {
        const ItemRecord* record = FindRecord(FindItemNode(node));
        return record != nullptr ? static_cast<std::int32_t>(record->index) : -1;
    }

    IListItem* GetChildNodeFromObject(Node* node) override {
        const ItemRecord* record = FindRecord(FindItemNode(node));
        return record != nullptr ? record->item : nullptr;
    }

    bool GetRecycleItems() override { return recycleItems_; }

    void SetRecycleItems(bool recycle) override {
        if (recycle == recycleItems_) {
            return;
        }
        recycleItems_ = recycle;
        if (!recycle) {
            for (IListItem* item : pool_.TakeAll()) {
                DeleteItem(item);
            }
        }
        if (headCache_ != nullptr && !headInUse_) {
            DeleteHeadItem(std::exchange(headCache_, nullptr));
        }
        if (tailCache_ != nullptr && !tailInUse_) {
            DeleteTailItem(std::exchange(tailCache_, nullptr));
        }
    }

    void VisitRealizedItems(IRealizedItemVisitor& visitor) override {
        const auto& byIndex = records_.template get<ByIndex>();
        Visit(visitor, Snapshot(byIndex.begin(), byIndex.end()));
    }

    void VisitRealizedItemsReverse(IRealizedItemVisitor& visitor) override {
        const auto& byIndex = records_.template get<ByIndex>();
        Visit(visitor, Snapshot(byIndex.rbegin(), byIndex.rend()));
    }

    tarnwell::detail::ILuaEvent& GetItemCreatedEvent() override { return ItemCreated; }
    ItemEvent& GetItemDestroyed() override { return ItemDestroyed; }
    ItemEvent& GetHeadItemCreated() override { return HeadItemCreated; }
    ItemEvent& GetHeadItemDestroyed() override { return HeadItemDestroyed; }
    ItemEvent& GetTailItemCreated() override { return TailItemCreated; }
    ItemEvent& GetTailItemDestroyed() override { return TailItemDestroyed; }
    SelectionEvent& GetSelectedIndexChanged() override { return SelectedIndexChanged; }
    CreatedEvent& GetItemCreated() { return ItemCreated; }

    // ---- The data collection

    // Follows another collection (null: none); the view rebuilds, which resets the generator.
    void SetCollection(ICollection<T>* collection) { view_.SetSource(collection); }
    CollectionPtr<T> GetCollection() const { return view_.GetSource(); }
    // The data at a list index; null for the head item (reported), the tail item and out of range.
    T* GetData(std::uint32_t index) {
        if (HasHeadItem() && !lists::Check(index > 0, u"Index > 0", kSource, 780)) {
            return nullptr;
        }
        const std::uint32_t position = index - HeadCount();
        return position < view_.GetCount() ? view_.GetItem(position) : nullptr;
    }
    // The data of the realized item that contains the node; null when none does.
    T* GetDataForItem(Node* node) {
        const std::int32_t index = GetIndexForItem(node);
        return index >= 0 ? GetData(static_cast<std::uint32_t>(index)) : nullptr;
    }
    // The node just below the host object on the way up from `node`; null when the climb never reaches it.
    Node* FindItemNode(Node* node) { return FindHostedNode(host_, node); }
    // Each rebuilds the view: observers see a reset and the collection added again.
    void SetSortPredicate(Predicate predicate) { view_.SetSortPredicate(std::move(predicate)); }
    void SetGroupPredicate(Predicate predicate) { view_.SetGroupPredicate(std::move(predicate)); }

    // ---- Item making, for derived generators

    // A new normal item; none here.
    virtual IListItem* CreateItem() { return nullptr; }
    // Deletes the item (nothing for null); an item whose own event is firing is deleted once it is over.
    virtual void DeleteItem(IListItem* item) { reentrancy_.Delete(item); }
    virtual void OnItemCreated(const std::shared_ptr<T>& data, IListItem* item) { Fire(ItemCreated, data, item); }
    virtual void OnItemDestroyed(IListItem* item) { Fire(ItemDestroyed, item); }

    virtual bool HasHeadItem() { return false; }
    // The cached head item, made when the cache is empty; marked in use.
    IListItem* AcquireHeadItem() {
        if (headCache_ == nullptr) {
            headCache_ = CreateHeadItem();
        }
        headInUse_ = true;
        return headCache_;
    }
    // Ends the use of a head item: the cached one stays cached while recycling; any other is deleted.
    virtual void ReleaseHeadItem(IListItem* item) {
        headInUse_ = false;
        ForgetSelectedItem(item);
        if (!recycleItems_ || item != headCache_) {
            if (item == headCache_) {
                headCache_ = nullptr;
            }
            DeleteHeadItem(item);
        }
    }
    virtual IListItem* CreateHeadItem() { return nullptr; }
    virtual void DeleteHeadItem(IListItem* item) { DeleteItem(item); }

    virtual bool HasTailItem() { return false; }
    IListItem* AcquireTailItem() {
        if (tailCache_ == nullptr) {
            tailCache_ = CreateTailItem();
        }
        tailInUse_ = true;
        return tailCache_;
    }
    virtual void ReleaseTailItem(IListItem* item) {
        tailInUse_ = false;
        ForgetSelectedItem(item);
        if (!recycleItems_ || item != tailCache_) {
            if (item == tailCache_) {
                tailCache_ = nullptr;
            }
            DeleteTailItem(item);
        }
    }
    virtual IListItem* CreateTailItem() { return nullptr; }
    virtual void DeleteTailItem(IListItem* item) { DeleteItem(item); }

    // ---- Inspection, for tests and diagnostics

    const ItemRecords& GetRecords() const { return records_; }
    const std::set<std::uint32_t>& GetPendingIndices() const { return pending_; }
    std::size_t GetPooledCount() const { return pool_.size(); }
    bool IsCleanupPosted() const { return schedule_.IsPosted(); }

    SelectionEvent SelectedIndexChanged;
    CreatedEvent ItemCreated;
    ItemEvent ItemDestroyed;
    ItemEvent HeadItemCreated;
    ItemEvent HeadItemDestroyed;
    ItemEvent TailItemCreated;
    ItemEvent TailItemDestroyed;

protected:
    IItemHost* GetHost() const { return host_; }
    Platform* GetPlatform() const { return platform_; }
    Library* GetLibrary() const { return library_; }

    static constexpr const char16_t* kSource = u"ListGenerator";

private:
    template <class Event, class... Args>
    void Fire(Event& event, const Args&... args) {
        const auto firing = reentrancy_.Firing();
        event.Invoke(args...);
    }

    std::uint32_t HeadCount() { return HasHeadItem() ? 1 : 0; }

    bool InList(std::uint32_t index) {
        return lists::Check(index < GetCount(), u"Index >= 0 && Index < GetCount()", kSource, 430);
    }

    bool IsRecorded(IListItem* item) const { return records_.template get<ByItem>().count(item) != 0; }

    const ItemRecord* FindRecord(Node* node) const {
        if (node == nullptr) {
            return nullptr;
        }
        const auto& byNode = records_.template get<ByNode>();
        const auto it = byNode.find(node);
        return it != byNode.end() ? &*it : nullptr;
    }

    IListItem* AcquireItem() {
        IListItem* pooled = recycleItems_ ? pool_.Pop() : nullptr;
        return pooled != nullptr ? pooled : CreateItem();
    }

    void ResetNow() {
        const auto handling = reentrancy_.Handling();
        IItemHost* host = host_;
        selectedItem_ = nullptr;
        SelectIndex(-1);
        const auto& byIndex = records_.template get<ByIndex>();
        std::vector<ItemRecord> taken(byIndex.begin(), byIndex.end());
        records_.clear();
        headInUse_ = false;
        tailInUse_ = false;
        pending_.clear();
        const std::vector<IListItem*> pooled = pool_.TakeAll();
        schedule_.CancelPosted();
        for (const ItemRecord& record : taken) {
            switch (record.kind) {
                case ItemKind::Head: Fire(HeadItemDestroyed, record.item); break;
                case ItemKind::Tail: Fire(TailItemDestroyed, record.item); break;
                case ItemKind::Normal: OnItemDestroyed(record.item); break;
            }
            if (host != nullptr) {
                host->UnhostItem(record.node);
            }
            switch (record.kind) {
                case ItemKind::Head: DeleteHeadItem(record.item); break;
                case ItemKind::Tail: DeleteTailItem(record.item); break;
                case ItemKind::Normal: DeleteItem(record.item); break;
            }
        }
        for (IListItem* item : pooled) {
            DeleteItem(item);
        }
    }

    // The end of a pending or forced item: the index leaves the pending set; nothing more without a record.
    void DestroyItem(std::uint32_t index) {
        pending_.erase(index);
        auto& byIndex = records_.template get<ByIndex>();
        const auto it = byIndex.find(index);
        if (it == byIndex.end()) {
            return;
        }
        const ItemRecord record = *it;
        byIndex.erase(it);
        FinishDestroy(record, host_);
    }

    // Events, deselection, unhosting and pooling (or deleting) of a record already taken out.
    void FinishDestroy(const ItemRecord& record, IItemHost* host) {
        switch (record.kind) {
            case ItemKind::Head: Fire(HeadItemDestroyed, record.item); break;
            case ItemKind::Tail: Fire(TailItemDestroyed, record.item); break;
            case ItemKind::Normal: OnItemDestroyed(record.item); break;
        }
        Deselect(record.item);
        if (host != nullptr) {
            host->UnhostItem(record.node);
        }
        switch (record.kind) {
            case ItemKind::Head: ReleaseHeadItem(record.item); break;
            case ItemKind::Tail: ReleaseTailItem(record.item); break;
            case ItemKind::Normal: RecycleItem(record.item); break;
        }
    }

    void RecycleItem(IListItem* item) {
        ForgetSelectedItem(item);
        if (!recycleItems_) {
            DeleteItem(item);
        } else if (lists::Check(item != nullptr, u"Item != NULL", kSource, 620)) {
            pool_.Push(item);
        }
    }

    void ForgetSelectedItem(IListItem* item) {
        if (item == selectedItem_) {
            selectedItem_ = nullptr;
        }
    }

    void Deselect(IListItem* item) {
        if (item == selectedItem_) {
            selectedItem_ = nullptr;
            item->SetSelected(false);
        }
    }

    // Puts the selection mark on the item realized at the selected index, taking it off another item.
    void MarkSelectedItem() {
        if (selectedIndex_ < 0) {
            return;
        }
        const auto& byIndex = records_.template get<ByIndex>();
        const auto it = byIndex.find(static_cast<std::uint32_t>(selectedIndex_));
        if (it == byIndex.end() || it->item == selectedItem_) {
            return;
        }
        IListItem* item = it->item;
        if (IListItem* old = std::exchange(selectedItem_, item)) {
            old->SetSelected(false);
        }
        // The old item's handler may have changed the list and taken this item away.
        if (selectedItem_ == item) {
            item->SetSelected(true);
        }
    }

    // The selected entry moved: the index follows it and the item keeps its mark.
    void MoveSelection(std::int32_t index) {
        const std::int32_t oldIndex = std::exchange(selectedIndex_, index);
        Fire(SelectedIndexChanged, oldIndex, index);
    }

    void ScheduleCleanup() {
        if (schedule_.forceImmediate) {
            schedule_.CancelPosted();
            const auto handling = reentrancy_.Handling();
            while (!pending_.empty()) {
                DestroyItem(*pending_.begin());
            }
            return;
        }
        schedule_.Post(pending_.size(), [this] { RunCleanup(); });
    }

    // One clean-up request: destroys pending items, lowest index first, for one slice.
    void RunCleanup() {
        if (schedule_.BeginRun(pending_.size())) {
            const auto handling = reentrancy_.Handling();
            do {
                DestroyItem(*pending_.begin());
            } while (schedule_.ContinueRun(pending_.size()));
        }
        if (!pending_.empty()) {
            ScheduleCleanup();
        }
    }

    // Pending indices shifted as `shift` says; those it drops (false) leave the set.
    template <class Shift>
    void ShiftPending(Shift shift) {
        std::set<std::uint32_t> shifted;
        for (std::uint32_t index : pending_) {
            if (shift(index)) {
                shifted.insert(shifted.end(), index);
            }
        }
        pending_.swap(shifted);
    }

    // Takes out the records in [first, first + count), lowest index first.
    std::vector<ItemRecord> TakeRange(std::uint32_t first, std::uint32_t count) {
        auto& byIndex = records_.template get<ByIndex>();
        const auto begin = byIndex.lower_bound(first);
        const auto end = byIndex.lower_bound(first + count);
        std::vector<ItemRecord> taken(begin, end);
        byIndex.erase(begin, end);
        return taken;
    }

    void OnViewItemsAdded(std::uint32_t index, std::uint32_t count) {
        if (reentrancy_.Defer([this, index, count] { OnViewItemsAdded(index, count); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        const std::uint32_t first = index + HeadCount();
        auto& byIndex = records_.template get<ByIndex>();
        // Highest first, so indices stay unique while they move (a collision would keep the record where it
        // was rather than drop it).
        for (auto it = byIndex.end(); it != byIndex.begin();) {
            --it;
            if (it->index < first) {
                break;
            }
            byIndex.modify(
                it, [count](ItemRecord& record) { record.index += count; },
                [count](ItemRecord& record) { record.index -= count; });
        }
        ShiftPending([first, count](std::uint32_t& pending) {
            if (pending >= first) {
                pending += count;
            }
            return true;
        });
        Fire(ItemsAdded, first, count);
        if (selectedIndex_ >= 0 && static_cast<std::uint32_t>(selectedIndex_) >= first) {
            MoveSelection(selectedIndex_ + static_cast<std::int32_t>(count));
        }
    }

    void OnViewItemsRemoved(std::uint32_t index, std::uint32_t count) {
        if (reentrancy_.Defer([this, index, count] { OnViewItemsRemoved(index, count); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        IItemHost* host = host_;
        const std::uint32_t first = index + HeadCount();
        const std::uint32_t end = first + count;
        const std::vector<ItemRecord> taken = TakeRange(first, count);
        auto& byIndex = records_.template get<ByIndex>();
        // Lowest first, so indices stay unique while they move.
        for (auto it = byIndex.lower_bound(end); it != byIndex.end(); ++it) {
            byIndex.modify(
                it, [count](ItemRecord& record) { record.index -= count; },
                [count](ItemRecord& record) { record.index += count; });
        }
        ShiftPending([first, end, count](std::uint32_t& pending) {
            if (pending >= first && pending < end) {
                return false;
            }
            if (pending >= end) {
                pending -= count;
            }
            return true;
        });
        for (const ItemRecord& record : taken) {
            FinishDestroy(record, host);
        }
        Fire(ItemsRemoved, first, count);
        if (selectedIndex_ < 0 || static_cast<std::uint32_t>(selectedIndex_) < first) {
            return;
        }
        if (static_cast<std::uint32_t>(selectedIndex_) >= end) {
            MoveSelection(selectedIndex_ - static_cast<std::int32_t>(count));
        } else {
            // The selected entry went: the selection stays at its index while the list reaches that far, and
            // the item that moved into the index carries the mark.
            SelectIndex(first < GetCount() ? static_cast<std::int32_t>(first) : -1);
            MarkSelectedItem();
        }
    }

    void OnViewItemsReplaced(std::uint32_t index, std::uint32_t count) {
        if (reentrancy_.Defer([this, index, count] { OnViewItemsReplaced(index, count); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        IItemHost* host = host_;
        const std::uint32_t first = index + HeadCount();
        const std::vector<ItemRecord> taken = TakeRange(first, count);
        for (const ItemRecord& record : taken) {
            pending_.erase(record.index);
        }
        for (const ItemRecord& record : taken) {
            FinishDestroy(record, host);
        }
        Fire(ItemsReplaced, first, count);
    }

    // Realized items are not moved: the layout arranges again on the relayed event.
    void OnViewItemsMoved(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
        if (reentrancy_.Defer([this, from, to, count] { OnViewItemsMoved(from, to, count); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        lists::Check(false, u"false", kSource, 1318);
        Fire(ItemsMoved, from + HeadCount(), to + HeadCount(), count);
    }

    void OnViewCollectionReset() {
        if (reentrancy_.Defer([this] { OnViewCollectionReset(); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        ResetNow();
        Fire(CollectionReset);
    }

    template <class Iterator>
    static std::vector<IListItem*> Snapshot(Iterator begin, Iterator end) {
        std::vector<IListItem*> items;
        for (Iterator it = begin; it != end; ++it) {
            items.push_back(it->item);
        }
        return items;
    }

    // Visits the items of the snapshot that are still realized when their turn comes, at their index then (a
    // visited item's update may change the list).
    void Visit(IRealizedItemVisitor& visitor, const std::vector<IListItem*>& items) {
        const auto& byItem = records_.template get<ByItem>();
        for (IListItem* item : items) {
            const auto it = byItem.find(item);
            if (it != byItem.end()) {
                visitor.Visit(it->index, item);
            }
        }
    }

    bool m_Initialized = false;
    IItemHost* host_ = nullptr;
    Platform* platform_ = nullptr;
    Library* library_ = nullptr;
    ItemRecords records_;
    bool headInUse_ = false;
    IListItem* headCache_ = nullptr;
    bool tailInUse_ = false;
    IListItem* tailCache_ = nullptr;
    CollectionView<T> view_;
    bool recycleItems_ = false;
    ItemPool pool_;
    std::int32_t selectedIndex_ = -1;
    IListItem* selectedItem_ = nullptr;
    std::set<std::uint32_t> pending_;
    CleanupSchedule schedule_;
    GeneratorReentrancy reentrancy_;
};

extern template class ONDREL_API ItemGeneratorBase<int>;
extern template class ONDREL_API ItemGeneratorBase<Bstrlib::BString>;
extern template class ONDREL_API ItemGeneratorBase<tarnwell::LuaObjectRef>;

}  // namespace ondrel
