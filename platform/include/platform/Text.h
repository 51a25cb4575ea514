#pragma once
// Text handling of the platform layer: UTF-8 <-> UTF-16 conversion, narrow-text decoding, case mapping,
// and the system's 16-bit printf-style formatter and scanner. Nothing here depends on the C locale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// ---- UTF-8 <-> UTF-16 -------------------------------------------------------------------------------------
// A lone surrogate is carried through UTF-8 as its three-byte form (ED A0 80 ... ED BF BF), so
// Utf8ToUtf16(Utf16ToUtf8(s)) == s for every UTF-16 text s, well-formed or not.

// Lenient: every malformed sequence becomes U+FFFD (one per maximal ill-formed subpart).
std::u16string Utf8ToUtf16(std::string_view utf8);
// Strict: no value when the bytes are not UTF-8 (lone surrogates in three-byte form are accepted).
std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view utf8);
// The units strict decoding of utf8 gives when it is UTF-8, and never fewer than it writes before failing on
// bytes that are not: one a sequence's first byte, two for a four-byte sequence's.
std::size_t Utf16UnitCount(std::string_view utf8);
// Strict decoding into out, which holds at least Utf16UnitCount(utf8) units: the units written, or no value
// when the bytes are not UTF-8 (out then holds an unspecified part of the text).
std::optional<std::size_t> Utf8ToUtf16Strict(std::string_view utf8, char16_t* out);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The most UTF-8 bytes that `units` UTF-16 units can need: three each (a surrogate pair needs four for two).
constexpr std::size_t MaxUtf8Bytes(std::size_t units) { return 3 * units; }
// Writes the UTF-8 form of `units` little-endian UTF-16 units at bytes (a file's byte order, read the same on
// any host) into out, which holds at least MaxUtf8Bytes(units) bytes; returns the bytes written, no terminator.
std::size_t LittleEndianUtf16ToUtf8(const std::uint8_t* bytes, std::size_t units, char* out);

// ---- Narrow text --------------------------------------------------------------------------------------------
// Narrow text is the device's ANSI code page (Windows-1252), decoded the same way on every machine.
// No value when a byte has no character in that code page (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<std::u16string> DecodeNarrow(std::string_view narrow);
// Encodes to Windows-1252; a character without a narrow form becomes '?' (a surrogate pair is one character).
std::string EncodeNarrow(std::u16string_view text);

// ---- Case mapping and classification (simple, one unit to one unit, locale-independent) --------------------
char16_t ToLower(char16_t unit);
char16_t ToUpper(char16_t unit);
bool IsSpace(char16_t unit);  // space, \t, \n, \v, \f, \r and the Unicode space separators
bool IsDigit(char16_t unit);  // '0'...'9' only

// ---- Formatter ----------------------------------------------------------------------------------------------
// printf-style conversions d i u x X o c s p f g e G E %, flags "-+ #0", width and precision (numbers or *,
// a '*' taking an int argument; a negative width means '-', a negative precision none), length modifiers
// hh h l ll I64 I32 I (and L, j, z, t, accepted).
// - Integers: the argument (signed or unsigned) is cut to the modifier's width as C reads it: 32 bits without
//   one, and for l as well (the device's long); 64 bits for ll, I64, I, j, z, t. d/i read it as signed.
// - Text: %s and %ls take 16-bit text, %hs and %S narrow text (decoded with DecodeNarrow; a byte without a
//   character prints U+FFFD). %c takes a 16-bit unit, %hc and %C a narrow character. A null text prints
//   "(null)". Width and precision count 16-bit units.
// - f e E g G print exactly the digits of C's printf in the "C" locale, whatever the process locale.
// - %p prints the address in upper-case hexadecimal, zero-filled to the width of a pointer.
// A directive takes its arguments in C's order ('*' width, '*' precision, value). The first of them that is
// missing or of the wrong kind prints a marker such as "<?d>" instead of the conversion, and the directive
// takes no further argument; it never reads past the arguments given. A '%' that starts no known conversion
// (including %n, which never writes) is printed as written.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Floating, Text16, Text8, Pointer };

    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T> &&
                                            !std::is_same_v<T, char>, int> = 0>
    FormatArg(T value) : kind_(Kind::Signed), signed_(value) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> &&
                                            !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>, int> = 0>
    FormatArg(T value) : kind_(Kind::Unsigned), unsigned_(value) {}
    FormatArg(bool value) : kind_(Kind::Signed), signed_(value ? 1 : 0) {}
    FormatArg(char value) : kind_(Kind::Signed), signed_(static_cast<unsigned char>(value)) {}
    FormatArg(char16_t unit) : kind_(Kind::Unsigned), unsigned_(unit) {}
    FormatArg(double value) : kind_(Kind::Floating), floating_(value) {}
    FormatArg(float value) : kind_(Kind::Floating), floating_(value) {}
    FormatArg(const char16_t* text) : kind_(Kind::Text16), text16_(text) {}
    FormatArg(char16_t* text) : kind_(Kind::Text16), text16_(text) {}
    FormatArg(const char* text) : kind_(Kind::Text8), text8_(text) {}
    FormatArg(char* text) : kind_(Kind::Text8), text8_(text) {}
    FormatArg(const void* pointer) : kind_(Kind::Pointer), pointer_(pointer) {}
    FormatArg(std::nullptr_t) : kind_(Kind::Pointer), pointer_(nullptr) {}
    // Any string type whose data() gives zero-terminated 16-bit text (std::u16string, BString). A view is
    // not zero-terminated and is refused: pass std::u16string(view).
    template <class S, std::enable_if_t<std::is_convertible_v<decltype(std::declval<const S&>().data()),
                                                              const char16_t*> &&
                                            !std::is_same_v<S, std::u16string_view>, int> = 0>
    FormatArg(const S& text) : kind_(Kind::Text16), text16_(text.data()) {}

    Kind kind() const { return kind_; }
    std::int64_t asSigned() const { return signed_; }
    std::uint64_t asUnsigned() const { return unsigned_; }
    double asFloating() const { return floating_; }
    const char16_t* asText16() const { return text16_; }
    const char* asText8() const { return text8_; }
    const void* asPointer() const { return pointer_; }

private:
    Kind kind_;
    union {
        std::int64_t signed_;
        std::uint64_t unsigned_;
        double floating_;
        const char16_t* text16_;
        const char* text8_;
        const void* pointer_;
    };
};

// Formats with the given arguments; a null format gives "<NULL>".
std::u16string FormatV(const char16_t* format, const FormatArg* args, std::size_t count);

template <class... Args>
std::u16string Format(const char16_t* format, const Args&... args) {
    const FormatArg list[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(nullptr)};
    return FormatV(format, list, sizeof...(Args));
}

// ---- Scanner ------------------------------------------------------------------------------------------------
// scanf-style: conversions d i u x X o c s f e E g G %, [set], %n, width, '*' suppression, length modifiers
// h l ll I64 I32 (and L, j, z, t, accepted). White space in the format matches any amount of white space
// (IsSpace), none included; every conversion but c, [ and n skips white space first. Text after the last
// conversion is ignored.
// - Integers fill a target of the modifier's size of either signedness: 32 bits without one, 16 for h,
//   64 for ll/I64, and 32 or 64 for l (the device's long is 32 bits, this machine's 64). A value outside
//   the target's range saturates to it (a negative value in an unsigned target gives 0).
// - u, o, x and X refuse a leading '-': the field fails, so "-1" is never read as a huge unsigned number.
// - f, e, g read a float, with l or L a double, as C's strtod in the "C" locale; overflow gives infinity.
// - %s, %c (width units, default 1) and %[ fill a text buffer with a terminator; a field that does not fit
//   the capacity fails (the buffer gets empty text) and is never cut short silently. A %c field whose units
//   the input ends before is an input failure and leaves the buffer as it was.
// Returns the number of fields assigned, or -1 when the input ended before the first conversion completed.
// A missing target, or one of the wrong kind, stops the scan at that conversion; so does a matching failure
// or an unknown conversion. A null format assigns nothing.
class ScanArg {
public:
    enum class Kind { Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double, Text16 };

    ScanArg(std::int16_t* target) : kind_(Kind::Int16), target_(target) {}
    ScanArg(std::uint16_t* target) : kind_(Kind::UInt16), target_(target) {}
    ScanArg(std::int32_t* target) : kind_(Kind::Int32), target_(target) {}
    ScanArg(std::uint32_t* target) : kind_(Kind::UInt32), target_(target) {}
    ScanArg(long* target) : kind_(Kind::Int64), target_(target) {}
    ScanArg(unsigned long* target) : kind_(Kind::UInt64), target_(target) {}
    ScanArg(long long* target) : kind_(Kind::Int64), target_(target) {}
    ScanArg(unsigned long long* target) : kind_(Kind::UInt64), target_(target) {}
    ScanArg(float* target) : kind_(Kind::Float), target_(target) {}
    ScanArg(double* target) : kind_(Kind::Double), target_(target) {}
    // %s, %c and %[ write zero-terminated text into a buffer of the given capacity (terminator included).
    ScanArg(char16_t* buffer, std::size_t capacity) : kind_(Kind::Text16), target_(buffer), capacity_(capacity) {}

    Kind kind() const { return kind_; }
    void* target() const { return target_; }
    std::size_t capacity() const { return capacity_; }

private:
    Kind kind_;
    void* target_;
    std::size_t capacity_ = 0;
};

int ScanV(std::u16string_view input, const char16_t* format, const ScanArg* args, std::size_t count);

template <class... Args>
int Scan(std::u16string_view input, const char16_t* format, Args... args) {
    const ScanArg list[sizeof...(Args) + 1] = {ScanArg(args)..., ScanArg(static_cast<int*>(nullptr))};
    return ScanV(input, format, list, sizeof...(Args));
}

}  // namespace platform
