/*
 * Turns the text of a hive file into a tree of keys. The constructor cuts the text into lines; Run
 * skips blank lines and ';' comments and hands the others to Section, which picks the current key,
 * or to ValueLine, which stores a value in it. The position in the lines is shared, as a hex list
 * may take further lines by itself. Bad text throws Fault, which Run turns into a line number and
 * a message, so the first fault ends the reading without a tree.
 */
#include "HiveFile.h"

#include "KeyNames.h"
#include "ValueBytes.h"
#include "platform/Text.h"

#include <optional>
#include <vector>

namespace platform::registry {
namespace {

struct Fault {
    std::string what;
};

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Keywords ("dword:", "hex") are accepted in any case, as hand-written files have them.
bool StartsWithKeyword(std::u16string_view text, std::u16string_view keyword) {
    // Only text is folded, so keyword has to be passed in its folded form. A text shorter than the
    // keyword simply compares unequal.
    return FoldCase(text.substr(0, keyword.size())) == keyword;
}

std::optional<unsigned> HexDigit(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return std::nullopt;
}

// One to maxDigits hex digits, the whole text.
std::optional<DWORD> HexNumber(std::u16string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    DWORD number = 0;
    for (const char16_t unit : text) {
        const auto digit = HexDigit(unit);
        if (!digit) return std::nullopt;
        // "2a" gives 2, then 2 * 16 + 10 = 42. The callers allow 8 digits at most, which just fill
        // a DWORD, so the shift loses no bits.
        number = (number << 4) | *digit;
    }
    return number;
}

// A quoted text at the start of rest, with the escapes \\ and \"; rest moves past the closing quote.
std::u16string Quoted(std::u16string_view& rest) {
    std::u16string text;
    std::size_t i = 1;  // rest[0] is the opening quote
    for (; i < rest.size() && rest[i] != u'"'; ++i) {
        if (rest[i] == u'\\') {
            // A backslash as the last unit fails here too: ++i reaches the size, and rest[i] is
            // not read.
            if (++i == rest.size() || (rest[i] != u'\\' && rest[i] != u'"')) throw Fault{"unknown escape in a quoted text"};
        }
        text.push_back(rest[i]);
    }
    if (i == rest.size()) throw Fault{"a quoted text is not closed"};
    rest.remove_prefix(i + 1);
    return text;
}

std::vector<BYTE> HexBytes(std::u16string_view list) {
    std::vector<BYTE> data;
    while (!list.empty()) {
        const std::size_t comma = list.find(u',');
        const auto byte = HexNumber(Trim(list.substr(0, comma)), 2);
        if (!byte) throw Fault{"bad byte in a hex list"};
        data.push_back(static_cast<BYTE>(*byte));
        if (comma == std::u16string_view::npos) break;
        list.remove_prefix(comma + 1);
        // Without this test "01," would leave the loop as a complete list of one byte. An empty
        // item in the middle, as in "01,,02", already fails in HexNumber.
        if (list.empty()) throw Fault{"a hex list ends with a comma"};
    }
    return data;
}

class Parser {
public:
    Parser(Hive hive, std::string_view utf8) : root_(std::make_shared<Key>(hive, 0, u"", u"")) {
        if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
        while (!utf8.empty()) {
            const std::size_t end = utf8.find('\n');
            std::string_view line = utf8.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Views into the caller's text, which therefore has to outlive the parser. A line
            // break at the very end adds no empty line.
            lines_.push_back(line);
            if (end == std::string_view::npos) break;
            utf8.remove_prefix(end + 1);
        }
    }

    HiveParseResult Run() {
        HiveParseResult result;
        try {
            // The loop has no step of its own: Line(next_++) and JoinContinuations move next_.
            // lineNumber_ is set before the line is decoded, so that a decoding fault names the
            // right line.
            for (next_ = 0; next_ < lines_.size();) {
                lineNumber_ = next_ + 1;
                const std::u16string line = Line(next_++);
                const std::u16string_view text = Trim(line);
                if (text.empty() || text.front() == u';') continue;
                if (text.front() == u'[') {
                    Section(text);
                } else {
                    ValueLine(text);
                }
            }
            result.root = root_;
        } catch (const Fault& fault) {
            result.errorLine = lineNumber_;
            result.error = fault.what;
        }
        return result;
    }

private:
    std::u16string Line(std::size_t index) const {
        // Decoding after the split is sound because no byte of a multi-byte UTF-8 sequence equals
        // a line break, and it ties bad bytes to their own line.
        auto decoded = Utf8ToUtf16Strict(lines_[index]);
        if (!decoded) throw Fault{"not UTF-8 text"};
        return std::move(*decoded);
    }

    void Section(std::u16string_view text) {
        // A lone "[" fails here, so at least two units are left for the substr that strips the
        // brackets.
        if (text.back() != u']') throw Fault{"a section is not closed with ']'"};
        text = text.substr(1, text.size() - 2);
        const std::size_t slash = text.find(u'\\');
        if (FoldCase(text.substr(0, slash)) != FoldCase(HiveName(root_->hive))) {
            throw Fault{"the section does not belong to this hive"};
        }
        std::vector<std::u16string_view> names;
        if (slash != std::u16string_view::npos) {
            if (SplitKeyPath(text.substr(slash + 1), names) != ERROR_SUCCESS || names.empty()) {
                throw Fault{"bad key name"};
            }
        }
        if (names.size() > kMaxKeyDepth) throw Fault{"keys nested too deep"};
        // Section names are full paths, so each one starts again at the root. A section that
        // appears twice leads to the same key and adds to its values. The raw pointer stays good
        // because root_ owns the tree and the parser removes no key.
        current_ = root_.get();
        bool created = false;
        for (const auto name : names) current_ = FindOrAddSubKey(*current_, name, &created).get();
    }

    void ValueLine(std::u16string_view rest) {
        if (!current_) throw Fault{"a value before the first section"};
        std::u16string name;
        if (rest.front() == u'@') {
            rest.remove_prefix(1);
        } else if (rest.front() == u'"') {
            name = Quoted(rest);
            if (name.empty() || CheckValueName(name) != ERROR_SUCCESS) throw Fault{"bad value name"};
        } else {
            throw Fault{"neither a section nor a value"};
        }
        if (rest.empty() || rest.front() != u'=') throw Fault{"'=' expected after the value name"};
        rest.remove_prefix(1);

        Value value;
        value.name = std::move(name);
        if (!rest.empty() && rest.front() == u'"') {
            value.type = REG_SZ;
            value.data = TextBytes(Quoted(rest));
            if (!rest.empty()) throw Fault{"text after the closing quote"};
        } else if (StartsWithKeyword(rest, u"dword:")) {
            const auto number = HexNumber(rest.substr(6), 8);
            if (!number) throw Fault{"bad dword"};
            value.type = REG_DWORD;
            value.data = DwordBytes(*number);
        } else if (StartsWithKeyword(rest, u"hex")) {
            rest.remove_prefix(3);
            value.type = REG_BINARY;
            if (!rest.empty() && rest.front() == u'(') {
                const std::size_t close = rest.find(u')');
                // For "(7):41" the bracket closes at 2, so the digits are substr(1, 1) = "7".
                // HexNumber refuses an empty "()".
                const auto type = close == std::u16string_view::npos ? std::nullopt : HexNumber(rest.substr(1, close - 1), 8);
                if (!type) throw Fault{"bad type in hex(...)"};
                value.type = *type;
                rest.remove_prefix(close + 1);
            }
            if (rest.empty() || rest.front() != u':') throw Fault{"':' expected after hex"};
            rest.remove_prefix(1);
            value.data = HexBytes(JoinContinuations(rest));
        } else {
            throw Fault{"unknown kind of value"};
        }
        if (value.data.size() > kMaxValueSize) throw Fault{"value too large"};
        // A name that appears twice in a key keeps its last value, along with that line's spelling
        // of the name.
        current_->values[FoldCase(value.name)] = std::move(value);
    }

    // A hex list may go on over lines that end in '\'.
    std::u16string JoinContinuations(std::u16string_view first) {
        std::u16string list(first);
        while (!list.empty() && list.back() == u'\\') {
            list.pop_back();
            if (next_ == lines_.size()) throw Fault{"the file ends inside a hex list"};
            lineNumber_ = next_ + 1;
            // "01,\" followed by "  02" joins to "01,02". The decoded line is a temporary that
            // lives until the end of this statement, long enough for Trim's view of it.
            list += Trim(Line(next_++));
            // A byte takes up to three units here, two digits and a comma, so this bounds the text
            // while it grows, before any bytes are made.
            if (list.size() > 3 * kMaxValueSize) throw Fault{"value too large"};
        }
        return list;
    }

    std::shared_ptr<Key> root_;
    Key* current_ = nullptr;
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    std::size_t lineNumber_ = 0;
};

}  // namespace

HiveParseResult ParseHiveText(Hive hive, std::string_view utf8) { return Parser(hive, utf8).Run(); }

}  // namespace platform::registry
