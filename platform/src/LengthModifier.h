#pragma once
// The length modifiers that the formatter and the scanner both read.

#include <string_view>

namespace platform {

enum class LengthModifier {
    None,
    Char,         // hh
    Short,        // h
    Long,         // l
    LongLong,     // ll
    Int64,        // I64
    Int32,        // I32
    PointerSize,  // I
    LongDouble,   // L
    Max,          // j
    Size,         // z
    PtrDiff,      // t
};

// Advances p past the prefix when the format continues with it (the terminator matches no prefix unit).
inline bool TakePrefix(const char16_t*& p, std::u16string_view prefix) {
    std::size_t i = 0;
    while (i < prefix.size() && p[i] == prefix[i]) ++i;
    if (i < prefix.size()) return false;
    p += prefix.size();
    return true;
}

// Reads hh h ll l I64 I32 I L j z t, longest first; None when p starts with none of them.
inline LengthModifier ParseLengthModifier(const char16_t*& p) {
    if (TakePrefix(p, u"hh")) return LengthModifier::Char;
    if (TakePrefix(p, u"h")) return LengthModifier::Short;
    if (TakePrefix(p, u"ll")) return LengthModifier::LongLong;
    if (TakePrefix(p, u"l")) return LengthModifier::Long;
    if (TakePrefix(p, u"I64")) return LengthModifier::Int64;
    if (TakePrefix(p, u"I32")) return LengthModifier::Int32;
    if (TakePrefix(p, u"I")) return LengthModifier::PointerSize;
    if (TakePrefix(p, u"L")) return LengthModifier::LongDouble;
    if (TakePrefix(p, u"j")) return LengthModifier::Max;
    if (TakePrefix(p, u"z")) return LengthModifier::Size;
    if (TakePrefix(p, u"t")) return LengthModifier::PtrDiff;
    return LengthModifier::None;
}

}  // namespace platform
