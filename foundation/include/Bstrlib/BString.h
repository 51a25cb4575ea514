#pragma once
// BString: the system's one string type. A value type over 16-bit code units (UTF-16) that copies in
// constant time by sharing a counted record and copies the record before any change while it is shared.
//
// Failures are reported through the platform's debug output, not thrown; the string then keeps its
// previous text unless the operation says otherwise. Only three things throw: exhausted memory while
// creating a record (std::bad_alloc), a null pointer given to __UTF8ToBString / __ASCIIToBString, and
// narrow text that cannot be decoded (both std::invalid_argument).
//
// Positions, lengths and counts are in 16-bit units; -1 as a search result means "not found".
// "Text" arguments are zero-terminated 16-bit text; the string itself may hold NUL units.

#include "Bstrlib/tagbstring.h"
#include "platform/Text.h"
#include "tarnwell/optional.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace Bstrlib {

class BString;

// An ordered list of strings: joined by the list constructor, filled by BString::Split.
using BStringList = std::vector<BString>;

class BString {
public:
    // ---- construction -------------------------------------------------------------------------------------
    // Empty, without a record.
    BString() noexcept = default;
    // A copy of zero-terminated text; a null pointer leaves the string empty (and is reported).
    BString(const char16_t* text);
    // A copy of text in a record of at least minimumCapacity units.
    BString(std::int32_t minimumCapacity, const char16_t* text);
    // Exactly count units (NULs included).
    BString(const char16_t* units, std::int32_t count);
    // One unit.
    explicit BString(char16_t unit);
    // Shares other's record.
    BString(const BString& other) noexcept;
    BString(BString&& other) noexcept;
    // A copy of a record's length units.
    explicit BString(const tagbstring& record);
    // The pieces joined with separator between neighbours.
    BString(const BStringList& pieces, char16_t separator);
    ~BString();

    // ---- access -------------------------------------------------------------------------------------------
    // Zero-terminated units; never null (an empty string gives static empty text). Valid while the string
    // lives unchanged.
    const char16_t* data() const noexcept;
    std::int32_t length() const noexcept;
    // Units the record holds, terminator included; 0 while the string has no record.
    std::int32_t capacity() const noexcept;
    // Reference to unit i (the string is made unique first). An index outside 0...length-1 is reported and
    // gives a reference to a scratch unit that reads 0 and whose writes change nothing. The reference is
    // valid until the string is next copied or changed.
    char16_t& at(std::int32_t i);
    // Unit i, or 0 (reported) when i is outside 0...length-1.
    char16_t at(std::int32_t i) const;
    // Unit i, or 0 when i is outside 0...length-1.
    char16_t operator[](std::int32_t i) const noexcept;

    // ---- assignment ---------------------------------------------------------------------------------------
    BString& operator=(const BString& other) noexcept;
    BString& operator=(BString&& other) noexcept;
    // A null pointer counts as empty text.
    BString& operator=(const char16_t* text);
    BString& operator=(char16_t unit);
    BString& operator=(const tagbstring& record);

    // ---- concatenation ------------------------------------------------------------------------------------
    // Appending a string to itself works.
    BString& operator+=(const BString& other);
    BString& operator+=(const char16_t* text);
    BString& operator+=(char16_t unit);

    // ---- comparison ---------------------------------------------------------------------------------------
    bool operator==(const BString& other) const noexcept;
    // True when the units equal the text and the text ends exactly at length(); a null text is false.
    bool operator==(const char16_t* text) const;
    bool operator!=(const BString& other) const noexcept { return !(*this == other); }
    bool operator!=(const char16_t* text) const { return !(*this == text); }
    bool operator<(const BString& other) const;
    bool operator<=(const BString& other) const;
    // Three-way comparison in code-unit order: the first differing pair gives (left - right); a NUL common
    // to both at one position ends the comparison as equal; otherwise the longer string is greater (+-1).
    std::int32_t Compare(const BString& other) const noexcept;
    // As Compare after lowering each unit, without the NUL rule; when one string is a prefix of the other,
    // the lowered next unit of the longer one (negated when other is longer), or +-256 when that unit is 0.
    std::int32_t caselessCompare(const BString& other) const noexcept;
    std::int32_t caselessCmp(const BString& other) const noexcept;
    // 1 when the strings are equal ignoring case, else 0.
    std::int32_t caselessEqual(const BString& other) const noexcept;

    // ---- search -------------------------------------------------------------------------------------------
    std::int32_t find(const char16_t* text) const;
    std::int32_t find(const char16_t* text, std::int32_t pos) const;
    std::int32_t find(char16_t unit, std::int32_t pos = 0) const;
    std::int32_t findcaseless(const char16_t* text) const;
    // Last occurrence starting at or before pos.
    std::int32_t reversefind(const char16_t* text, std::int32_t pos) const;
    // First position at or after pos whose unit is in set.
    std::int32_t findchr(const char16_t* set, std::int32_t pos) const;
    // Last position at or before pos whose unit is in set (pos == length starts at the last unit).
    std::int32_t reversefindchr(const char16_t* set, std::int32_t pos) const;

    // ---- changes ------------------------------------------------------------------------------------------
    // Makes the capacity larger than n by the growth rule.
    void alloc(std::int32_t n);
    // Inserts text at pos; a pos past the end first pads the gap with spaces.
    void insert(std::int32_t pos, const BString& text);
    // Inserts count copies of fill at pos; a pos past the end fills the gap with fill too.
    void insertchrs(std::int32_t pos, std::int32_t count, char16_t fill);
    // Replaces len units at pos by text; a gap before pos is padded with fill.
    void replace(std::int32_t pos, std::int32_t len, const BString& text, char16_t fill = u' ');
    // Deletes len units at pos (a negative pos shortens len and starts at 0).
    void remove(std::int32_t pos, std::int32_t len);
    // Shortens to n units when n < length.
    void trunc(std::int32_t n);
    // Remove the leading / trailing units that are in set.
    void ltrim(const char16_t* set);
    void rtrim(const char16_t* set);
    void toupper();
    void tolower();
    // Replace every occurrence of find, left to right, without overlap; replacements are not searched again.
    void findreplace(const char16_t* find, const char16_t* replacement);
    void findreplacecaseless(const char16_t* find, const char16_t* replacement);
    // Replaces the contents with printf-style formatted text (see platform::Format: %s and %ls are 16-bit
    // text, BString included; %hs narrow text; %c a 16-bit unit). The result ends at its first NUL.
    // A null format gives "<NULL>" (reported).
    template <class... Args>
    void format(const char16_t* formatText, const Args&... args) {
        const platform::FormatArg list[sizeof...(Args) + 1] = {platform::FormatArg(args)...,
                                                               platform::FormatArg(nullptr)};
        formatV(formatText, list, sizeof...(Args));
    }

    // ---- extraction and parsing ---------------------------------------------------------------------------
    // The len units from pos (a negative pos shortens len and starts at 0; len is clipped to the end).
    BString midstr(std::int32_t pos, std::int32_t len) const;
    // Appends the pieces between '&' separators to list (n separators give n + 1 pieces); returns its size.
    std::size_t Split(BStringList& list) const;
    // Parse a leading number (white space skipped, trailing text ignored); no number gives no value.
    tarnwell::optional<std::int32_t> ToOptionalLong() const;
    tarnwell::optional<std::int32_t> ToOptionalInt() const;
    // A '-' sign gives no value; a value above the 32-bit range saturates to 0xFFFFFFFF.
    tarnwell::optional<std::uint32_t> ToOptionalUInt() const;
    // Stores the parsed number in out and returns true; otherwise leaves out untouched and returns false.
    bool ToInt(std::int32_t& out) const;

    // ---- record management --------------------------------------------------------------------------------
    // Gives this string a record of its own when it shares one (copy-on-write).
    void MakeUnique();

private:
    // Decode straight into the string's own record, without a buffer in between.
    friend BString __UTF8ToBString(const char* utf8, std::size_t byteCount);
    friend class BStringBatch;

    enum class Search { Exact, Caseless };

    // A record of exactly capacity units, length 0, one share; throws std::bad_alloc.
    static tagbstring* NewRecord(std::int32_t capacity);
    // The record, created (capacity 8) when absent, and not shared with any other string.
    tagbstring& writable();
    void release() noexcept;
    void formatV(const char16_t* formatText, const platform::FormatArg* args, std::size_t count);
    bool findreplaceengine(const char16_t* find, const char16_t* replacement, std::int32_t pos, Search search);

    tagbstring* record_ = nullptr;
};

BString operator+(const BString& left, const BString& right);
// A null right text is reported and gives a copy of left.
BString operator+(const BString& left, const char16_t* right);
BString operator+(const char16_t* left, const BString& right);

// The string's units as a view; valid while the string lives unchanged.
inline std::u16string_view View(const BString& text) noexcept {
    return {text.data(), static_cast<std::size_t>(text.length())};
}

// Writes the string's length units.
std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& stream, const BString& text);

// UTF-8 to BString; text that is not UTF-8 gives an empty string. A null pointer throws
// std::invalid_argument. Without a byte count the text runs to its terminating zero.
BString __UTF8ToBString(const char* utf8);
BString __UTF8ToBString(const char* utf8, std::size_t byteCount);
// Narrow text (the device's code page) to BString. A null pointer or undecodable text throws
// std::invalid_argument.
BString __ASCIIToBString(const char* narrow);
BString __ASCIIToBString(const char* narrow, std::size_t byteCount);

}  // namespace Bstrlib
