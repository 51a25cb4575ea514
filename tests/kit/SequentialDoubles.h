#pragma once
// Test doubles for sequential lists: items that take the focus on request, and a sequential generator over a
// list of entry heights that keeps its run in a deque, revives entries that left the window and never cleans
// them up, so a layout test sees exactly the window the layout asked for. No headers.
// Header-only: the kit library itself does not link the engine.

#include "kit/ListDoubles.h"
#include "ondrel/lists/ISequentialItemGenerator.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace testkit {

// A list item whose Focus succeeds when `focusable` is set, counting the calls, and that notes its collection
// index in `updates` (when set) on every update.
class FocusItem : public ondrel::IListItem {
public:
    explicit FocusItem(std::uint32_t index) : index(index) {}

    bool GetSelected() const override { return selected; }
    void SetSelected(bool value) override { selected = value; }
    using ondrel::IListItem::Focus;
    bool Focus() override {
        ++focusCalls;
        return focusable;
    }
    void Update(ondrel::UpdateContext& /*context*/) override {
        if (updates != nullptr) {
            updates->push_back(index);
        }
    }

    std::uint32_t index;
    std::vector<std::uint32_t>* updates = nullptr;
    bool selected = false;
    bool focusable = true;
    int focusCalls = 0;
};

class FakeSequentialGenerator : public ondrel::ISequentialItemGenerator {
public:
    // One entry per height; a height of 0 takes the layout's effective item size.
    explicit FakeSequentialGenerator(std::vector<float> heights) : heights(std::move(heights)) {}
    ~FakeSequentialGenerator() override { Reset(); }

    bool GetForceImmediateCleanup() override { return false; }
    void SetForceImmediateCleanup(bool) override {}
    void HintDelayVirtualization() override {}
    void HintEnableVirtualization() override {}
    std::uint32_t GetMaximumItemsPendingCleanup() override { return 10; }
    void SetMaximumItemsPendingCleanup(std::uint32_t) override {}
    std::uint32_t GetCleanupIdleDelay() override { return 1000; }
    void SetCleanupIdleDelay(std::uint32_t) override {}
    bool IsFiring() const override { return false; }
    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(heights.size()); }

    bool IsInitialized() override { return host_ != nullptr; }
    void Initialize(ondrel::IItemHost* host, ondrel::Platform*, ondrel::Library*) override { host_ = host; }
    void Finalize() override {
        Reset();
        host_ = nullptr;
    }
    void SetStartIndex(std::uint32_t index) override {
        Reset();
        if (index < GetCount()) {
            run.push_back({index, nullptr});
        }
    }
    bool HasItemsBeforeHead() override { return !run.empty() && run[head].index > 0; }
    bool HasItemsAfterTail() override { return !run.empty() && run[tail].index != GetCount() - 1; }
    bool MovePreviousHead() override {
        if (run.empty()) {
            return false;
        }
        if (head > 0) {
            --head;
            return true;
        }
        if (run.front().index == 0) {
            return false;
        }
        run.push_front({run.front().index - 1, nullptr});
        ++tail;
        if (selected >= 0) {
            ++selected;
        }
        return true;
    }
    bool MoveNextTail() override {
        if (run.empty()) {
            return false;
        }
        if (tail + 1 < run.size()) {
            ++tail;
            return true;
        }
        if (run.back().index + 1 >= GetCount()) {
            return false;
        }
        run.push_back({run.back().index + 1, nullptr});
        ++tail;
        return true;
    }
    bool MoveNextHead() override {
        if (run.size() > 1 && head < tail) {
            ++head;
            return true;
        }
        return false;
    }
    bool MovePreviousTail() override {
        if (run.size() > 1 && head < tail) {
            --tail;
            return true;
        }
        return false;
    }
    void Reset() override {
        ++resets;
        for (Entry& entry : run) {
            Release(entry);
        }
        run.clear();
        head = tail = 0;
        selected = -1;
    }
    std::uint32_t GetHeadIndex() override { return head; }
    std::uint32_t GetTailIndex() override { return tail; }
    std::uint32_t GetRealizedItemCount() override { return static_cast<std::uint32_t>(run.size()); }
    std::uint32_t RealizedIndexToCollectionIndex(std::uint32_t i) override { return run.at(i).index; }
    ondrel::IListItem* GetItem(std::uint32_t i) override {
        if (i >= run.size() || host_ == nullptr) {
            return nullptr;
        }
        Entry& entry = run[i];
        if (entry.item == nullptr) {
            entry.item = new FocusItem(entry.index);
            entry.item->focusable = focusable;
            entry.item->updates = &updated;
            host_->HostItem(entry.item);
        }
        return entry.item;
    }
    // The collection index of the item at the realized index, or -1 when it has no item.
    std::int64_t IndexOfItem(std::uint32_t i) { return run.at(i).item ? std::int64_t{run[i].item->index} : -1; }
    bool IsRealizedItemAHeader(std::uint32_t) override { return false; }
    std::int32_t GetRealizedIndexForItem(ondrel::Node* node) override {
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (run[i].item != nullptr && static_cast<ondrel::Node*>(run[i].item) == node) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }
    ondrel::IListItem* GetChildNodeFromObject(ondrel::Node* node) override {
        const std::int32_t i = GetRealizedIndexForItem(node);
        return i < 0 ? nullptr : run[static_cast<std::size_t>(i)].item;
    }
    ondrel::Vector3F GetRealizedItemSize(std::uint32_t i, const ondrel::Vector3F&, const ondrel::Vector3F& itemSize,
                                         const ondrel::Vector3F&) override {
        const float height = heights.at(run.at(i).index);
        return ondrel::Vector3F(itemSize.x, height == 0.0f ? itemSize.y : height, 0.0f);
    }
    void SelectRealizedIndex(std::int32_t i) override { selected = i; }
    bool SelectObject(ondrel::Node* node) override {
        selected = node == nullptr ? -1 : GetRealizedIndexForItem(node);
        return true;
    }
    std::int32_t GetSelectedIndex() override {
        return selected >= 0 && static_cast<std::size_t>(selected) < run.size() ? selected : -1;
    }
    bool GetRecycleItems() override { return false; }
    void SetRecycleItems(bool) override {}
    bool GetRecycleHeaders() override { return false; }
    void SetRecycleHeaders(bool) override {}
    tarnwell::SwigScriptObject GetScriptObject() override { return {}; }

    struct Entry {
        std::uint32_t index;
        FocusItem* item;
    };

    std::vector<float> heights;
    std::deque<Entry> run;
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    std::int32_t selected = -1;
    int resets = 0;
    // Whether items made from now on take the focus.
    bool focusable = true;
    // The collection indices of the items updated, in order.
    std::vector<std::uint32_t> updated;

private:
    void Release(Entry& entry) {
        if (entry.item != nullptr) {
            host_->UnhostItem(entry.item);
            delete entry.item;
            entry.item = nullptr;
        }
    }

    ondrel::IItemHost* host_ = nullptr;
};

}  // namespace testkit
