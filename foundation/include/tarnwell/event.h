#pragma once
// Script events: members of native objects that scripts and native code connect listeners to and that
// the owner fires. tarnwell::event<Args...> has listeners without result; tarnwell::result_event<R,
// Args...> collects one result per listener, and the last listener's result counts. Both are seen by
// scripts as tarnwell::detail::ILuaEvent and can themselves be connected to another event.
// UI thread only; firing is re-entrant, and a listener may even destroy the event's owner.

#include "tarnwell/event_detail.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace tarnwell {

namespace detail {

template <class Signature>
class basic_event;

template <class R, class... Args>
class basic_event<R(Args...)> : public IListener<R(Args...)>, public ILuaEvent, public LuaEventBase<R(Args...)> {
    using Base = LuaEventBase<R(Args...)>;
    using Listener = IListener<R(Args...)>;

public:
    basic_event() = default;
    basic_event(const basic_event&) = default;
    basic_event& operator=(const basic_event&) = delete;

    // Fires: calls every connected listener in connection order with the arguments. For an event with
    // a result, gives the last listener's result (R's empty value when no listener ran).
    R Invoke(Args... args) override {
        if constexpr (std::is_void_v<R>) {
            this->Fire([&](Listener& listener) { listener.Invoke(args...); });
        } else {
            R result{};
            Invoke(result, args...);
            return result;
        }
    }

    // Fires an event with a result: stores each listener's result in `result`, so the last one counts;
    // `result` keeps its value when no listener runs.
    template <class Result = R, std::enable_if_t<!std::is_void_v<Result>, int> = 0>
    void Invoke(Result& result, Args... args) {
        this->Fire([&](Listener& listener) { result = listener.Invoke(args...); });
    }

    std::unique_ptr<Listener> Clone() const override { return std::make_unique<basic_event>(*this); }
    ListenerKind Kind() const override { return ListenerKind::Event; }
    bool Equals(const Listener& other) const override { return &other == this; }
    std::size_t Hash() const override { return std::hash<const Listener*>{}(this); }

    void connect(LuaObjectRef function, LuaObjectRef context) override {
        if (function.IsSet()) {
            this->Connect(std::make_unique<LuaFunctionListener<R(Args...)>>(function, context));
        }
    }
    void connect(LuaObjectRef function) override { connect(std::move(function), LuaObjectRef()); }
    void disconnect(LuaObjectRef function, LuaObjectRef context) override {
        if (function.IsSet()) {
            this->Disconnect(LuaFunctionListener<R(Args...)>(function, context));
        }
    }
    void disconnect(LuaObjectRef function) override { disconnect(std::move(function), LuaObjectRef()); }
};

}  // namespace detail

// The lifetime of one firing: its owner makes one just before it fires and lets it go when the listeners
// have returned. Result holders (out_param) and values lent to the listeners keep its life token, so a holder
// or a script handle that a listener keeps knows that its firing is over.
class FiringLifetime : public ScriptVisible {
public:
    FiringLifetime() = default;
    FiringLifetime(const FiringLifetime&) = delete;
    FiringLifetime& operator=(const FiringLifetime&) = delete;
};

template <class... Args>
using event = detail::basic_event<void(Args...)>;

template <class... Args>
using LuaEvent = event<Args...>;

template <class R, class... Args>
using result_event = detail::basic_event<R(Args...)>;

}  // namespace tarnwell
