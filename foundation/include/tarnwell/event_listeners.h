#pragma once
// What can be connected to a script event: plain functions, member functions of an object, script
// functions (with an optional context value passed back first) and other events.

#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/ScriptArgument.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

namespace tarnwell {

template <class T>
class out_param;

}  // namespace tarnwell

namespace tarnwell::detail {

// What one argument of a firing held before a script listener ran: the value behind a result holder
// (out_param), nothing for any other argument.
template <class Arg>
struct ReplySlot {
    explicit ReplySlot(const Arg&) {}
    void Restore() const {}
};
template <class T>
struct ReplySlot<out_param<T>*> {
    explicit ReplySlot(out_param<T>* holder) : holder(holder) {
        if (holder != nullptr && holder->IsValid()) {
            before.emplace(holder->Peek());
        }
    }
    void Restore() const {
        if (before) {
            holder->Revert(*before);
        }
    }

    out_param<T>* holder;
    std::optional<T> before;
};

template <class Arg>
using ReplySlotOf = ReplySlot<std::remove_cv_t<std::remove_reference_t<Arg>>>;

// A script listener that raises counts as not replying: what it wrote into the firing's result holders before
// it raised is taken back, so the holders show the replies of the listeners before it.
template <class... Args>
class ReplyCheckpoint {
public:
    explicit ReplyCheckpoint(const Args&... args) : slots_(ReplySlotOf<Args>(args)...) {}
    void Restore() const {
        std::apply([](const auto&... slot) { (slot.Restore(), ...); }, slots_);
    }

private:
    std::tuple<ReplySlotOf<Args>...> slots_;
};

enum class ListenerKind : std::int32_t { Function = 0, MemberFunction = 1, LuaFunction = 2, Event = 3 };

template <class Signature>
class IListener;

// A listener of events whose listeners take Args and give R (void: no result).
template <class R, class... Args>
class IListener<R(Args...)> {
public:
    virtual ~IListener() = default;

    // Delivers one firing.
    virtual R Invoke(Args... args) = 0;
    // A new listener equal to this one, with the same connected flag.
    virtual std::unique_ptr<IListener> Clone() const = 0;
    virtual ListenerKind Kind() const = 0;
    // Whether `other` stands for the same connection.
    virtual bool Equals(const IListener& other) const = 0;
    // Equal listeners give equal hashes, so an event finds a connection among many without comparing
    // it with every other one.
    virtual std::size_t Hash() const = 0;

    // Set while the listener belongs to an event's connections; cleared by a disconnection during a
    // firing, until the firing removes it.
    bool IsConnected() const { return connected_; }
    void SetConnected(bool connected) { connected_ = connected; }

protected:
    IListener() = default;
    IListener(const IListener&) = default;
    IListener& operator=(const IListener&) = default;

private:
    bool connected_ = false;
};

template <class Signature>
class FunctionListener;

template <class R, class... Args>
class FunctionListener<R(Args...)> final : public IListener<R(Args...)> {
public:
    using Function = R (*)(Args...);

    explicit FunctionListener(Function function) : function_(function) {}

    R Invoke(Args... args) override { return function_(args...); }
    std::unique_ptr<IListener<R(Args...)>> Clone() const override {
        return std::make_unique<FunctionListener>(*this);
    }
    ListenerKind Kind() const override { return ListenerKind::Function; }
    bool Equals(const IListener<R(Args...)>& other) const override {
        const auto* same = dynamic_cast<const FunctionListener*>(&other);
        return same != nullptr && same->function_ == function_;
    }
    std::size_t Hash() const override { return std::hash<Function>{}(function_); }

private:
    Function function_;
};

template <class Signature, class T>
class MemberFunctionListener;

template <class R, class... Args, class T>
class MemberFunctionListener<R(Args...), T> final : public IListener<R(Args...)> {
public:
    using Method = R (T::*)(Args...);

    MemberFunctionListener(T* object, Method method) : object_(object), method_(method) {}

    R Invoke(Args... args) override { return (object_->*method_)(args...); }
    std::unique_ptr<IListener<R(Args...)>> Clone() const override {
        return std::make_unique<MemberFunctionListener>(*this);
    }
    ListenerKind Kind() const override { return ListenerKind::MemberFunction; }
    bool Equals(const IListener<R(Args...)>& other) const override {
        const auto* same = dynamic_cast<const MemberFunctionListener*>(&other);
        return same != nullptr && same->object_ == object_ && same->method_ == method_;
    }
    std::size_t Hash() const override { return std::hash<const T*>{}(object_); }

private:
    T* object_;
    Method method_;
};

template <class Signature>
class LuaFunctionListener;

// A script function, called through its state's protected call with the state's error handler and
// post-call hook; a failing call is reported there, gives "no result" (R's empty value) and leaves the
// firing's result holders as they were before it (ReplyCheckpoint).
template <class R, class... Args>
class LuaFunctionListener<R(Args...)> final : public IListener<R(Args...)> {
public:
    // Holds the function and the context only when `function` is a script function; any other value
    // gives a listener that does nothing (and equals only another such listener).
    LuaFunctionListener(const LuaObjectRef& function, const LuaObjectRef& context) {
        if (function.GetType() == LUA_TFUNCTION) {
            function_ = function;
            context_ = context;
        }
    }

    R Invoke(Args... args) override {
        if (!function_.IsSet()) {
            return R();
        }
        LuaStateContext* const context = lua_getawesomedata(function_.GetRecord()->GetState());
        constexpr int kValues = 2 + static_cast<int>(sizeof...(Args));
        if (context == nullptr || lua_checkstack(context->GetState(), kValues + 1) == 0) {
            return R();
        }
        context->Push(function_);
        int argumentCount = (0 + ... + ScriptArgumentValues<std::remove_cv_t<std::remove_reference_t<Args>>>::value);
        if (context_.IsSet()) {
            context->Push(context_);
            ++argumentCount;
        }
        (ScriptArgument<std::remove_cv_t<std::remove_reference_t<Args>>>::Push(*context, args), ...);
        const ReplyCheckpoint<Args...> checkpoint(args...);
        // From here on this listener may already be gone (a script may destroy the event's owner):
        // only locals are used.
        if constexpr (std::is_void_v<R>) {
            if (context->Call(argumentCount, 0) != 0) {
                checkpoint.Restore();
            }
        } else {
            lua_State* const state = context->GetState();
            if (context->Call(argumentCount, 1) != 0) {
                checkpoint.Restore();
            }
            R result = ScriptResult<R>::Read(state, -1);
            lua_pop(state, 1);
            return result;
        }
    }
    std::unique_ptr<IListener<R(Args...)>> Clone() const override {
        return std::make_unique<LuaFunctionListener>(*this);
    }
    ListenerKind Kind() const override { return ListenerKind::LuaFunction; }
    bool Equals(const IListener<R(Args...)>& other) const override {
        const auto* same = dynamic_cast<const LuaFunctionListener*>(&other);
        return same != nullptr && same->function_ == function_ && same->context_ == context_;
    }
    std::size_t Hash() const override { return std::hash<const void*>{}(function_.GetRecord()); }

private:
    LuaObjectRef function_;
    LuaObjectRef context_;
};

}  // namespace tarnwell::detail
