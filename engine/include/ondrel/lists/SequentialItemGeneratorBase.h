#pragma once
// SequentialItemGeneratorBase<T>: the machinery of a sequential generator. It keeps the run of entries whose
// window the layout grows and shrinks at its ends, inserts a group header before every item that the group
// function says starts a group, makes items and headers through overridable hooks (pooled for reuse when
// recycling is on), caches each entry's size, drops entries that left the window from a deferred clean-up,
// and adjusts the run in place when items are added to or removed from the collection.
//
// What the base does not make itself it asks of script hooks: ExtendCanCreateHeaders,
// ExtendInternalCreateNode, ExtendInternalCreateHeader, ExtendInternalGetItemSize and
// ExtendInternalGetHeaderSize. Their listeners reply through result holders and a handled flag (HookReply);
// without a handled reply the hook's default holds: no headers, no node, the size passed in. Scripts get the item
// and size holders as the classes HookHolderTypes<T> names.
//
// Re-entrancy: while one of its events fires or it handles a change, the generator is busy (IsFiring), and
// the structural changes that handlers ask for (collection changes, Reset, SetStartIndex, SetCollection, a
// forced clean-up) wait on the movie's dispatcher and then run in order; an item whose own event is firing when
// it must be deleted is deleted once that is over (GeneratorReentrancy).
//
// Header-only, so that services instantiate it for their own record types; the engine instantiates int and
// LuaObjectRef. UI thread only.

#include "ondrel/Export.h"
#include "ondrel/Node.h"
#include "ondrel/lists/CleanupSchedule.h"
#include "ondrel/lists/GeneratorReentrancy.h"
#include "ondrel/lists/GroupAnswer.h"
#include "ondrel/lists/HookHolderTypes.h"
#include "ondrel/lists/HookReply.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/lists/IItemHost.h"
#include "ondrel/lists/ISequentialItemGenerator.h"
#include "ondrel/lists/ItemPool.h"
#include "ondrel/lists/ListAssert.h"
#include "ondrel/lists/ListHookArguments.h"
#include "ondrel/lists/SequentialRun.h"
#include "ondrel/lists/UnclaimedItems.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/event.h"
#include "tarnwell/out_param.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ondrel {

template <class T>
class ONDREL_API SequentialItemGeneratorBase : public ISequentialItemGenerator {
public:
    // (data, item or header)
    using CreatedEvent = tarnwell::event<const T&, IListItem*>;
    // (item or header)
    using DestroyedEvent = tarnwell::event<IListItem*>;
    // (data, previous data): whether the item with the data starts a new group after the previous one.
    using GroupEvent = tarnwell::result_event<GroupAnswer, const T&, const T&>;
    // The native form of the group function: non-zero means a new group.
    using NativeGroupFunction = std::function<int(const T&, const T&)>;
    // (handled): the listener's answer counts when it sets the handled flag.
    using CanCreateHeadersHook = tarnwell::result_event<bool, tarnwell::out_param<bool>*>;
    // (data, node, handled): a listener that makes the node stores it and sets the handled flag.
    using CreateNodeHook = tarnwell::event<const T&, tarnwell::out_param<IListItem*>*, tarnwell::out_param<bool>*>;
    // (viewport, item size, header size, realized index, size, handled)
    using SizeHook = tarnwell::event<const Vector3F&, const Vector3F&, const Vector3F&, std::uint32_t,
                                     tarnwell::out_param<Vector3F>*, tarnwell::out_param<bool>*>;

    // Follows the collection (null: an empty list).
    explicit SequentialItemGeneratorBase(ICollection<T>* collection) { SetCollection(collection); }

    // The owner resets and finalises first; entries still left are reported and released with the generator.
    ~SequentialItemGeneratorBase() override {
        Unsubscribe();
        reentrancy_.Unbind();
        schedule_.Unbind();
        lists::Check(run_.empty(), u"m_RealizedItems.empty()", kSource, 120);
        lists::Check(itemPool_.empty(), u"m_RecycledItems.empty()", kSource, 121);
        lists::Check(headerPool_.empty(), u"m_RecycledHeaders.empty()", kSource, 122);
        for (const SequentialEntry& entry : run_) {
            if (entry.item != nullptr && host_ != nullptr) {
                host_->UnhostItem(entry.item);
            }
            delete entry.item;
        }
        for (IListItem* item : itemPool_.TakeAll()) {
            delete item;
        }
        for (IListItem* item : headerPool_.TakeAll()) {
            delete item;
        }
        nativeGroupFunction_ = nullptr;
    }

    // --- IGenerator
    std::uint32_t GetCount() override { return collection_ != nullptr ? collection_->GetCount() : 0; }
    bool GetForceImmediateCleanup() override { return schedule_.forceImmediate; }
    void SetForceImmediateCleanup(bool force) override {
        schedule_.forceImmediate = force;
        if (force) {
            ScheduleCleanup();
        }
    }
    void HintDelayVirtualization() override { schedule_.Delay(); }
    void HintEnableVirtualization() override {
        if (!lists::Check(schedule_.GetDelayCount() > 0, u"m_HintDelayVirtualization > 0", kSource, 700)) {
            return;
        }
        if (schedule_.Enable()) {
            ScheduleCleanup();
        }
    }
    std::uint32_t GetMaximumItemsPendingCleanup() override { return schedule_.maximumPending; }
    void SetMaximumItemsPendingCleanup(std::uint32_t maximum) override { schedule_.maximumPending = maximum; }
    std::uint32_t GetCleanupIdleDelay() override { return schedule_.idleDelay; }
    void SetCleanupIdleDelay(std::uint32_t milliseconds) override { schedule_.idleDelay = milliseconds; }
    bool IsFiring() const override { return reentrancy_.IsFiring(); }

    // --- ISequentialItemGenerator
    bool IsInitialized() override { return m_Initialized; }
    void Initialize(IItemHost* host, Platform* platform, Library* library) override {
        if (!lists::Check(!m_Initialized, u"!m_Initialized", kSource, 150)) {
            Finalize();
        }
        lists::Check(host != nullptr, u"pHost != NULL", kSource, 153);
        lists::Check(platform != nullptr, u"pPlatform != NULL", kSource, 154);
        lists::Check(library != nullptr, u"pLibrary != NULL", kSource, 155);
        host_ = host;
        platform_ = platform;
        library_ = library;
        CThreadDispatcher* dispatcher = host != nullptr ? host->GetDispatcher() : nullptr;
        schedule_.Bind(dispatcher);
        reentrancy_.Bind(dispatcher);
        m_Initialized = true;
    }
    void Finalize() override {
        lists::Check(m_Initialized, u"m_Initialized", kSource, 168);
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

    void SetStartIndex(std::uint32_t index) override {
        if (reentrancy_.IsHandling() && reentrancy_.Defer([this, index] { SetStartIndex(index); })) {
            return;
        }
        const bool valid = lists::Check(index < GetCount(), u"Index >= 0 && Index < GetCount()", kSource, 200);
        ResetNow();
        if (valid) {
            const bool header = HasHeader(index);
            run_.push_back(SequentialEntry(index, header));
        }
    }

    bool HasItemsBeforeHead() override {
        return !run_.empty() && (run_[head_].index > 0 || (!run_[head_].header && UsesHeaders()));
    }
    bool HasItemsAfterTail() override {
        return !run_.empty() && (std::int64_t{run_[tail_].index} != std::int64_t{GetCount()} - 1 || run_[tail_].header);
    }

    bool MovePreviousHead() override {
        if (!lists::Check(!run_.empty(), u"m_RealizedItems.size() != 0", kSource, 230)) {
            return false;
        }
        if (head_ > 0) {
            run_[--head_].pending = false;
            return true;
        }
        const SequentialEntry& first = run_.front();
        const bool uses = UsesHeaders();
        if (first.index == 0 && (first.header || !uses)) {
            return false;
        }
        const bool header = uses && !first.header && HasHeader(first.index);
        run_.push_front(header ? SequentialEntry(first.index, true) : SequentialEntry(first.index - 1, false));
        ++tail_;
        if (selected_ >= 0 && ++selected_ >= static_cast<std::int64_t>(run_.size())) {
            ClearSelection();
        }
        return true;
    }

    bool MoveNextTail() override {
        if (!lists::Check(!run_.empty(), u"m_RealizedItems.size() != 0", kSource, 260)) {
            return false;
        }
        if (tail_ + 1 < run_.size()) {
            run_[++tail_].pending = false;
            return true;
        }
        const SequentialEntry& last = run_.back();
        const std::int64_t end = std::int64_t{GetCount()} - 1;
        lists::Check(last.index < GetCount(), u"CurrentTail.Index < GetCount()", kSource, 270);
        const bool uses = UsesHeaders();
        // Nothing follows the last item, nor a last header without headers in use; nothing is made beyond
        // the collection.
        if (last.index >= end && !(last.index == end && last.header && uses)) {
            return false;
        }
        if (last.header) {
            run_.push_back(SequentialEntry(last.index, false));
        } else {
            const std::uint32_t next = last.index + 1;
            run_.push_back(SequentialEntry(next, uses && IsNewGroup(next)));
        }
        ++tail_;
        return true;
    }

    bool MoveNextHead() override {
        if (run_.size() <= 1 || head_ >= tail_) {
            return false;
        }
        run_[head_++].pending = true;
        lastActivity_ = CleanupSchedule::Now();
        ScheduleCleanup();
        return true;
    }
    bool MovePreviousTail() override {
        if (run_.size() <= 1 || head_ >= tail_) {
            return false;
        }
        run_[tail_--].pending = true;
        lastActivity_ = CleanupSchedule::Now();
        ScheduleCleanup();
        return true;
    }

    void Reset() override {
        if (!reentrancy_.Defer([this] { ResetNow(); })) {
            ResetNow();
        }
    }

    std::uint32_t GetHeadIndex() override { return head_; }
    std::uint32_t GetTailIndex() override { return tail_; }
    std::uint32_t GetRealizedItemCount() override { return static_cast<std::uint32_t>(run_.size()); }
    std::uint32_t RealizedIndexToCollectionIndex(std::uint32_t realizedIndex) override {
        return realizedIndex < run_.size() ? run_[realizedIndex].index : static_cast<std::uint32_t>(-1);
    }
    IListItem* GetItem(std::uint32_t realizedIndex) override { return RealizeEntry(realizedIndex); }
    bool IsRealizedItemAHeader(std::uint32_t realizedIndex) override {
        return realizedIndex < run_.size() && run_[realizedIndex].header;
    }
    std::int32_t GetRealizedIndexForItem(Node* node) override {
        const Node* itemNode = FindItemNode(node);
        if (itemNode == nullptr) {
            return -1;
        }
        const auto found = run_.template get<1>().find(const_cast<Node*>(itemNode));
        return static_cast<std::int32_t>(run_.template project<0>(found) - run_.begin());
    }
    IListItem* GetChildNodeFromObject(Node* node) override {
        const std::int32_t position = GetRealizedIndexForItem(node);
        return position < 0 ? nullptr : run_[static_cast<std::size_t>(position)].item;
    }
    Vector3F GetRealizedItemSize(std::uint32_t realizedIndex, const Vector3F& viewport, const Vector3F& itemSize,
                                 const Vector3F& headerSize) override {
        if (realizedIndex >= run_.size()) {
            return Vector3F();
        }
        const SequentialEntry& entry = run_[realizedIndex];
        if (!entry.sizeValid) {
            entry.size = entry.header ? QueryHeaderSize(viewport, itemSize, headerSize, realizedIndex)
                                      : QueryItemSize(viewport, itemSize, headerSize, realizedIndex);
            entry.sizeValid = true;
        }
        return entry.size;
    }
    void SelectRealizedIndex(std::int32_t realizedIndex) override {
        if (realizedIndex < -1 || realizedIndex >= static_cast<std::int64_t>(run_.size()) ||
            realizedIndex == selected_) {
            return;
        }
        ClearSelection();
        selected_ = realizedIndex;
        if (realizedIndex >= 0) {
            selectedItem_ = GetItem(static_cast<std::uint32_t>(realizedIndex));
            if (selectedItem_ != nullptr) {
                selectedItem_->SetSelected(true);
            }
        }
    }
    bool SelectObject(Node* node) override {
        if (node == nullptr) {
            SelectRealizedIndex(-1);
        } else if (FindItemNode(node) != nullptr) {
            SelectRealizedIndex(GetRealizedIndexForItem(node));
        }
        return true;
    }
    // The selected realized index while it lies within the run.
    std::int32_t GetSelectedIndex() override {
        return selected_ >= 0 && selected_ < static_cast<std::int64_t>(run_.size()) ? selected_ : -1;
    }
    bool GetRecycleItems() override { return recycleItems_; }
    void SetRecycleItems(bool recycle) override {
        if (recycle == recycleItems_) {
            return;
        }
        recycleItems_ = recycle;
        if (!recycle) {
            for (IListItem* item : itemPool_.TakeAll()) {
                DeleteItem(item);
            }
        }
    }
    bool GetRecycleHeaders() override { return recycleHeaders_; }
    void SetRecycleHeaders(bool recycle) override {
        if (recycle == recycleHeaders_) {
            return;
        }
        recycleHeaders_ = recycle;
        if (!recycle) {
            for (IListItem* header : headerPool_.TakeAll()) {
                DeleteHeader(header);
            }
        }
    }

    // --- the collection and groups
    // Replaces the collection (null: an empty list), resets and tells the layout, which starts over.
    void SetCollection(ICollection<T>* collection) {
        CollectionPtr<T> held(collection);
        if (reentrancy_.Defer([this, held] { SetCollection(held.get()); })) {
            return;
        }
        Unsubscribe();
        collection_ = std::move(held);
        Subscribe();
        ResetNow();
        // Outside the reset's handling, so that what the layout does about it (a reset of its own) runs now
        // instead of emptying the list again after the layout has refilled it.
        CollectionReset.Invoke();
    }
    ICollection<T>* GetCollection() { return collection_.get(); }
    void SetNativeGroupFunction(NativeGroupFunction function) { nativeGroupFunction_ = std::move(function); }

    // --- the run's entries, sizes and headers
    // The data of the entry's collection index; null beyond the run or the collection.
    virtual const T* GetDataByRealizedIndex(std::uint32_t realizedIndex) {
        return realizedIndex < run_.size() ? Data(run_[realizedIndex].index) : nullptr;
    }
    // Forgets the entry's cached size, so that the next GetRealizedItemSize asks again.
    virtual void InvalidateRealizedItemSize(std::uint32_t realizedIndex) {
        if (realizedIndex < run_.size()) {
            run_[realizedIndex].size = Vector3F();
            run_[realizedIndex].sizeValid = false;
        }
    }
    // The item node that is or contains the node, when an entry holds it; null otherwise.
    virtual Node* FindItemNode(Node* node) {
        Node* itemNode = FindHostedNode(host_, node);
        return itemNode != nullptr && run_.template get<1>().count(itemNode) != 0 ? itemNode : nullptr;
    }
    virtual bool UsesHeaders() { return CanCreateHeaders() && HasGroupFunction(); }
    virtual bool HasGroupFunction() { return nativeGroupFunction_ != nullptr || !GroupFunction.IsEmpty(); }
    // Whether this generator makes headers: the ExtendCanCreateHeaders hook's handled answer. Asked at every
    // window move, so no firing is made without a listener.
    virtual bool CanCreateHeaders() {
        if (ExtendCanCreateHeaders.IsEmpty()) {
            return false;
        }
        HookReply<bool> reply(false);
        bool answer = false;
        {
            const auto handling = reentrancy_.Handling();
            ExtendCanCreateHeaders.Invoke(answer, reply.Handled());
        }
        return reply.IsHandled() && answer;
    }
    // The size of a header or an item: the hook's handled answer, else the header or item size passed in.
    virtual Vector3F QueryHeaderSize(const Vector3F& viewport, const Vector3F& itemSize, const Vector3F& headerSize,
                                     std::uint32_t realizedIndex) {
        return AskSize(ExtendInternalGetHeaderSize, headerSize, viewport, itemSize, headerSize, realizedIndex);
    }
    virtual Vector3F QueryItemSize(const Vector3F& viewport, const Vector3F& itemSize, const Vector3F& headerSize,
                                   std::uint32_t realizedIndex) {
        return AskSize(ExtendInternalGetItemSize, itemSize, viewport, itemSize, headerSize, realizedIndex);
    }
    // Marks the entry pending (outside the window) or not; nothing beyond the run.
    virtual void SetEntryPending(std::uint32_t realizedIndex, bool pending) {
        if (realizedIndex < run_.size()) {
            run_[realizedIndex].pending = pending;
        }
    }
    // Drops the run's first entry, which must lie before the window; false otherwise.
    virtual bool DropFirstEntry() {
        if (run_.size() <= 1 || head_ == 0 || tail_ == 0) {
            return false;
        }
        EraseEntry(0);
        --head_;
        --tail_;
        return true;
    }
    // Drops the run's last entry, which must lie after the window; false otherwise.
    virtual bool DropLastEntry() {
        if (run_.size() <= 1 || tail_ + 1 >= run_.size()) {
            return false;
        }
        EraseEntry(static_cast<std::uint32_t>(run_.size() - 1));
        return true;
    }

    CreatedEvent ItemCreated;
    DestroyedEvent ItemDestroyed;
    CreatedEvent HeaderCreated;
    DestroyedEvent HeaderDestroyed;
    GroupEvent GroupFunction;
    CanCreateHeadersHook ExtendCanCreateHeaders;
    CreateNodeHook ExtendInternalCreateHeader;
    CreateNodeHook ExtendInternalCreateNode;
    SizeHook ExtendInternalGetHeaderSize;
    SizeHook ExtendInternalGetItemSize;

protected:
    // --- making and releasing the entries' nodes
    // The entry's item or header, made now when needed (and selected when the entry is); null beyond the run,
    // without a host, or when no node was made.
    virtual IListItem* RealizeEntry(std::uint32_t position) {
        if (position >= run_.size() || host_ == nullptr) {
            return nullptr;
        }
        const auto entry = run_.begin() + position;
        if (entry->item != nullptr) {
            return entry->item;
        }
        // The collection's handle of the entry's data: it is the item itself where the collection shares its
        // items, and stays valid if a handler changes the collection.
        const std::shared_ptr<T> handle = collection_ != nullptr ? collection_->GetItemHandle(entry->index) : nullptr;
        if (handle == nullptr) {
            return nullptr;
        }
        const T& data = *handle;
        const bool header = entry->header;
        IItemHost* const host = host_;
        const std::uint64_t resets = resets_;
        const auto handling = reentrancy_.Handling();
        IListItem* item = header ? AcquireHeaderNode(data) : AcquireItemNode(data);
        if (item == nullptr) {
            return nullptr;
        }
        if (resets != resets_) {
            // A handler finalized the generator meanwhile (the one reset that cannot wait): the entry is gone,
            // and its new node goes too.
            header ? OnHeaderDestroyed(item) : OnItemDestroyed(item);
            host->UnhostItem(item);
            header ? DeleteHeader(item) : DeleteItem(item);
            return nullptr;
        }
        // Handlers may have grown the window meanwhile (removals wait while the generator is busy): the entry
        // is where its iterator is now.
        run_.modify(entry, [item](SequentialEntry& e) {
            e.item = item;
            e.node = item;
        });
        if (entry - run_.begin() == selected_) {
            selectedItem_ = item;
            item->SetSelected(true);
        }
        return item;
    }
    // A pooled or new item for the data, hosted, ItemCreated fired; null when none was made.
    virtual IListItem* AcquireItemNode(const T& data) {
        IListItem* item = recycleItems_ ? itemPool_.Pop() : nullptr;
        item = item != nullptr ? item : CreateItem(data);
        if (item != nullptr) {
            host_->HostItem(item);
            OnItemCreated(data, item);
        }
        return item;
    }
    // The ExtendInternalCreateNode hook's handled node; null without one.
    virtual IListItem* CreateItem(const T& data) { return AskNode(ExtendInternalCreateNode, data); }
    virtual IListItem* AcquireHeaderNode(const T& data) {
        IListItem* header = recycleHeaders_ ? headerPool_.Pop() : nullptr;
        header = header != nullptr ? header : CreateHeader(data);
        if (header != nullptr) {
            host_->HostItem(header);
            OnHeaderCreated(data, header);
        }
        return header;
    }
    // The ExtendInternalCreateHeader hook's handled node; null without one.
    virtual IListItem* CreateHeader(const T& data) { return AskNode(ExtendInternalCreateHeader, data); }
    // Releases the entry's node (pooled or deleted) and marks the entry unrealized.
    virtual void ReleaseEntry(std::uint32_t position) {
        IListItem* item = run_[position].item;
        if (item == nullptr) {
            return;
        }
        const bool header = run_[position].header;
        run_.modify(run_.begin() + position, [](SequentialEntry& e) {
            e.item = nullptr;
            e.node = nullptr;
        });
        header ? ReleaseHeaderNode(item) : ReleaseItemNode(item);
    }
    virtual void ReleaseItemNode(IListItem* item) {
        OnItemDestroyed(item);
        Unmark(item);
        Unhost(item);
        if (!recycleItems_) {
            DeleteItem(item);
        } else {
            itemPool_.Push(item);
        }
    }
    virtual void ReleaseHeaderNode(IListItem* header) {
        OnHeaderDestroyed(header);
        Unmark(header);
        Unhost(header);
        if (!recycleHeaders_) {
            DeleteHeader(header);
        } else {
            headerPool_.Push(header);
        }
    }
    // Deletes the node (nothing for null); one whose own event is firing goes once that is over.
    virtual void DeleteItem(IListItem* item) { reentrancy_.Delete(item); }
    virtual void DeleteHeader(IListItem* header) { reentrancy_.Delete(header); }
    virtual void OnItemCreated(const T& data, IListItem* item) { Fire(ItemCreated, data, item); }
    virtual void OnHeaderCreated(const T& data, IListItem* header) { Fire(HeaderCreated, data, header); }
    virtual void OnItemDestroyed(IListItem* item) { Fire(ItemDestroyed, item); }
    virtual void OnHeaderDestroyed(IListItem* header) { Fire(HeaderDestroyed, header); }

    IItemHost* GetHost() const { return host_; }
    const SequentialRun& GetRun() const { return run_; }

private:
    static constexpr const char16_t* kSource = u"ListSequentialGenerator";

    template <class Event, class... Args>
    void Fire(Event& event, const Args&... args) {
        const auto handling = reentrancy_.Handling();
        event.Invoke(args...);
    }

    // Without a listener the hook's default holds at once.
    IListItem* AskNode(CreateNodeHook& hook, const T& data) {
        if (hook.IsEmpty()) {
            return nullptr;
        }
        HookReply<IListItem*> reply(nullptr, &HookHolderTypes<T>::s_pvItemSwigType);
        Fire(hook, data, reply.Value(), reply.Handled());
        // The handled node is the generator's now: a script handle that owned it no longer deletes it.
        IListItem* node = reply.Answer();
        lists::Claim(node);
        return node;
    }
    Vector3F AskSize(SizeHook& hook, const Vector3F& fallback, const Vector3F& viewport, const Vector3F& itemSize,
                     const Vector3F& headerSize, std::uint32_t realizedIndex) {
        if (hook.IsEmpty()) {
            return fallback;
        }
        HookReply<Vector3F> reply(fallback, &HookHolderTypes<T>::s_pvSizeSwigType);
        Fire(hook, viewport, itemSize, headerSize, realizedIndex, reply.Value(), reply.Handled());
        return reply.Answer();
    }

    const T* Data(std::uint32_t index) { return collection_ != nullptr ? collection_->GetItem(index) : nullptr; }

    bool IsNewGroup(std::uint32_t index) {
        const T* data = index > 0 ? Data(index) : nullptr;
        const T* previous = index > 0 ? Data(index - 1) : nullptr;
        if (data == nullptr || previous == nullptr) {
            return false;
        }
        if (nativeGroupFunction_ != nullptr) {
            return nativeGroupFunction_(*data, *previous) != 0;
        }
        if (!lists::Check(!GroupFunction.IsEmpty(), u"ScriptGroupFunction.IsSet()", kSource, 400)) {
            return false;
        }
        // Copies: a listener may change the collection under the references.
        const T current = *data;
        const T before = *previous;
        GroupAnswer answer;
        const auto handling = reentrancy_.Handling();
        GroupFunction.Invoke(answer, current, before);
        return answer.IsNewGroup();
    }
    // The header rule: the item at the index has a header before it.
    bool HasHeader(std::uint32_t index) { return UsesHeaders() && (index == 0 || IsNewGroup(index)); }

    void ResetNow() {
        const auto handling = reentrancy_.Handling();
        ++resets_;
        SequentialRun run;
        run.swap(run_);
        head_ = tail_ = 0;
        selected_ = -1;
        selectedItem_ = nullptr;
        for (const SequentialEntry& entry : run) {
            if (entry.item == nullptr) {
                continue;
            }
            if (entry.header) {
                OnHeaderDestroyed(entry.item);
                Unhost(entry.item);
                DeleteHeader(entry.item);
            } else {
                OnItemDestroyed(entry.item);
                Unhost(entry.item);
                DeleteItem(entry.item);
            }
        }
        for (IListItem* item : itemPool_.TakeAll()) {
            DeleteItem(item);
        }
        for (IListItem* header : headerPool_.TakeAll()) {
            DeleteHeader(header);
        }
    }

    void Unhost(IListItem* item) {
        if (host_ != nullptr) {
            host_->UnhostItem(item);
        }
    }
    void Unmark(IListItem* item) {
        if (item == selectedItem_) {
            item->SetSelected(false);
            selectedItem_ = nullptr;
        }
    }
    void ClearSelection() {
        if (selectedItem_ != nullptr) {
            selectedItem_->SetSelected(false);
        }
        selectedItem_ = nullptr;
        selected_ = -1;
    }
    // Releases and removes the entry at the position; a selection on it is cleared, one behind it follows.
    void EraseEntry(std::uint32_t position) {
        ReleaseEntry(position);
        run_.erase(run_.begin() + position);
        if (selected_ == static_cast<std::int64_t>(position)) {
            ClearSelection();
        } else if (selected_ > static_cast<std::int64_t>(position)) {
            --selected_;
        }
    }
    // Inserts entries before the position; a selection at or behind it follows.
    void InsertEntries(std::uint32_t position, const std::vector<SequentialEntry>& entries) {
        run_.insert(run_.begin() + position, entries.begin(), entries.end());
        if (selected_ >= static_cast<std::int64_t>(position)) {
            selected_ += static_cast<std::int64_t>(entries.size());
        }
    }

    void ForcedCleanup() {
        const auto handling = reentrancy_.Handling();
        schedule_.CancelPosted();
        while (run_.size() >= 2 && run_.front().pending && DropFirstEntry()) {
        }
        while (run_.size() >= 2 && run_.back().pending && DropLastEntry()) {
        }
        lists::Check(!run_.empty(), u"m_RealizedItems.size() > 0", kSource, 600);
        lists::Check(head_ == 0, u"m_HeadIndex == 0", kSource, 601);
        lists::Check(tail_ + 1 == run_.size(), u"m_TailIndex == m_RealizedItems.size() - 1", kSource, 602);
    }
    void ScheduleCleanup() {
        if (schedule_.forceImmediate) {
            // Dropping entries under a handler would pull them from under the operation that fires it.
            if (!reentrancy_.IsHandling() || !reentrancy_.Defer([this] { ScheduleCleanup(); })) {
                ForcedCleanup();
            }
            return;
        }
        // Pending counts as none: unlike the random-access generator, a delay hint always holds.
        schedule_.Post(0, [this] { RunCleanup(); });
    }
    void RunCleanup() {
        schedule_.BeginRun(0);
        const std::uint32_t start = CleanupSchedule::Now();
        if (start - lastActivity_ > schedule_.idleDelay) {
            const auto handling = reentrancy_.Handling();
            const std::uint32_t half = schedule_.maximumPending >> 1;
            for (;;) {
                const bool dropped = (!run_.empty() && run_.front().pending && DropFirstEntry()) ||
                                     (!run_.empty() && run_.back().pending && DropLastEntry());
                if (!dropped) {
                    break;
                }
                const bool goOn = CleanupSchedule::Now() - start < CleanupSchedule::kSliceMilliseconds ||
                                  head_ > half || (!run_.empty() && run_.size() - tail_ > half);
                if (!goOn) {
                    break;
                }
            }
        }
        if (run_.size() > 1 && (run_.front().pending || run_.back().pending)) {
            ScheduleCleanup();
        }
    }

    // --- collection changes
    void Subscribe() {
        if (collection_ == nullptr) {
            return;
        }
        collection_->ItemsAdded.Connect(this, &SequentialItemGeneratorBase::OnItemsAdded);
        collection_->ItemsRemoved.Connect(this, &SequentialItemGeneratorBase::OnItemsRemoved);
        collection_->ItemsReplaced.Connect(this, &SequentialItemGeneratorBase::OnItemsReplaced);
        collection_->ItemsMoved.Connect(this, &SequentialItemGeneratorBase::OnItemsMoved);
        collection_->CollectionReset.Connect(this, &SequentialItemGeneratorBase::OnCollectionReset);
    }
    void Unsubscribe() {
        if (collection_ == nullptr) {
            return;
        }
        collection_->ItemsAdded.Disconnect(this, &SequentialItemGeneratorBase::OnItemsAdded);
        collection_->ItemsRemoved.Disconnect(this, &SequentialItemGeneratorBase::OnItemsRemoved);
        collection_->ItemsReplaced.Disconnect(this, &SequentialItemGeneratorBase::OnItemsReplaced);
        collection_->ItemsMoved.Disconnect(this, &SequentialItemGeneratorBase::OnItemsMoved);
        collection_->CollectionReset.Disconnect(this, &SequentialItemGeneratorBase::OnCollectionReset);
    }
    void OnItemsReplaced(std::uint32_t index, std::uint32_t count) {
        if (reentrancy_.Defer([this, index, count] { OnItemsReplaced(index, count); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        ResetNow();
        ItemsReplaced.Invoke(index, count);
    }
    void OnItemsMoved(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
        if (reentrancy_.Defer([this, from, to, count] { OnItemsMoved(from, to, count); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        ResetNow();
        ItemsMoved.Invoke(from, to, count);
    }
    void OnCollectionReset() {
        if (reentrancy_.Defer([this] { OnCollectionReset(); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        ResetNow();
        CollectionReset.Invoke();
    }

    void OnItemsAdded(std::uint32_t index, std::uint32_t count) {
        if (reentrancy_.Defer([this, index, count] { OnItemsAdded(index, count); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        if (!run_.empty() && count != 0) {
            if (index <= run_.front().index) {
                AddBeforeRun(index, count);
            } else if (index <= run_.back().index) {
                AddWithinRun(index, count);
            }
        }
        ItemsAdded.Invoke(index, count);
    }
    void AddBeforeRun(std::uint32_t index, std::uint32_t count) {
        for (const SequentialEntry& entry : run_) {
            entry.index += count;
        }
        const SequentialEntry& first = run_.front();
        if (!UsesHeaders() || !first.header || index + count != first.index || IsNewGroup(first.index)) {
            return;
        }
        // The new items join the header's group: the header no longer starts it.
        const bool onlyInWindow = head_ == 0 && tail_ == 0;
        EraseEntry(0);
        if (onlyInWindow) {
            // The window held nothing else: it restarts at the new first entry.
            head_ = tail_ = 0;
            if (!run_.empty()) {
                run_.front().pending = false;
            }
            return;
        }
        --tail_;
        if (head_ > 0) {
            --head_;
        }
    }
    void AddWithinRun(std::uint32_t index, std::uint32_t count) {
        std::uint32_t p = 0;
        while (run_[p].index < index) {
            ++p;
        }
        for (std::uint32_t i = p; i < run_.size(); ++i) {
            run_[i].index += count;
        }
        const bool uses = UsesHeaders();
        std::vector<SequentialEntry> added;
        for (std::uint32_t i = index; i < index + count; ++i) {
            if (uses && IsNewGroup(i)) {
                added.emplace_back(i, true);
            }
            added.emplace_back(i, false);
        }
        InsertEntries(p, added);
        std::int64_t net = static_cast<std::int64_t>(added.size());
        const std::uint32_t e = p + static_cast<std::uint32_t>(added.size());
        if (uses) {
            const bool newGroup = IsNewGroup(index + count);
            if (newGroup && !run_[e].header) {
                InsertEntries(e, {SequentialEntry(index + count, true)});
                ++net;
            } else if (!newGroup && run_[e].header) {
                EraseEntry(e);
                --net;
            }
        }
        if (head_ >= p) {
            head_ = static_cast<std::uint32_t>(head_ + net);
        }
        if (tail_ >= p) {
            tail_ = static_cast<std::uint32_t>(tail_ + net);
        }
        MarkOutsideWindowPending();
    }

    void OnItemsRemoved(std::uint32_t index, std::uint32_t count) {
        if (reentrancy_.Defer([this, index, count] { OnItemsRemoved(index, count); })) {
            return;
        }
        const auto handling = reentrancy_.Handling();
        if (!run_.empty() && count != 0) {
            RemoveFromRun(index, count);
        }
        ItemsRemoved.Invoke(index, count);
    }
    void RemoveFromRun(std::uint32_t index, std::uint32_t count) {
        ForcedCleanup();
        std::uint32_t position = 0;
        std::int64_t first = -1;
        while (position < run_.size()) {
            const SequentialEntry& entry = run_[position];
            if (entry.index >= index && entry.index - index < count) {
                EraseEntry(position);
                continue;
            }
            if (entry.index >= index + count) {
                entry.index -= count;
                lists::Check(entry.index < GetCount(), u"It->Index < GetCount()", kSource, 820);
                if (first < 0) {
                    first = position;
                }
            }
            ++position;
        }
        if (first > 0 && UsesHeaders()) {
            const auto e = static_cast<std::uint32_t>(first);
            const bool newGroup = IsNewGroup(run_[e].index);
            if (newGroup && !run_[e].header) {
                InsertEntries(e, {SequentialEntry(run_[e].index, true)});
            } else if (!newGroup && run_[e].header) {
                EraseEntry(e);
            }
        } else if (first == 0 && UsesHeaders() && run_.front().header && !HasHeader(run_.front().index)) {
            // Removed items before the run joined its first header's group to the one before: a header that
            // no longer starts a group would be followed by the previous group's items when the window grows.
            EraseEntry(0);
        }
        head_ = 0;
        tail_ = run_.empty() ? 0 : static_cast<std::uint32_t>(run_.size() - 1);
        while (head_ < tail_ && run_[head_].pending) {
            ++head_;
        }
        while (tail_ > head_ && run_[tail_].pending) {
            --tail_;
        }
        MarkOutsideWindowPending();
    }
    // Entries before the head and after the tail are pending, the window's entries are not.
    void MarkOutsideWindowPending() {
        for (std::uint32_t i = 0; i < run_.size(); ++i) {
            run_[i].pending = i < head_ || i > tail_;
        }
    }

    bool m_Initialized = false;
    CollectionPtr<T> collection_;
    SequentialRun run_;
    ItemPool headerPool_;
    ItemPool itemPool_;
    IItemHost* host_ = nullptr;
    Platform* platform_ = nullptr;
    Library* library_ = nullptr;
    NativeGroupFunction nativeGroupFunction_;
    std::uint32_t head_ = 0;
    std::uint32_t tail_ = 0;
    std::int64_t selected_ = -1;
    IListItem* selectedItem_ = nullptr;
    bool recycleItems_ = false;
    bool recycleHeaders_ = false;
    std::uint32_t lastActivity_ = 0;
    CleanupSchedule schedule_;
    GeneratorReentrancy reentrancy_;
    // Counts the resets, so that an operation that fired events sees whether one happened meanwhile.
    std::uint64_t resets_ = 0;
};

extern template class ONDREL_API SequentialItemGeneratorBase<int>;
extern template class ONDREL_API SequentialItemGeneratorBase<tarnwell::LuaObjectRef>;

}  // namespace ondrel
