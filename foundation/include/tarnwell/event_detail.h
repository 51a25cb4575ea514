#pragma once
// The connection list shared by every script event: ordered connections, deferred removal while the
// event fires (re-entrant firings included), the connection-count callback, and a guard that ends a
// firing at once when a listener destroys the event. Connected listeners are also indexed by their hash,
// so that connecting and disconnecting stay cheap however many listeners an event has (every contact a
// page made follows its database until the collector frees it).

#include "tarnwell/CallbackFunctor.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/event_listeners.h"

#include <boost/ptr_container/ptr_list.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>

namespace tarnwell::detail {

// The face of an event that scripts receive: connect and disconnect a script function, with or
// without a context value that is passed back to it as the first argument.
class ILuaEvent {
public:
    virtual ~ILuaEvent() = default;

    // Connects the function with the context (a nil context is none); a nil function does nothing.
    virtual void connect(LuaObjectRef function, LuaObjectRef context) = 0;
    virtual void connect(LuaObjectRef function) = 0;
    // Removes the connection made with exactly this function and context (or without context).
    virtual void disconnect(LuaObjectRef function, LuaObjectRef context) = 0;
    virtual void disconnect(LuaObjectRef function) = 0;
};

template <class Signature>
class LuaEventBase;

template <class R, class... Args>
class LuaEventBase<R(Args...)> {
public:
    using Listener = IListener<R(Args...)>;

    LuaEventBase() = default;
    // Clones every listener with its connected flag; the copy is not firing and has no count callback.
    LuaEventBase(const LuaEventBase& other) {
        for (const Listener& listener : other.listeners_) {
            listeners_.push_back(listener.Clone().release());
            if (listener.IsConnected()) {
                Index(std::prev(listeners_.end()));
            }
        }
    }
    LuaEventBase& operator=(const LuaEventBase&) = delete;
    // A firing in progress stops after the listener that destroyed the event.
    ~LuaEventBase() {
        for (FiringFrame* frame = innermostFiring_; frame != nullptr; frame = frame->outer) {
            frame->eventDestroyed = true;
        }
    }

    // Appends the listener unless an equal listener is connected (then it is dropped and the result is
    // false). After a connection the count callback hears the number of listeners in the list, those
    // disconnected during a firing and not yet removed included. A null listener throws
    // boost::bad_pointer.
    bool Connect(std::unique_ptr<Listener> listener) {
        if (listener) {
            if (FindConnected(*listener) != connected_.end()) {
                return false;
            }
            listener->SetConnected(true);
        }
        listeners_.push_back(listener.release());
        Index(std::prev(listeners_.end()));
        if (countCallback_) {
            countCallback_(static_cast<std::int32_t>(listeners_.size()));
        }
        return true;
    }
    bool Connect(R (*function)(Args...)) {
        return Connect(std::make_unique<FunctionListener<R(Args...)>>(function));
    }
    template <class T>
    bool Connect(T* object, R (T::*method)(Args...)) {
        return Connect(std::make_unique<MemberFunctionListener<R(Args...), T>>(object, method));
    }

    // Removes the first connected listener equal to the given one: at once, or while the event fires
    // by clearing its connected flag (the firing removes it later). The count callback is not called.
    void Disconnect(const Listener& listener) {
        const auto found = FindConnected(listener);
        if (found == connected_.end()) {
            return;
        }
        const Position position = found->second;
        connected_.erase(found);
        if (IsFiring()) {
            position->SetConnected(false);
        } else {
            listeners_.erase(position);
        }
    }
    // Removes every listener: at once, or while the event fires by clearing their connected flags.
    void DisconnectAll() {
        connected_.clear();
        if (IsFiring()) {
            for (Listener& listener : listeners_) {
                listener.SetConnected(false);
            }
        } else {
            listeners_.clear();
        }
    }
    void Disconnect(R (*function)(Args...)) { Disconnect(FunctionListener<R(Args...)>(function)); }
    template <class T>
    void Disconnect(T* object, R (T::*method)(Args...)) {
        Disconnect(MemberFunctionListener<R(Args...), T>(object, method));
    }

    // Called with the number of listeners after every accepted connection; empty by default.
    void SetCountCallback(CallbackFunctor callback) { countCallback_ = std::move(callback); }

    // Listeners in the list, those waiting for removal included.
    std::size_t GetListenerCount() const { return listeners_.size(); }
    bool IsEmpty() const { return listeners_.empty(); }
    bool IsFiring() const { return innermostFiring_ != nullptr; }

protected:
    // Calls `deliver(listener)` for every connected listener in connection order, including those
    // connected meanwhile; the outermost firing removes disconnected listeners as it passes them.
    // Returns false when a listener destroyed the event (nothing of it may be touched then).
    template <class Deliver>
    bool Fire(Deliver&& deliver) {
        if (listeners_.empty()) {
            return true;
        }
        FiringFrame frame(*this);
        for (auto it = listeners_.begin(); it != listeners_.end();) {
            if (it->IsConnected()) {
                deliver(*it);
                if (frame.eventDestroyed) {
                    return false;
                }
                ++it;
            } else if (frame.outer == nullptr) {
                it = listeners_.erase(it);
            } else {
                ++it;
            }
        }
        return true;
    }

private:
    using Position = typename boost::ptr_list<Listener>::iterator;
    using ConnectedIndex = std::unordered_multimap<std::size_t, Position>;

    // The connected listener equal to `listener`; Connect keeps at most one such.
    typename ConnectedIndex::iterator FindConnected(const Listener& listener) {
        const auto [first, last] = connected_.equal_range(listener.Hash());
        for (auto it = first; it != last; ++it) {
            if (it->second->Equals(listener)) {
                return it;
            }
        }
        return connected_.end();
    }
    void Index(Position position) { connected_.emplace(position->Hash(), position); }

    // One firing in progress; firings of one event nest, so their frames form a stack on the call stack.
    struct FiringFrame {
        explicit FiringFrame(LuaEventBase& event) : event(event), outer(event.innermostFiring_) {
            event.innermostFiring_ = this;
        }
        FiringFrame(const FiringFrame&) = delete;
        FiringFrame& operator=(const FiringFrame&) = delete;
        ~FiringFrame() {
            if (!eventDestroyed) {
                event.innermostFiring_ = outer;
            }
        }

        LuaEventBase& event;
        FiringFrame* const outer;
        bool eventDestroyed = false;
    };

    // Declared in this order so that destruction drops the count callback before the listeners.
    boost::ptr_list<Listener> listeners_;
    // Exactly the connected listeners of `listeners_`, by the hash they had when they connected.
    ConnectedIndex connected_;
    CallbackFunctor countCallback_;
    FiringFrame* innermostFiring_ = nullptr;
};

}  // namespace tarnwell::detail
