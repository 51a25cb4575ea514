#pragma once
// HookReply<T>: one firing of a hook whose listeners reply through result holders: a value and the handled flag.
// The holders handed to the listeners write here only while the reply lives, so the owner keeps it for
// exactly the firing; a listener that kept a holder afterwards gets a script error when it uses it. A script
// listener that raises takes back what it wrote (tarnwell::detail::ReplyCheckpoint): the answer is that of the
// listeners that returned.

#include "tarnwell/event.h"
#include "tarnwell/out_param.h"

#include <utility>

namespace ondrel {

template <class T>
class HookReply {
public:
    // `fallback` is the answer when no listener sets the handled flag; `valueType`, when given, is where the
    // owner keeps the script type the value's holder reaches scripts as (tarnwell::out_param).
    explicit HookReply(T fallback, void* const* valueType = nullptr)
        : fallback_(fallback), value_(std::move(fallback)), valueHolder_(value_, firing_, valueType) {}
    HookReply(const HookReply&) = delete;
    HookReply& operator=(const HookReply&) = delete;

    tarnwell::out_param<T>* Value() { return &valueHolder_; }
    tarnwell::out_param<bool>* Handled() { return &handledHolder_; }

    bool IsHandled() const { return handled_; }
    // The value a listener replied with when one set the handled flag, else the fallback: a value stored
    // without the flag is not used.
    const T& Answer() const { return handled_ ? value_ : fallback_; }

private:
    T fallback_;
    T value_;
    bool handled_ = false;
    tarnwell::FiringLifetime firing_;
    tarnwell::out_param<T> valueHolder_;
    tarnwell::out_param<bool> handledHolder_{handled_, firing_};
};

}  // namespace ondrel
