#pragma once
// GeneratorReentrancy: how a generator stays consistent when the handlers of its own events call back into it.
// While it handles something (a collection change, a reset, a clean-up slice), the structural changes that
// handlers ask for wait on the movie's dispatcher and then run in order; an item whose own event is firing
// when it must be deleted is deleted from the dispatcher once that is over. A generator whose events fire or
// that handles something must not be deleted either (IGenerator::IsFiring, DeleteWhenIdle). UI thread only.

#include "ondrel/Export.h"
#include "tarnwell/ThreadDispatcher.h"

#include <boost/function.hpp>

#include <vector>

namespace ondrel {

class IListItem;

class ONDREL_API GeneratorReentrancy {
public:
    // Counts one nested firing or handling for as long as it lives.
    class Scope {
    public:
        explicit Scope(int& depth) : depth_(depth) { ++depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { --depth_; }

    private:
        int& depth_;
    };

    GeneratorReentrancy() = default;
    GeneratorReentrancy(const GeneratorReentrancy&) = delete;
    GeneratorReentrancy& operator=(const GeneratorReentrancy&) = delete;
    // Cancels the waiting changes and deletes the items still waiting.
    ~GeneratorReentrancy();

    // Takes a client key of the dispatcher for what waits (null: nothing can wait, changes run at once).
    // Cancels the changes that waited on an earlier binding.
    void Bind(CThreadDispatcher* dispatcher);
    // Cancels the waiting changes and forgets the dispatcher; items waiting for deletion stay until their
    // events are over and a later deletion or the destructor takes them.
    void Unbind();

    // While the generator handles something: the structural changes of handlers wait.
    Scope Handling() { return Scope(handling_); }
    // While one of the generator's events fires.
    Scope Firing() { return Scope(firing_); }
    bool IsHandling() const { return handling_ != 0; }
    bool IsFiring() const { return firing_ != 0 || handling_ != 0; }

    // While the generator handles something, or changes wait already, queues `change` behind them and answers
    // true; otherwise false: the caller makes the change now.
    bool Defer(boost::function<void()> change);
    // Drops the waiting changes.
    void CancelDeferred();

    // Deletes the item now (nothing for null), or, while one of its own events is firing, once it is over.
    void Delete(IListItem* item);
    // Deletes the waiting items whose events are over.
    void DeleteWaiting();

private:
    CThreadDispatcher* dispatcher_ = nullptr;
    CThreadDispatcher::ClientId key_ = 0;
    int deferred_ = 0;
    // Set while a queued change runs.
    int replaying_ = 0;
    int handling_ = 0;
    int firing_ = 0;
    std::vector<IListItem*> doomed_;
};

}  // namespace ondrel
