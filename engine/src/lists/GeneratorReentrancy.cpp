/*
 * Holds back changes asked for while a handler runs, and deletes items once they are no longer
 * firing their own events. Both kinds of work are posted under one key, so cancelling drops them
 * together.
 */
#include "ondrel/lists/GeneratorReentrancy.h"

#include "ondrel/lists/IListItem.h"

#include <utility>

namespace ondrel {

GeneratorReentrancy::~GeneratorReentrancy() {
    // Posted calls hold a pointer to this object, so they are cancelled before anything is freed.
    CancelDeferred();
    for (IListItem* item : doomed_) {
        delete item;
    }
}

void GeneratorReentrancy::Bind(CThreadDispatcher* dispatcher) {
    Unbind();
    dispatcher_ = dispatcher;
    if (dispatcher_ != nullptr) {
        key_ = dispatcher_->NextClientId();
    }
}

void GeneratorReentrancy::Unbind() {
    CancelDeferred();
    dispatcher_ = nullptr;
}

// False tells the caller to make the change itself, now. Outside a handler, a change is still
// queued when others wait, so that it does not overtake them.
bool GeneratorReentrancy::Defer(boost::function<void()> change) {
    // A change that runs from the queue goes ahead of those behind it: queueing it again would reorder them.
    if (dispatcher_ == nullptr || (handling_ == 0 && (deferred_ == 0 || replaying_ != 0))) {
        return false;
    }
    ++deferred_;
    dispatcher_->Post(key_, [this, change] {
        --deferred_;
        const Scope replaying(replaying_);
        change();
    });
    return true;
}

void GeneratorReentrancy::CancelDeferred() {
    if (dispatcher_ != nullptr) {
        dispatcher_->Cancel(key_);
    }
    deferred_ = 0;
}

void GeneratorReentrancy::Delete(IListItem* item) {
    if (item == nullptr) {
        return;
    }
    if (!item->IsFiringOwnEvent()) {
        delete item;
        return;
    }
    doomed_.push_back(item);
    if (dispatcher_ != nullptr) {
        dispatcher_->Post(key_, [this] { DeleteWaiting(); });
    }
}

void GeneratorReentrancy::DeleteWaiting() {
    std::vector<IListItem*> waiting;
    // The list is emptied first, because deleting an item may lead back into Delete, which appends
    // to it.
    for (IListItem* item : std::exchange(doomed_, {})) {
        if (item->IsFiringOwnEvent()) {
            waiting.push_back(item);
        } else {
            delete item;
        }
    }
    doomed_.insert(doomed_.end(), waiting.begin(), waiting.end());
}

}  // namespace ondrel
