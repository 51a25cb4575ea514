#include "platform/Text.h"

#include "FormatNumber.h"
#include "LengthModifier.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

struct Directive {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    bool widthStar = false;
    int precision = -1;  // -1: none
    bool precisionStar = false;
    LengthModifier length = LengthModifier::None;
    char16_t conversion = 0;
};

constexpr std::u16string_view kConversions = u"diuxXocCsSpfeEgG%";

// Reads decimal digits, saturating at INT_MAX.
int ParseCount(const char16_t*& p) {
    long long count = 0;
    for (; IsDigit(*p); ++p) count = std::min<long long>(count * 10 + (*p - u'0'), INT_MAX);
    return static_cast<int>(count);
}

// Parses the directive that follows a '%' and leaves p after its conversion letter (or at the end of the
// format). False when the format ends first or the letter is no conversion: the text is then printed as is.
bool ParseDirective(const char16_t*& p, Directive& d) {
    for (;; ++p) {
        if (*p == u'-') d.left = true;
        else if (*p == u'+') d.plus = true;
        else if (*p == u' ') d.space = true;
        else if (*p == u'#') d.alternate = true;
        else if (*p == u'0') d.zero = true;
        else break;
    }
    if (*p == u'*') {
        d.widthStar = true;
        ++p;
    } else {
        d.width = ParseCount(p);
    }
    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            d.precisionStar = true;
            ++p;
        } else {
            d.precision = ParseCount(p);
        }
    }
    d.length = ParseLengthModifier(p);
    if (*p == 0) return false;
    d.conversion = *p++;
    return kConversions.find(d.conversion) != std::u16string_view::npos;
}

int IntegerBits(LengthModifier length) {
    switch (length) {
    case LengthModifier::Char: return 8;
    case LengthModifier::Short: return 16;
    case LengthModifier::None:
    case LengthModifier::Long:  // the device's long is 32 bits wide
    case LengthModifier::Int32: return 32;
    default: return 64;
    }
}

// %s/%c are 16-bit unless 'h' is given; %S/%C are narrow unless 'l' is given.
bool IsNarrow(const Directive& d) {
    if (d.conversion == u'S' || d.conversion == u'C') return d.length != LengthModifier::Long;
    return d.length == LengthModifier::Short;
}

class ArgCursor {
public:
    ArgCursor(const FormatArg* args, std::size_t count) : args_(args), count_(count) {}
    const FormatArg* take() { return next_ < count_ ? &args_[next_++] : nullptr; }

private:
    const FormatArg* args_;
    std::size_t count_;
    std::size_t next_ = 0;
};

std::optional<std::uint64_t> IntegerOf(const FormatArg& arg) {
    if (arg.kind() == FormatArg::Kind::Signed) return static_cast<std::uint64_t>(arg.asSigned());
    if (arg.kind() == FormatArg::Kind::Unsigned) return arg.asUnsigned();
    return std::nullopt;
}

// An int argument for '*', cut to 32 bits as C reads an int.
std::optional<int> TakeStarArgument(ArgCursor& cursor) {
    const FormatArg* arg = cursor.take();
    if (!arg) return std::nullopt;
    const auto bits = IntegerOf(*arg);
    if (!bits) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
}

// Narrow text for %hs and %hc; a byte without a character becomes U+FFFD.
std::u16string DecodeLenient(std::string_view narrow) {
    if (auto decoded = DecodeNarrow(narrow)) return *decoded;
    std::u16string out;
    for (const char byte : narrow) {
        const auto unit = DecodeNarrow(std::string_view(&byte, 1));
        out.push_back(unit ? (*unit)[0] : u'\uFFFD');
    }
    return out;
}

// Units of zero-terminated text, reading no further than max units.
template <class Char>
std::size_t BoundedLength(const Char* text, std::size_t max) {
    std::size_t length = 0;
    while (length < max && text[length] != 0) ++length;
    return length;
}

void AppendPadded(std::u16string& out, const Directive& d, std::u16string_view body) {
    const std::size_t width = static_cast<std::size_t>(d.width);
    const std::size_t fill = width > body.size() ? width - body.size() : 0;
    if (!d.left) out.append(fill, u' ');
    out.append(body);
    if (d.left) out.append(fill, u' ');
}

void AppendNarrow(std::u16string& out, const std::string& ascii) { out.append(ascii.begin(), ascii.end()); }

// Written piece by piece into the output, so that a number costs no text of its own.
void AppendNumber(std::u16string& out, const Directive& d, format::NumberPieces pieces) {
    const std::size_t width = static_cast<std::size_t>(d.width);
    std::size_t length = pieces.sign.size() + pieces.prefix.size() + pieces.zeros + pieces.digits.size();
    if (d.zero && !d.left && pieces.zeroPadding && width > length) {
        pieces.zeros += width - length;
        length = width;
    }
    const std::size_t fill = width > length ? width - length : 0;
    if (!d.left) out.append(fill, u' ');
    AppendNarrow(out, pieces.sign);
    AppendNarrow(out, pieces.prefix);
    out.append(pieces.zeros, u'0');
    AppendNarrow(out, pieces.digits);
    if (d.left) out.append(fill, u' ');
}

format::NumberLayout NumberLayoutOf(const Directive& d) {
    format::NumberLayout layout;
    layout.conversion = static_cast<char>(d.conversion);
    layout.plus = d.plus;
    layout.space = d.space;
    layout.alternate = d.alternate;
    layout.precision = d.precision;
    layout.bits = IntegerBits(d.length);
    return layout;
}

bool AppendText(std::u16string& out, const Directive& d, const FormatArg& arg) {
    const std::size_t max = d.precision < 0 ? std::numeric_limits<std::size_t>::max()
                                            : static_cast<std::size_t>(d.precision);
    std::u16string_view text = u"(null)";  // for a null argument or null text
    std::u16string decoded;  // narrow text only; 16-bit text is appended from where it lies
    const bool isNull = arg.kind() == FormatArg::Kind::Pointer && arg.asPointer() == nullptr;
    if (!isNull && IsNarrow(d)) {
        if (arg.kind() != FormatArg::Kind::Text8) return false;
        if (const char* narrow = arg.asText8()) {
            decoded = DecodeLenient(std::string_view(narrow, BoundedLength(narrow, max)));
            text = decoded;
        }
    } else if (!isNull) {
        if (arg.kind() != FormatArg::Kind::Text16) return false;
        if (const char16_t* wide = arg.asText16()) text = std::u16string_view(wide, BoundedLength(wide, max));
    }
    AppendPadded(out, d, text.substr(0, max));
    return true;
}

bool AppendCharacter(std::u16string& out, const Directive& d, const FormatArg& arg) {
    const auto bits = IntegerOf(arg);
    if (!bits) return false;
    const char narrow = static_cast<char>(*bits & 0xFF);
    const std::u16string unit = IsNarrow(d) ? DecodeLenient(std::string_view(&narrow, 1))
                                            : std::u16string(1, static_cast<char16_t>(*bits & 0xFFFF));
    AppendPadded(out, d, unit);
    return true;
}

const void* PointerOf(const FormatArg& arg) {
    switch (arg.kind()) {
    case FormatArg::Kind::Pointer: return arg.asPointer();
    case FormatArg::Kind::Text16: return arg.asText16();
    case FormatArg::Kind::Text8: return arg.asText8();
    default: return nullptr;
    }
}

// Writes one conversion; false when the argument is of the wrong kind.
bool AppendConversion(std::u16string& out, const Directive& d, const FormatArg& arg) {
    switch (d.conversion) {
    case u's':
    case u'S': return AppendText(out, d, arg);
    case u'c':
    case u'C': return AppendCharacter(out, d, arg);
    case u'p': {
        const auto kind = arg.kind();
        if (kind != FormatArg::Kind::Pointer && kind != FormatArg::Kind::Text16 && kind != FormatArg::Kind::Text8) {
            return false;
        }
        AppendNumber(out, d, format::FormatPointer(PointerOf(arg)));
        return true;
    }
    case u'f':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        if (arg.kind() != FormatArg::Kind::Floating) return false;
        AppendNumber(out, d, format::FormatFloating(NumberLayoutOf(d), arg.asFloating()));
        return true;
    default: {
        const auto bits = IntegerOf(arg);
        if (!bits) return false;
        AppendNumber(out, d, format::FormatInteger(NumberLayoutOf(d), *bits));
        return true;
    }
    }
}

// Takes the directive's arguments in C's order ('*' width, '*' precision, value); the first one that is
// missing or of the wrong kind prints the marker and ends the directive without taking more.
void AppendDirective(std::u16string& out, Directive d, ArgCursor& cursor) {
    if (d.conversion == u'%') {
        out.push_back(u'%');
        return;
    }
    const auto appendMarker = [&out, &d] { out.append(u"<?").append(1, d.conversion).append(u">"); };
    if (d.widthStar) {
        const auto width = TakeStarArgument(cursor);
        if (!width) {
            appendMarker();
            return;
        }
        d.left = d.left || *width < 0;
        d.width = static_cast<int>(std::min<long long>(std::llabs(*width), INT_MAX));
    }
    if (d.precisionStar) {
        const auto precision = TakeStarArgument(cursor);
        if (!precision) {
            appendMarker();
            return;
        }
        d.precision = *precision < 0 ? -1 : *precision;
    }
    const FormatArg* arg = cursor.take();
    if (!arg || !AppendConversion(out, d, *arg)) appendMarker();
}

}  // namespace

std::u16string FormatV(const char16_t* format, const FormatArg* args, std::size_t count) {
    if (!format) return u"<NULL>";
    // Room for the literal text and a few short fields: most lines then take one allocation, not one per
    // growth step.
    constexpr std::size_t kRoomForFields = 32;
    std::u16string out;
    out.reserve(std::char_traits<char16_t>::length(format) + kRoomForFields);
    ArgCursor cursor(args, count);
    for (const char16_t* p = format; *p != 0;) {
        if (*p != u'%') {
            const char16_t* literal = p;
            while (*p != 0 && *p != u'%') ++p;
            out.append(literal, p);
            continue;
        }
        const char16_t* start = p++;
        Directive d;
        if (ParseDirective(p, d)) {
            AppendDirective(out, d, cursor);
        } else {
            out.append(start, p);
        }
    }
    return out;
}

}  // namespace platform
