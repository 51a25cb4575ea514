#pragma once
// A value that may be absent: a presence flag followed by the value, copied by value.
// The layout (flag first, then the value) is what the script bindings read, so it is kept as two plain fields.
// Without a value, Value holds a default-constructed T (an empty text for strings).

#include <utility>

namespace tarnwell {

template <class T>
struct optional {
    bool HasValue = false;
    T Value{};

    // Without a value.
    optional() = default;
    // With the given value.
    optional(T value) : HasValue(true), Value(std::move(value)) {}
};

}  // namespace tarnwell
