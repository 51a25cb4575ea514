#include "platform/Text.h"

#include "LengthModifier.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <type_traits>

namespace platform {
namespace {

// ll, I64, I, j, z, t and L all select 64-bit integers (L and ll a double for floating conversions).
enum class Length { None, Char, Short, Long, LongLong, Int32 };

struct Conversion {
    bool suppress = false;
    std::size_t width = 0;  // 0: none
    Length length = Length::None;
    char16_t letter = 0;
    std::u16string_view set;  // the members of %[...] as written, '^' excluded
    bool negated = false;
};

constexpr std::u16string_view kConversions = u"diuxXocsfeEgGn%[";

Length ParseLength(const char16_t*& p) {
    switch (ParseLengthModifier(p)) {
    case LengthModifier::None: return Length::None;
    case LengthModifier::Char: return Length::Char;
    case LengthModifier::Short: return Length::Short;
    case LengthModifier::Long: return Length::Long;
    case LengthModifier::Int32: return Length::Int32;
    default: return Length::LongLong;
    }
}

// The set of %[: a ']' right after '[' or "[^" is a member; the set ends at the next ']'.
bool ParseSet(const char16_t*& p, Conversion& c) {
    if (*p == u'^') {
        c.negated = true;
        ++p;
    }
    const char16_t* start = p;
    if (*p == u']') ++p;
    while (*p != 0 && *p != u']') ++p;
    if (*p == 0) return false;
    c.set = std::u16string_view(start, static_cast<std::size_t>(p - start));
    ++p;
    return true;
}

// Parses the directive after '%'; false when it is incomplete or names no conversion.
bool ParseConversion(const char16_t*& p, Conversion& c) {
    if (*p == u'*') {
        c.suppress = true;
        ++p;
    }
    for (; IsDigit(*p); ++p) {
        c.width = std::min<std::size_t>(c.width * 10 + static_cast<std::size_t>(*p - u'0'),
                                        std::numeric_limits<std::size_t>::max() / 10);
    }
    c.length = ParseLength(p);
    if (*p == 0 || kConversions.find(*p) == std::u16string_view::npos) return false;
    c.letter = *p++;
    return c.letter != u'[' || ParseSet(p, c);
}

// A member followed by '-' and another member (not the closing one) is a range.
bool InSet(const Conversion& c, char16_t unit) {
    const std::u16string_view set = c.set;
    bool found = false;
    for (std::size_t i = 0; i < set.size() && !found; ++i) {
        if (i + 2 < set.size() && set[i + 1] == u'-' && set[i] <= set[i + 2]) {
            found = unit >= set[i] && unit <= set[i + 2];
            i += 2;
        } else {
            found = unit == set[i];
        }
    }
    return found != c.negated;
}

int KindBits(ScanArg::Kind kind) {
    switch (kind) {
    case ScanArg::Kind::Int16:
    case ScanArg::Kind::UInt16: return 16;
    case ScanArg::Kind::Int32:
    case ScanArg::Kind::UInt32: return 32;
    case ScanArg::Kind::Int64:
    case ScanArg::Kind::UInt64: return 64;
    default: return 0;
    }
}

// Integers fill a target of the size the length modifier names, of either signedness; 'l' fills a 32- or
// 64-bit target (the device's long and this machine's long).
bool Accepts(const Conversion& c, ScanArg::Kind kind) {
    switch (c.letter) {
    case u's':
    case u'c':
    case u'[': return kind == ScanArg::Kind::Text16 && (c.length == Length::None || c.length == Length::Long);
    case u'f':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        if (c.length == Length::None) return kind == ScanArg::Kind::Float;
        return kind == ScanArg::Kind::Double && (c.length == Length::Long || c.length == Length::LongLong);
    default: {
        const int bits = KindBits(kind);
        switch (c.length) {
        case Length::None:
        case Length::Int32: return bits == 32;
        case Length::Short: return bits == 16;
        case Length::Long: return bits == 32 || bits == 64;
        case Length::LongLong: return bits == 64;
        case Length::Char: return false;
        }
        return false;
    }
    }
}

// The number as read: its sign and its magnitude, saturated at 2^64 - 1.
struct Integer {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

void Store(const ScanArg& target, Integer value) {
    const auto storeSigned = [&](auto* out) {
        using T = std::remove_pointer_t<decltype(out)>;
        const std::uint64_t max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (!value.negative) {
            *out = static_cast<T>(std::min(value.magnitude, max));
        } else if (value.magnitude > max) {
            *out = std::numeric_limits<T>::min();
        } else {
            *out = static_cast<T>(-static_cast<T>(value.magnitude));
        }
    };
    const auto storeUnsigned = [&](auto* out) {
        using T = std::remove_pointer_t<decltype(out)>;
        const std::uint64_t max = std::numeric_limits<T>::max();
        *out = value.negative ? T{0} : static_cast<T>(std::min(value.magnitude, max));
    };
    void* out = target.target();
    switch (target.kind()) {
    case ScanArg::Kind::Int16: return storeSigned(static_cast<std::int16_t*>(out));
    case ScanArg::Kind::UInt16: return storeUnsigned(static_cast<std::uint16_t*>(out));
    case ScanArg::Kind::Int32: return storeSigned(static_cast<std::int32_t*>(out));
    case ScanArg::Kind::UInt32: return storeUnsigned(static_cast<std::uint32_t*>(out));
    case ScanArg::Kind::Int64: return storeSigned(static_cast<std::int64_t*>(out));
    case ScanArg::Kind::UInt64: return storeUnsigned(static_cast<std::uint64_t*>(out));
    default: return;
    }
}

int DigitValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return 99;
}

// The field of the conversion being read: the input from pos up to end (the width's limit).
struct Field {
    std::u16string_view input;
    std::size_t pos;
    std::size_t end;

    bool has(std::size_t ahead = 0) const { return pos + ahead < end; }
    char16_t at(std::size_t ahead = 0) const { return input[pos + ahead]; }
};

// Reads an integer of the conversion's base. The unsigned conversions refuse a leading '-', so that
// "-1" never reads as a huge unsigned number.
std::optional<Integer> ReadInteger(Field& f, char16_t letter) {
    Integer value;
    if (f.has() && (f.at() == u'+' || f.at() == u'-')) {
        value.negative = f.at() == u'-';
        if (value.negative && letter != u'd' && letter != u'i') return std::nullopt;
        ++f.pos;
    }
    int base = letter == u'o' ? 8 : (letter == u'x' || letter == u'X') ? 16 : 10;
    const bool hexPrefix =
        f.has(2) && f.at() == u'0' && (f.at(1) == u'x' || f.at(1) == u'X') && DigitValue(f.at(2)) < 16;
    if ((base == 16 || letter == u'i') && hexPrefix) {
        base = 16;
        f.pos += 2;
    } else if (letter == u'i' && f.has() && f.at() == u'0') {
        base = 8;
    }
    std::size_t digits = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    for (; f.has() && DigitValue(f.at()) < base; ++f.pos, ++digits) {
        const auto digit = static_cast<std::uint64_t>(DigitValue(f.at()));
        const auto b = static_cast<std::uint64_t>(base);
        value.magnitude = value.magnitude > (kMax - digit) / b ? kMax : value.magnitude * b + digit;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// Reads a floating number the way C's strtod does in the "C" locale; out-of-range values saturate to
// infinity (or become zero).
bool ReadFloating(Field& f, const ScanArg* target) {
    std::string ascii;
    for (std::size_t i = 0; f.has(i) && f.at(i) < 0x80; ++i) ascii.push_back(static_cast<char>(f.at(i)));
    const char* begin = ascii.c_str();
    char* end = nullptr;
    if (target && target->kind() == ScanArg::Kind::Float) {
        const float value = strtof_l(begin, &end, CLocale());
        if (end != begin) *static_cast<float*>(target->target()) = value;
    } else {
        const double value = strtod_l(begin, &end, CLocale());
        if (end != begin && target) *static_cast<double*>(target->target()) = value;
    }
    if (end == begin) return false;
    f.pos += static_cast<std::size_t>(end - begin);
    return true;
}

// Copies units into a text target with its terminator; false when they do not fit.
bool StoreText(const ScanArg* target, std::u16string_view units) {
    if (!target) return true;
    auto* buffer = static_cast<char16_t*>(target->target());
    if (units.size() >= target->capacity()) {
        if (target->capacity() > 0) buffer[0] = 0;
        return false;
    }
    units.copy(buffer, units.size());
    buffer[units.size()] = 0;
    return true;
}

// The units a %c field takes: its width, 1 without one.
std::size_t CharCount(const Conversion& c) { return c.width == 0 ? 1 : c.width; }

// Reads a text field; a %c field must hold all its units (the caller checks the input has them).
bool ReadText(Field& f, const Conversion& c, const ScanArg* target) {
    const std::size_t start = f.pos;
    if (c.letter == u'c') {
        f.pos += CharCount(c);
    } else {
        while (f.has() && (c.letter == u'[' ? InSet(c, f.at()) : !IsSpace(f.at()))) ++f.pos;
        if (f.pos == start) return false;
    }
    return StoreText(target, f.input.substr(start, f.pos - start));
}

}  // namespace

int ScanV(std::u16string_view input, const char16_t* format, const ScanArg* args, std::size_t count) {
    if (!format) return 0;
    std::size_t pos = 0;
    std::size_t nextArg = 0;
    int assigned = 0;
    bool converted = false;  // a conversion (assigned or suppressed) has completed
    const auto skipSpace = [&] {
        while (pos < input.size() && IsSpace(input[pos])) ++pos;
    };
    const auto inputEnded = [&] { return converted ? assigned : -1; };

    for (const char16_t* p = format; *p != 0;) {
        if (IsSpace(*p)) {
            while (IsSpace(*p)) ++p;
            skipSpace();
            continue;
        }
        if (*p != u'%') {
            if (pos >= input.size()) return inputEnded();
            if (input[pos] != *p) return assigned;
            ++pos;
            ++p;
            continue;
        }
        ++p;
        Conversion c;
        if (!ParseConversion(p, c)) return assigned;
        if (c.letter == u'%') {
            skipSpace();
            if (pos >= input.size()) return inputEnded();
            if (input[pos] != u'%') return assigned;
            ++pos;
            continue;
        }
        const ScanArg* target = nullptr;
        if (!c.suppress) {
            if (nextArg >= count || !Accepts(c, args[nextArg].kind())) return assigned;
            target = &args[nextArg++];
        }
        if (c.letter == u'n') {
            if (target) Store(*target, Integer{false, pos});
            continue;
        }
        if (c.letter != u'c' && c.letter != u'[') skipSpace();
        if (pos >= input.size()) return inputEnded();
        // A %c field cut short by the end of the input fails as an input that ended before it.
        if (c.letter == u'c' && input.size() - pos < CharCount(c)) return inputEnded();

        Field field{input, pos, c.width == 0 ? input.size() : std::min(input.size(), pos + c.width)};
        bool ok;
        if (c.letter == u's' || c.letter == u'c' || c.letter == u'[') {
            ok = ReadText(field, c, target);
        } else if (c.letter == u'f' || c.letter == u'e' || c.letter == u'E' || c.letter == u'g' || c.letter == u'G') {
            ok = ReadFloating(field, target);
        } else {
            const auto value = ReadInteger(field, c.letter);
            ok = value.has_value();
            if (ok && target) Store(*target, *value);
        }
        if (!ok) return assigned;
        pos = field.pos;
        converted = true;
        if (target) ++assigned;
    }
    return assigned;
}

}  // namespace platform
