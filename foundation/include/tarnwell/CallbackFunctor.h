#pragma once
// A holder of one callable that takes either nothing or one 32-bit integer, such as the connection
// count that an event reports. A callable without argument simply does not see the integer.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace tarnwell {

class CallbackFunctor {
public:
    // Empty: calling does nothing.
    CallbackFunctor() = default;

    template <class Callable,
              std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, CallbackFunctor>, int> = 0>
    CallbackFunctor(Callable callable) : function_(Adapt(std::move(callable))) {}

    // A static function bound to an object pointer: calling runs function(object).
    template <class T>
    CallbackFunctor(T* object, void (*function)(T*))
        : function_([object, function](std::int32_t) { function(object); }) {}

    explicit operator bool() const { return static_cast<bool>(function_); }

    // Runs the callable (with `argument` when it takes one); nothing when empty.
    void operator()(std::int32_t argument = 0) const {
        if (function_) {
            function_(argument);
        }
    }

private:
    template <class Callable>
    static std::function<void(std::int32_t)> Adapt(Callable callable) {
        if constexpr (std::is_invocable_v<Callable&, std::int32_t>) {
            return callable;
        } else {
            static_assert(std::is_invocable_v<Callable&>, "a callback takes nothing or one std::int32_t");
            return [callable = std::move(callable)](std::int32_t) mutable { callable(); };
        }
    }

    std::function<void(std::int32_t)> function_;
};

}  // namespace tarnwell
