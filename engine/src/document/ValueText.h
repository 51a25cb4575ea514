#pragma once
// The text forms of values in XML documents: decimal numbers separated by a comma that follows each number
// directly (white space may come before a number and after the comma, none between number and comma).

#include "ondrel/Color.h"
#include "platform/Text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace ondrel::document {

namespace detail {

inline constexpr const char16_t* kSignedFormats[] = {u"%d", u"%d, %d", u"%d, %d, %d", u"%d, %d, %d, %d"};

template <std::size_t N, std::size_t... I>
int ScanInto(std::u16string_view text, std::array<std::int32_t, N>& words, std::index_sequence<I...>) {
    return platform::Scan(text, kSignedFormats[N - 1], &words[I]...);
}

}  // namespace detail

// Reads N (1 to 4) signed numbers ("%d, %d, ...") from text into words, storing each one as it converts,
// so a text that stops matching leaves the numbers read before it. Returns how many converted.
template <std::size_t N>
std::size_t ScanIntegers(const char16_t* text, std::array<std::int32_t, N>& words) {
    static_assert(N >= 1 && N <= std::size(detail::kSignedFormats));
    const int converted = detail::ScanInto(std::u16string_view(text), words, std::make_index_sequence<N>());
    return converted > 0 ? static_cast<std::size_t>(converted) : 0;
}

// Reads "%u, %u, %u, %u" (red, green, blue, alpha; the low byte of each number). Stores only when all four
// converted; a negative number does not convert.
bool ScanColor(const char16_t* text, Color& out);

}  // namespace ondrel::document
