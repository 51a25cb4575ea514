/*
 * Turns a restriction text into a tree of comparisons joined by "and" and "or", and tests a
 * contact's values against it. The parser descends from "or" through "and" to a parenthesis or a
 * single comparison, appending nodes to the Restriction it fills; any refusal ends the whole
 * parse. Evaluation walks the tree from its root. Literals are prepared while parsing (texts in
 * lower case, dates as day numbers, types checked against the property), and the comparison code
 * relies on that.
 */
#include "Restriction.h"

#include "platform/Text.h"

#include <algorithm>

namespace platform::contact_store {

namespace {

// Deep enough for every join a page builds; a deeper text is refused rather than recursed into.
constexpr int kMaxDepth = 128;
// 24 * 60 * 60 seconds of 10,000,000 units each, a FILETIME unit being 100 nanoseconds.
constexpr std::uint64_t kFileTimeUnitsPerDay = 864000000000ull;

bool IsLetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }

// The month must be from 1 to 12, as it indexes the table. A century is a leap year only when 400
// divides it: February has 29 days in 2000 but 28 in 1900.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Compares a text with one already in lower case, unit by unit, without building a lower-case copy.
int CompareWithoutCase(std::u16string_view text, std::u16string_view lower) {
    // Where one text begins the other, the shorter sorts first: "ann" comes before "anna".
    const std::size_t common = std::min(text.size(), lower.size());
    for (std::size_t i = 0; i < common; ++i) {
        // ASCII, most of every name, is lowered in place; only other units need the case table.
        const char16_t unit =
            text[i] < 0x80 ? (text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + 0x20) : text[i])
                           : ToLower(text[i]);
        if (unit != lower[i]) return unit < lower[i] ? -1 : 1;
    }
    return text.size() < lower.size() ? -1 : (text.size() > lower.size() ? 1 : 0);
}

template <class T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::u16string LowerCase(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& unit : lower) unit = ToLower(unit);
    return lower;
}

// Counts years from March, so that a leap day falls at the end of a year. For 1 January 1601, y is
// 1600, era 4, yearOfEra 0 and dayOfYear 306; 4 * 146097 + 306 - 719468 + 134774 gives 0.
std::int64_t DayNumber(int year, int month, int day) {
    // Days of the proleptic Gregorian calendar since 1 January 1970, then moved to 1 January 1601.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Integer division rounds towards zero, so a negative year is shifted by 399 first to land in
    // the era below.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0 for
    // March, 31 for April, 61 for May.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr std::int64_t kDaysFrom1601To1970 = 134774;
    return era * 146097 + dayOfEra - 719468 + kDaysFrom1601To1970;
}

std::int64_t DayNumberOfFileTime(std::uint64_t fileTime) {
    // The division drops the time of day, so a moment late in a day still equals that day's date.
    return static_cast<std::int64_t>(fileTime / kFileTimeUnitsPerDay);
}

// Keeps views and references to its caller's text, look-up and result, so it must not outlive the
// Parse call that makes it.
class Restriction::Parser {
public:
    Parser(std::u16string_view text, const NameLookUp& lookUp, Restriction& result)
        : text_(text), lookUp_(lookUp), result_(result) {}

    bool ParseAll(std::size_t* root) {
        if (!ParseOr(0, root)) return false;
        SkipSpace();
        // Anything left after a complete expression, such as a surplus closing parenthesis,
        // refuses the whole text.
        return position_ == text_.size();
    }

private:
    // Because each side is read by ParseAnd, "and" binds tighter: a or b and c becomes a or (b and
    // c). Repeated joins group from the left.
    bool ParseOr(int depth, std::size_t* node) {
        if (!ParseAnd(depth, node)) return false;
        while (Keyword(u"or")) {
            std::size_t right = 0;
            if (!ParseAnd(depth, &right)) return false;
            *node = Join(Kind::Or, *node, right);
        }
        return true;
    }

    bool ParseAnd(int depth, std::size_t* node) {
        if (!ParseTerm(depth, node)) return false;
        while (Keyword(u"and")) {
            std::size_t right = 0;
            if (!ParseTerm(depth, &right)) return false;
            *node = Join(Kind::And, *node, right);
        }
        return true;
    }

    bool ParseTerm(int depth, std::size_t* node) {
        SkipSpace();
        if (Accept(u'(')) {
            // Only parentheses add depth: 128 nested ones are accepted and the 129th is refused.
            if (depth >= kMaxDepth || !ParseOr(depth + 1, node)) return false;
            SkipSpace();
            return Accept(u')');
        }
        return ParseComparison(node);
    }

    bool ParseComparison(std::size_t* node) {
        if (!Accept(u'[')) return false;
        // The name runs to the first closing bracket, so it cannot contain one; spaces inside the
        // brackets are passed on as part of it.
        const std::size_t end = text_.find(u']', position_);
        if (end == std::u16string_view::npos) return false;
        Node comparison;
        comparison.property = lookUp_(text_.substr(position_, end - position_));
        if (comparison.property == 0) return false;
        position_ = end + 1;
        SkipSpace();
        if (!ParseOperator(&comparison.op)) return false;
        SkipSpace();
        // The type is checked before the node is added, so Compare may choose the field to read by
        // the literal alone.
        if (!ParseLiteral(&comparison) || !TypeFits(comparison)) return false;
        *node = Add(std::move(comparison));
        return true;
    }

    // The two signs of an operator must touch: "<=" is one operator, but in "< =" the "=" is left
    // where a literal should start, and the parse fails.
    bool ParseOperator(Op* op) {
        if (Accept(u'='))
            *op = Op::Equal;
        else if (Accept(u'<'))
            *op = Accept(u'>') ? Op::NotEqual : (Accept(u'=') ? Op::LessEqual : Op::Less);
        else if (Accept(u'>'))
            *op = Accept(u'=') ? Op::GreaterEqual : Op::Greater;
        else
            return false;
        return true;
    }

    bool ParseLiteral(Node* node) {
        if (Accept(u'"')) return ParseText(node);
        if (Keyword(u"true") || Keyword(u"false")) {
            node->literal = Literal::Bool;
            // Keyword has already matched one of the two words, so four units from its start tell
            // "true" from "fals".
            node->number = LowerCase(text_.substr(lastKeyword_, 4)) == u"true" ? 1 : 0;
            return true;
        }
        bool negative = Accept(u'-');
        std::int64_t first = 0;
        if (!ParseDigits(&first)) return false;
        // Without a minus, a slash directly after the digits makes a date, month first: 2/29/2000
        // is accepted and 2/29/1900 refused.
        if (negative || !Accept(u'/')) {
            node->literal = Literal::Integer;
            node->number = negative ? -first : first;
            return true;
        }
        std::int64_t day = 0;
        std::int64_t year = 0;
        if (!ParseDigits(&day) || !Accept(u'/') || !ParseDigits(&year)) return false;
        // The month is tested before DaysInMonth is called, since the short circuit keeps a bad
        // month from indexing its table.
        if (first < 1 || first > 12 || year < 1 || year > 9999 || day < 1 ||
            day > DaysInMonth(static_cast<int>(year), static_cast<int>(first))) {
            return false;
        }
        node->literal = Literal::Date;
        node->number = DayNumber(static_cast<int>(year), static_cast<int>(first), static_cast<int>(day));
        return true;
    }

    // After the opening quote: up to the closing one, a doubled quote standing for one.
    bool ParseText(Node* node) {
        std::u16string value;
        while (position_ < text_.size()) {
            const char16_t unit = text_[position_++];
            if (unit != u'"') {
                value.push_back(unit);
            } else if (Accept(u'"')) {
                value.push_back(u'"');
            } else {
                node->literal = Literal::Text;
                // Lowered once here, as CompareWithoutCase expects its second text in lower case.
                node->text = LowerCase(value);
                return true;
            }
        }
        // The text ended before a closing quote.
        return false;
    }

    bool ParseDigits(std::int64_t* value) {
        const std::size_t start = position_;
        *value = 0;
        while (position_ < text_.size() && IsDigit(text_[position_])) {
            // At most 18 digits: the largest such value, 999999999999999999, fits in 64 signed
            // bits, so neither the sum nor its negation overflows.
            if (position_ - start >= 18) return false;
            *value = *value * 10 + (text_[position_++] - u'0');
        }
        return position_ > start;
    }

    static bool TypeFits(const Node& node) {
        switch (pim::TypeOf(node.property)) {
            case pim::kTypeText: return node.literal == Literal::Text;
            case pim::kTypeFileTime: return node.literal == Literal::Date;
            case pim::kTypeUnsigned:
            case pim::kTypeOid: return node.literal == Literal::Integer;
            // A boolean property may also be compared with an integer; Compare then takes any
            // non-zero value as true.
            case pim::kTypeBool: return node.literal == Literal::Bool || node.literal == Literal::Integer;
            default: return false;
        }
    }

    bool Keyword(std::u16string_view lowerWord) {
        SkipSpace();
        const std::size_t end = position_ + lowerWord.size();
        if (end > text_.size() || LowerCase(text_.substr(position_, lowerWord.size())) != lowerWord) return false;
        // A letter straight after means a longer word, so "order" is not read as "or", while "or["
        // is accepted.
        if (end < text_.size() && IsLetter(text_[end])) return false;
        lastKeyword_ = position_;
        position_ = end;
        return true;
    }

    bool Accept(char16_t unit) {
        if (position_ >= text_.size() || text_[position_] != unit) return false;
        ++position_;
        return true;
    }

    void SkipSpace() {
        while (position_ < text_.size() && IsSpace(text_[position_])) ++position_;
    }

    std::size_t Join(Kind kind, std::size_t left, std::size_t right) {
        Node node;
        node.kind = kind;
        node.left = left;
        node.right = right;
        return Add(std::move(node));
    }

    // Children are added before the node that joins them. Nodes refer to each other by index,
    // which stays right when the vector grows and when the finished Restriction is moved.
    std::size_t Add(Node node) {
        result_.nodes_.push_back(std::move(node));
        return result_.nodes_.size() - 1;
    }

    std::u16string_view text_;
    const NameLookUp& lookUp_;
    Restriction& result_;
    std::size_t position_ = 0;
    std::size_t lastKeyword_ = 0;
};

std::optional<Restriction> Restriction::Parse(std::u16string_view text, const NameLookUp& lookUp) {
    Restriction restriction;
    Parser parser(text, lookUp, restriction);
    // A failed parse may leave nodes behind; they go with the local object.
    if (!parser.ParseAll(&restriction.root_)) return std::nullopt;
    return restriction;
}

bool Restriction::Matches(const PropertyMap& values) const { return Evaluate(root_, values); }

bool Restriction::Evaluate(std::size_t index, const PropertyMap& values) const {
    const Node& node = nodes_[index];
    switch (node.kind) {
        case Kind::And: return Evaluate(node.left, values) && Evaluate(node.right, values);
        case Kind::Or: return Evaluate(node.left, values) || Evaluate(node.right, values);
        case Kind::Compare: break;
    }
    const auto found = values.find(node.property);
    // A property the contact lacks fails under every operator, "<>" included: [Nickname] <> "Al"
    // does not match a contact without a Nickname.
    if (found == values.end() || (found->second.flags & pim::kPropertyNotFound) != 0) return false;
    return Compare(node, found->second);
}

bool Restriction::Compare(const Node& node, const PropValue& value) const {
    int order = 0;
    switch (node.literal) {
        case Literal::Text: {
            // A value that is present but has no text compares as an empty one.
            const std::u16string_view text = value.text.has_value() ? std::u16string_view(*value.text) : u"";
            // Case mapping keeps lengths, so texts of other lengths are unequal without comparing their units.
            if ((node.op == Op::Equal || node.op == Op::NotEqual) && text.size() != node.text.size()) {
                return node.op == Op::NotEqual;
            }
            order = CompareWithoutCase(text, node.text);
            break;
        }
        case Literal::Date: order = Order(DayNumberOfFileTime(value.fileTime), node.number); break;
        case Literal::Bool: order = Order<std::int64_t>(value.number != 0 ? 1 : 0, node.number != 0 ? 1 : 0); break;
        case Literal::Integer:
            // Both sides become 0 or 1, so a boolean stored as 1 equals a literal 2.
            order = pim::TypeOf(node.property) == pim::kTypeBool
                        ? Order<std::int64_t>(value.number != 0 ? 1 : 0, node.number != 0 ? 1 : 0)
                        : Order<std::int64_t>(value.number, node.number);
            break;
    }
    switch (node.op) {
        case Op::Equal: return order == 0;
        case Op::NotEqual: return order != 0;
        case Op::Less: return order < 0;
        case Op::Greater: return order > 0;
        case Op::LessEqual: return order <= 0;
        case Op::GreaterEqual: return order >= 0;
    }
    return false;
}

}  // namespace platform::contact_store
