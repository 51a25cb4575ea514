#pragma once
// Test doubles for the engine's lists: an item host that attaches items under a plain node and records what
// the generator asks of it, with a dispatcher the test drains; list items that count themselves; a generator
// that makes them; and a collection that fires each of the five change events with any count.
// Header-only: the kit library itself does not link the engine.

#include "ondrel/Node.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/lists/IItemHost.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "tarnwell/ThreadDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace testkit {

// A list view stand-in: hosted items become children of `hostObject`, so scene-node look-ups climb to it.
class FakeItemHost : public ondrel::IItemHost {
public:
    FakeItemHost() = default;
    // Items still hosted are detached, never deleted: their generator owns them.
    ~FakeItemHost() override {
        for (ondrel::Node* node : std::set<ondrel::Node*>(hosted)) {
            hostObject.Detach(node);
        }
    }

    void HostItem(ondrel::Node* node) override {
        ++hostCalls;
        hosted.insert(node);
        hostObject.Attach(node);
    }
    void UnhostItem(ondrel::Node* node) override {
        ++unhostCalls;
        hosted.erase(node);
        hostObject.Detach(node);
    }
    ondrel::Vector3F GetViewport() override { return viewport; }
    ondrel::Node* GetHostObject() override { return &hostObject; }
    void RequestUpdate() override { ++updateRequests; }
    CThreadDispatcher* GetDispatcher() override { return withDispatcher ? &dispatcher : nullptr; }

    // Runs the requests queued now, as one frame step of the movie would; requests they post wait.
    void RunFrame() {
        for (int queued = static_cast<int>(posted); queued > 0; --queued) {
            --posted;
            dispatcher.ProcessOne();
        }
    }
    std::size_t Queued() const { return posted; }

    ondrel::Node hostObject;
    std::set<ondrel::Node*> hosted;
    ondrel::Vector3F viewport{480.0f, 640.0f, 0.0f};
    int hostCalls = 0;
    int unhostCalls = 0;
    int updateRequests = 0;
    bool withDispatcher = true;
    CThreadDispatcher dispatcher;

private:
    std::size_t posted = 0;
    boost::signals2::scoped_connection counting_{dispatcher.RequestPosted.connect([this] { ++posted; })};
};

// How many counted items were made and how many live.
struct ItemCounter {
    int created = 0;
    int live = 0;
};

// A list item that counts itself and remembers its data.
class CountedItem : public ondrel::IListItem {
public:
    explicit CountedItem(ItemCounter& counter) : counter_(counter) {
        ++counter_.created;
        ++counter_.live;
    }
    ~CountedItem() override { --counter_.live; }

    bool GetSelected() const override { return selected_; }
    void SetSelected(bool selected) override {
        if (selected == selected_) {
            return;
        }
        selected_ = selected;
        (selected ? OnSelected : OnDeselected).Invoke(this);
    }

private:
    ItemCounter& counter_;
    bool selected_ = false;
};

// A generator of counted items, with an optional head and tail item.
template <class T>
class CountedGenerator : public ondrel::ItemGeneratorBase<T> {
public:
    explicit CountedGenerator(ondrel::ICollection<T>* collection, bool head = false, bool tail = false)
        : ondrel::ItemGeneratorBase<T>(collection), head_(head), tail_(tail) {}

    tarnwell::SwigScriptObject GetScriptObject() override { return {}; }
    ondrel::IListItem* CreateItem() override { return failCreate ? nullptr : new CountedItem(items); }
    bool HasHeadItem() override { return head_; }
    ondrel::IListItem* CreateHeadItem() override { return new CountedItem(heads); }
    bool HasTailItem() override { return tail_; }
    ondrel::IListItem* CreateTailItem() override { return new CountedItem(tails); }

    ItemCounter items;
    ItemCounter heads;
    ItemCounter tails;
    bool failCreate = false;

private:
    bool head_;
    bool tail_;
};

// A collection that fires whichever of the five events a test asks for, with any count.
template <class T>
class ScriptedCollection : public ondrel::ICollection<T> {
public:
    ScriptedCollection() = default;
    explicit ScriptedCollection(std::vector<T> values) : values_(std::move(values)) {}

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(values_.size()); }
    T* GetItem(std::uint32_t index) override { return index < values_.size() ? &values_[index] : nullptr; }

    void Add(std::uint32_t index, const std::vector<T>& values) {
        values_.insert(values_.begin() + index, values.begin(), values.end());
        this->ItemsAdded.Invoke(index, static_cast<std::uint32_t>(values.size()));
    }
    void Remove(std::uint32_t index, std::uint32_t count) {
        values_.erase(values_.begin() + index, values_.begin() + index + count);
        this->ItemsRemoved.Invoke(index, count);
    }
    void Replace(std::uint32_t index, const std::vector<T>& values) {
        std::copy(values.begin(), values.end(), values_.begin() + index);
        this->ItemsReplaced.Invoke(index, static_cast<std::uint32_t>(values.size()));
    }
    // The count items at `from` move so that they start at `to` in the new order.
    void Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
        std::vector<T> moved(values_.begin() + from, values_.begin() + from + count);
        values_.erase(values_.begin() + from, values_.begin() + from + count);
        values_.insert(values_.begin() + to, moved.begin(), moved.end());
        this->ItemsMoved.Invoke(from, to, count);
    }
    void ResetTo(std::vector<T> values) {
        values_ = std::move(values);
        this->CollectionReset.Invoke();
    }

    const std::vector<T>& values() const { return values_; }

private:
    std::vector<T> values_;
};

}  // namespace testkit
