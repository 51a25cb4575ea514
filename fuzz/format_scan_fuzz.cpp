// Fuzzes the system's 16-bit formatter and scanner and compares them with the C library where they promise
// to agree: integer and floating conversions with any flags, width and precision print what snprintf
// prints; %d reads what strtol reads for values in range, and %lf what strtod reads. The input also serves,
// as UTF-16 text, as a format and as text to scan, which must never fault.

#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads the input front to back; missing bytes read as 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint64_t Next64() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            value = (value << 8) | Next();
        }
        return value;
    }
    const std::uint8_t* Rest() const { return data_ + at_; }
    std::size_t RestSize() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::u16string Widen(const std::string& narrow) { return std::u16string(narrow.begin(), narrow.end()); }

// "%" + flags + width + precision + length + conversion, from four bytes.
std::string Directive(Bytes& in, const char* lengthModifier, char conversion) {
    std::string directive = "%";
    const std::uint8_t flags = in.Next();
    for (int i = 0; i < 5; ++i) {
        if (flags & (1 << i)) {
            directive += "-+ #0"[i];
        }
    }
    if (const int width = in.Next() % 48; width <= 40) {
        directive += std::to_string(width);
    }
    if (const int precision = in.Next() % 48; precision <= 40) {
        directive += "." + std::to_string(precision);
    }
    return directive + lengthModifier + conversion;
}

void Expect(const std::u16string& ours, const char* theirs) {
    if (ours != Widen(theirs)) {
        std::fprintf(stderr, "formatter: \"%s\" expected\n", theirs);
        std::abort();
    }
}

void CompareFormatting(Bytes& in) {
    static const char kIntegers[] = "diuxXo";
    static const char kFloating[] = "feEgG";
    char theirs[512];
    const std::uint8_t choice = in.Next();
    if (choice % 3 == 0) {
        const char conversion = kIntegers[(choice / 3) % 6];
        const std::string format = Directive(in, "", conversion);
        const std::uint64_t raw = in.Next64();
        if (conversion == 'd' || conversion == 'i') {
            const auto value = static_cast<std::int32_t>(raw);
            std::snprintf(theirs, sizeof theirs, format.c_str(), value);
            Expect(platform::Format(Widen(format).c_str(), value), theirs);
        } else {
            const auto value = static_cast<std::uint32_t>(raw);
            std::snprintf(theirs, sizeof theirs, format.c_str(), value);
            Expect(platform::Format(Widen(format).c_str(), value), theirs);
        }
    } else if (choice % 3 == 1) {
        const char conversion = kIntegers[(choice / 3) % 6];
        const std::string format = Directive(in, "ll", conversion);
        const std::uint64_t raw = in.Next64();
        if (conversion == 'd' || conversion == 'i') {
            const auto value = static_cast<long long>(raw);
            std::snprintf(theirs, sizeof theirs, format.c_str(), value);
            Expect(platform::Format(Widen(format).c_str(), value), theirs);
        } else {
            const auto value = static_cast<unsigned long long>(raw);
            std::snprintf(theirs, sizeof theirs, format.c_str(), value);
            Expect(platform::Format(Widen(format).c_str(), value), theirs);
        }
    } else {
        const char conversion = kFloating[(choice / 3) % 5];
        const std::string format = Directive(in, "", conversion);
        double value = 0;
        const std::uint64_t raw = in.Next64();
        std::memcpy(&value, &raw, sizeof value);
        std::snprintf(theirs, sizeof theirs, format.c_str(), value);
        Expect(platform::Format(Widen(format).c_str(), value), theirs);
    }
}

bool SameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

void CompareScanning(const std::string& text) {
    const std::u16string wide = Widen(text);
    const char* start = text.c_str();
    while (*start == ' ' || (*start >= '\t' && *start <= '\r')) {
        ++start;
    }

    // %d against strtol, for decimal text whose value fits.
    std::int32_t ours = 0;
    const int assigned = platform::Scan(wide, u"%d", &ours);
    errno = 0;
    char* end = nullptr;
    const long long theirs = std::strtoll(start, &end, 10);
    if (*start == '\0') {
        if (assigned != -1) std::abort();
    } else if (end == start) {
        if (assigned != 0) std::abort();
    } else if (errno == 0 && theirs >= INT32_MIN && theirs <= INT32_MAX) {
        if (assigned != 1 || ours != theirs) std::abort();
    }

    // %lf against strtod.
    double oursDouble = 0;
    const int assignedDouble = platform::Scan(wide, u"%lf", &oursDouble);
    const double theirsDouble = std::strtod(start, &end);
    if (*start == '\0') {
        if (assignedDouble != -1) std::abort();
    } else if (end == start) {
        if (assignedDouble != 0) std::abort();
    } else if (assignedDouble != 1 || !SameDouble(oursDouble, theirsDouble)) {
        std::abort();
    }
}

// The formatter pads and prints digits as far as a format asks, as C does, and formats are the program's own
// text: a format whose numbers (widths, precisions, or any other digits) together ask for more than about a
// million units would only measure the memory at hand, so it is not formatted.
bool AsksForLittleText(const std::vector<char16_t>& units) {
    constexpr std::uint64_t kMostUnits = std::uint64_t{1} << 20;
    std::uint64_t total = 0;
    std::uint64_t number = 0;
    for (const char16_t unit : units) {
        if (unit >= u'0' && unit <= u'9') {
            number = std::min(number * 10 + (unit - u'0'), kMostUnits + 1);
        } else {
            total += number;
            number = 0;
        }
    }
    return total + number <= kMostUnits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    CompareFormatting(in);

    // The rest as printable text to scan; it has no NUL, so C reads the same text.
    std::string text;
    for (std::size_t i = 0; i < in.RestSize() && i < 256; ++i) {
        const char unit = static_cast<char>(in.Rest()[i]);
        if (unit != '\0') text += unit;
    }
    CompareScanning(text);

    // Any text as format and as input: no fault, no read past the arguments.
    std::vector<char16_t> units(size / 2 + 1, u'\0');
    for (std::size_t i = 0; i + 1 < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    if (AsksForLittleText(units)) {
        (void)platform::Format(units.data(), 42, u"text", 3.5);
    }
    std::int32_t number = 0;
    char16_t buffer[16];
    (void)platform::Scan(std::u16string_view(units.data(), units.size() - 1), units.data(), &number,
                         platform::ScanArg(buffer, 16));
    return 0;
}
