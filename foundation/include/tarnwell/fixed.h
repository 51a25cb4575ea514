#pragma once
// tarnwell::fixed: the signed 16.16 fixed-point number of the engine and the scripts.
// The number is raw / 65536 (range -32768 ... 32768 - 2^-16, one unit 2^-16).
// Results that do not fit the range saturate to the nearest end; no operation traps.

#include <cstdint>
#include <limits>

namespace tarnwell {

class fixed {
public:
    constexpr fixed() = default;

    static constexpr fixed FromRaw(std::int32_t raw) { return fixed(raw); }
    // n × 65536; |n| beyond the range saturates.
    static constexpr fixed FromInt(std::int32_t n) { return Saturated(std::int64_t{n} * 65536); }
    // From the bits of a single-precision float, truncating toward zero. Magnitudes below 2^-16 (down to
    // 2^-121) give one unit with the sign kept; smaller ones, infinities and NaN give 0; 32768 and beyond saturate.
    static fixed FromFloat(float value);
    static constexpr fixed Max() { return fixed(std::numeric_limits<std::int32_t>::max()); }
    static constexpr fixed Min() { return fixed(std::numeric_limits<std::int32_t>::min()); }

    constexpr std::int32_t raw() const { return raw_; }
    // The integer part, rounded toward minus infinity (-0.5 gives -1).
    constexpr std::int32_t ToInt() const { return raw_ >> 16; }
    float ToFloat() const { return static_cast<float>(raw_) / 65536.0f; }

    // Sine and cosine of an angle in radians; both are multiples of 4 raw units, within a few dozen units
    // of the exact values.
    static void SinCos(fixed angle, fixed& sine, fixed& cosine);
    // Tangent of an angle in radians (a multiple of 4 raw units; the tangent of 0 is -32 raw units, at π/2
    // it is finite: 153335512 raw units).
    static fixed Tan(fixed angle);
    // Square root with 8 significant fractional bits, rounded to nearest; negative values give 0.
    static fixed Sqrt(fixed value);

    friend constexpr bool operator==(fixed a, fixed b) { return a.raw_ == b.raw_; }
    friend constexpr bool operator!=(fixed a, fixed b) { return a.raw_ != b.raw_; }
    friend constexpr bool operator<(fixed a, fixed b) { return a.raw_ < b.raw_; }
    friend constexpr bool operator<=(fixed a, fixed b) { return a.raw_ <= b.raw_; }
    friend constexpr bool operator>(fixed a, fixed b) { return a.raw_ > b.raw_; }
    friend constexpr bool operator>=(fixed a, fixed b) { return a.raw_ >= b.raw_; }

    friend constexpr fixed operator+(fixed a, fixed b) { return Saturated(std::int64_t{a.raw_} + b.raw_); }
    friend constexpr fixed operator-(fixed a, fixed b) { return Saturated(std::int64_t{a.raw_} - b.raw_); }
    constexpr fixed operator-() const { return Saturated(-std::int64_t{raw_}); }
    // The larger operand (the second on equality) loses its lowest bit before the 64-bit product, which is
    // then shifted right by 15: 65537 × 65537 raw gives 65537 raw.
    friend constexpr fixed operator*(fixed a, fixed b);
    // (a × 65536) / b truncated toward zero; x / 0 saturates by the sign of x, 0 / 0 gives 0.
    friend constexpr fixed operator/(fixed a, fixed b);

    constexpr fixed& operator+=(fixed other) { return *this = *this + other; }
    constexpr fixed& operator-=(fixed other) { return *this = *this - other; }
    constexpr fixed& operator*=(fixed other) { return *this = *this * other; }
    constexpr fixed& operator/=(fixed other) { return *this = *this / other; }

private:
    constexpr explicit fixed(std::int32_t raw) : raw_(raw) {}

    static constexpr fixed Saturated(std::int64_t raw) {
        if (raw > std::numeric_limits<std::int32_t>::max()) return Max();
        if (raw < std::numeric_limits<std::int32_t>::min()) return Min();
        return fixed(static_cast<std::int32_t>(raw));
    }

    std::int32_t raw_ = 0;
};

constexpr fixed operator*(fixed a, fixed b) {
    std::int64_t larger = a.raw_;
    std::int64_t other = b.raw_;
    if (a.raw_ <= b.raw_) {
        larger = b.raw_;
        other = a.raw_;
    }
    return fixed::Saturated(((larger >> 1) * other) >> 15);
}

constexpr fixed operator/(fixed a, fixed b) {
    if (b.raw_ == 0) {
        if (a.raw_ == 0) return fixed();
        return a.raw_ > 0 ? fixed::Max() : fixed::Min();
    }
    return fixed::Saturated(std::int64_t{a.raw_} * 65536 / b.raw_);
}

}  // namespace tarnwell
