/*
 * Sorts bytes into the classes the tokenizer tests for, using a table built at compile time. Each
 * class is one bit of a byte's entry, so a byte can be in several and a test is one lookup and one
 * mask.
 */
#pragma once
// The tokenizer's byte classes, looked up in one table. Bytes above 127 belong to no class.

#include <array>
#include <cstdint>
#include <string_view>

namespace ekhtml {

enum CharacterClass : std::uint8_t {
    kTagName = 1 << 0,
    kBlank = 1 << 1,
    kAttributeNameStart = 1 << 2,
    kAttributeName = 1 << 3,
    kUnquotedValue = 1 << 4,
    kLetter = 1 << 5,
};

namespace detail {

constexpr std::array<std::uint8_t, 256> MakeClassTable() {
    std::array<std::uint8_t, 256> table{};
    // Or-ing lets a byte collect classes from several calls: "-" gets 1 and 8 from one and 16 from
    // another, 25 in all.
    auto add = [&table](std::string_view members, std::uint8_t classes) {
        for (const char c : members) table[static_cast<unsigned char>(c)] |= classes;
    };
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr std::string_view kDigits = "0123456789";
    add(kLetters, kLetter | kTagName | kAttributeNameStart | kAttributeName | kUnquotedValue);
    add(kDigits, kTagName | kAttributeName | kUnquotedValue);
    add("-.", kTagName | kAttributeName);
    add("_", kAttributeNameStart | kAttributeName);
    add("\t\n\v\f\r ", kBlank);
    // Quotes, blanks, "<" and ">" are left out and so end an unquoted value, while "=" and "/"
    // belong to it.
    add("!#$%&()*+-./:=?@]_~", kUnquotedValue);
    return table;
}

inline constexpr std::array<std::uint8_t, 256> kClassTable = MakeClassTable();

}  // namespace detail

constexpr bool Is(char byte, CharacterClass characterClass) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    return (detail::kClassTable[static_cast<unsigned char>(byte)] & characterClass) != 0;
}

}  // namespace ekhtml
