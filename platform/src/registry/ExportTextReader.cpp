#include "ExportText.h"
#include "ExportTextDecoding.h"

#include "KeyNames.h"
#include "ValueBytes.h"
#include "platform/Text.h"

#include <optional>

namespace platform::registry {
namespace {

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view kOldHeader = u"REGEDIT4";

// Why a line is skipped.
struct Fault {
    std::string what;
};

// Blanks are mostly ASCII: test those here and leave the rest to the platform.
inline bool IsBlank(char16_t unit) {
    if (unit < 0x80) return unit == u' ' || unit == u'\t';
    return IsSpace(unit);
}

std::u16string_view TrimStart(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::u16string_view Trim(std::u16string_view text) {
    text = TrimStart(text);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsComment(std::u16string_view trimmed) { return trimmed.front() == u';' || trimmed.front() == u'#'; }

// Nothing but blanks and a comment may follow a value.
void ExpectLineEnd(std::u16string_view rest) {
    rest = TrimStart(rest);
    if (!rest.empty() && rest.front() != u';') throw Fault{"text after the value"};
}

// A hex list holds no quotes, so its comment starts at the first ';'.
std::u16string_view WithoutComment(std::u16string_view list) { return Trim(list.substr(0, list.find(u';'))); }

// Keywords ("dword:", "hex") are accepted in any case, as hand-written files have them.
bool TakeKeyword(std::u16string_view& text, std::u16string_view keyword) {
    if (text.size() < keyword.size() || !SameName(text.substr(0, keyword.size()), keyword)) return false;
    text.remove_prefix(keyword.size());
    return true;
}

// The value of a hex digit; -1 for anything else.
int HexDigit(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    const char16_t lower = unit | 0x20;
    if (lower >= u'a' && lower <= u'f') return lower - u'a' + 10;
    return -1;
}

// The whole text as a hex number of at most maxDigits significant digits (leading zeros are free).
std::optional<DWORD> HexNumber(std::u16string_view text, std::size_t maxDigits) {
    if (text.empty()) return std::nullopt;
    while (text.size() > 1 && text.front() == u'0') text.remove_prefix(1);
    if (text.size() > maxDigits) return std::nullopt;
    DWORD number = 0;
    for (const char16_t unit : text) {
        const int digit = HexDigit(unit);
        if (digit < 0) return std::nullopt;
        number = (number << 4) | static_cast<DWORD>(digit);
    }
    return number;
}

// A quoted text at the start of rest, with the escapes \\ and \"; rest moves past the closing quote. The text
// is a view into rest when it holds no escape (the usual case), else into buffer.
std::u16string_view Quoted(std::u16string_view& rest, std::u16string& buffer) {
    const auto quoteOrEscape = [&rest] {
        std::size_t at = 0;
        while (at < rest.size() && rest[at] != u'"' && rest[at] != u'\\') ++at;
        return at == rest.size() ? std::u16string_view::npos : at;
    };
    rest.remove_prefix(1);  // the opening quote
    std::size_t special = quoteOrEscape();
    if (special != std::u16string_view::npos && rest[special] == u'"') {
        const std::u16string_view text = rest.substr(0, special);
        rest.remove_prefix(special + 1);
        return text;
    }
    buffer.clear();
    for (;; special = quoteOrEscape()) {
        if (special == std::u16string_view::npos) throw Fault{"a quoted text is not closed"};
        buffer.append(rest.substr(0, special));
        const char16_t unit = rest[special];
        rest.remove_prefix(special + 1);
        if (unit == u'"') return buffer;
        if (rest.empty() || (rest.front() != u'\\' && rest.front() != u'"')) throw Fault{"unknown escape in a quoted text"};
        buffer.push_back(rest.front());
        rest.remove_prefix(1);
    }
}

// Bytes separated by commas, blanks around them; one trailing comma is allowed.
ValueData HexBytes(std::u16string_view list) {
    ValueData data;
    data.reserve(list.size() / 3 + 1);
    // Writers put two digits and a comma per byte: that form is taken directly, whatever else follows from
    // where it ends byte by byte.
    std::size_t at = 0;
    while (at + 2 <= list.size()) {
        const int high = HexDigit(list[at]), low = HexDigit(list[at + 1]);
        if (high < 0 || low < 0 || (at + 2 < list.size() && list[at + 2] != u',')) break;
        data.push_back(static_cast<BYTE>(high << 4 | low));
        at += 3;
    }
    if (at >= list.size()) return data;
    if (at > 0) list = Trim(list.substr(at));
    while (!list.empty()) {
        const std::size_t comma = list.find(u',');
        const auto byte = HexNumber(Trim(list.substr(0, comma)), 2);
        if (!byte) throw Fault{"bad byte in a hex list"};
        data.push_back(static_cast<BYTE>(*byte));
        if (comma == std::u16string_view::npos) break;
        list = Trim(list.substr(comma + 1));
    }
    return data;
}

// REGEDIT4 keeps the texts of hex(2) and hex(7) as narrow bytes: widen them to UTF-16 and end them with the
// terminators of their type (one zero unit for a text, two for a list of texts).
ValueData Widened(const ValueData& narrow, DWORD type) {
    const auto text = DecodeNarrow(std::string_view(reinterpret_cast<const char*>(narrow.data()), narrow.size()));
    if (!text) throw Fault{"bytes that are no narrow text in a REGEDIT4 text value"};
    std::u16string units = *text;
    const std::size_t zeros = type == REG_MULTI_SZ ? 2 : 1;
    std::size_t trailing = 0;
    while (trailing < units.size() && units[units.size() - 1 - trailing] == u'\0') ++trailing;
    if (trailing < zeros) units.append(zeros - trailing, u'\0');
    ValueData data;
    data.reserve(2 * units.size());
    for (const char16_t unit : units) AppendUnit(data, unit);
    return data;
}

class Reader {
public:
    Reader(std::u16string_view text, ExportTextHandler& handler) : text_(text), handler_(handler) {}

    std::vector<SkippedLine> Run() {
        std::vector<SkippedLine> skipped;
        bool atStart = true;
        std::u16string_view line;
        while (NextLine(line)) {
            const std::size_t lineNumber = lineNumber_;
            const std::u16string_view text = Trim(line);
            if (text.empty() || IsComment(text)) continue;
            if (atStart && (text == kHeader || text == kOldHeader)) {
                narrowTexts_ = text == kOldHeader;
                atStart = false;
                continue;
            }
            atStart = false;
            try {
                if (text.front() == u'[') {
                    Section(text);
                } else {
                    ValueLine(text);
                }
            } catch (const Fault& fault) {
                skipped.push_back(SkippedLine{lineNumber, fault.what});
            }
        }
        return skipped;
    }

private:
    bool NextLine(std::u16string_view& line) {
        if (next_ >= text_.size()) return false;
        std::size_t end = next_;
        // Most units are above '\r': one comparison passes them.
        while (end < text_.size() && (text_[end] > u'\r' || (text_[end] != u'\n' && text_[end] != u'\r'))) ++end;
        line = text_.substr(next_, end - next_);
        next_ = end + 1;
        if (end + 1 < text_.size() && text_[end] == u'\r' && text_[end + 1] == u'\n') ++next_;
        ++lineNumber_;
        return true;
    }

    void Section(std::u16string_view text) {
        keyOpen_ = false;
        withoutKey_ = "a value under a section that was skipped";
        // A key name may hold ']' and ';', so a comment after a section counts only when the line does not
        // end with ']'.
        std::size_t close = text.size() - 1;
        if (text.back() != u']') {
            for (close = text.find(u']'); close != std::u16string_view::npos; close = text.find(u']', close + 1)) {
                const auto rest = TrimStart(text.substr(close + 1));
                if (rest.empty() || rest.front() == u';') break;
            }
            if (close == std::u16string_view::npos) throw Fault{"a section is not closed with ']'"};
        }
        std::u16string_view path = text.substr(1, close - 1);
        const bool deletion = !path.empty() && path.front() == u'-';
        if (deletion) path.remove_prefix(1);
        while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);

        const std::size_t slash = path.find(u'\\');
        const std::u16string_view rootName = Trim(path.substr(0, slash));
        Hive hive;
        if (SameName(rootName, HiveName(Hive::CurrentUser))) {
            hive = Hive::CurrentUser;
        } else if (SameName(rootName, HiveName(Hive::LocalMachine))) {
            hive = Hive::LocalMachine;
        } else {
            throw Fault{"a root key this registry does not have"};
        }
        std::vector<std::u16string_view>& names = names_;
        names.clear();
        if (slash != std::u16string_view::npos && SplitKeyPath(path.substr(slash + 1), names) != ERROR_SUCCESS) {
            throw Fault{"bad key name"};
        }
        if (names.size() > kMaxKeyDepth) throw Fault{"keys nested too deep"};

        if (deletion) {
            Check(handler_.DeleteKey(hive, names));
            withoutKey_ = "a value under a deleted key";
        } else {
            Check(handler_.OpenKey(hive, names));
            keyOpen_ = true;
        }
    }

    void ValueLine(std::u16string_view rest) {
        std::u16string name;
        if (rest.front() == u'@') {
            rest.remove_prefix(1);
        } else if (rest.front() == u'"') {
            name = Quoted(rest, buffer_);
            // A line holds no line break, so only the length can be wrong.
            if (name.size() > kMaxValueNameLength) throw Fault{"value name too long"};
        } else {
            throw Fault{"neither a section nor a value"};
        }
        rest = TrimStart(rest);
        if (rest.empty() || rest.front() != u'=') throw Fault{"'=' expected after the value name"};
        rest = TrimStart(rest.substr(1));

        if (!rest.empty() && rest.front() == u'-') {
            ExpectLineEnd(rest.substr(1));
            RequireKey();
            Check(handler_.DeleteValue(name));
            return;
        }
        Value value;
        value.name = std::move(name);
        if (!rest.empty() && rest.front() == u'"') {
            value.type = REG_SZ;
            value.data = TextBytes<ValueData>(Quoted(rest, buffer_));
            ExpectLineEnd(rest);
        } else if (TakeKeyword(rest, u"dword:")) {
            const auto number = HexNumber(WithoutComment(rest), 8);
            if (!number) throw Fault{"bad dword"};
            value.type = REG_DWORD;
            value.data = DwordBytes<ValueData>(*number);
        } else if (TakeKeyword(rest, u"hex")) {
            value.type = REG_BINARY;
            if (!rest.empty() && rest.front() == u'(') {
                const std::size_t close = rest.find(u')');
                const auto type = close == std::u16string_view::npos ? std::nullopt : HexNumber(rest.substr(1, close - 1), 8);
                if (!type) throw Fault{"bad type in hex(...)"};
                value.type = *type;
                rest.remove_prefix(close + 1);
            }
            if (rest.empty() || rest.front() != u':') throw Fault{"':' expected after hex"};
            value.data = HexBytes(JoinContinuations(rest.substr(1)));
            if (narrowTexts_ && (value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ)) {
                value.data = Widened(value.data, value.type);
            }
        } else {
            throw Fault{"unknown kind of value"};
        }
        if (value.data.size() > kMaxValueSize) throw Fault{"value too large"};
        RequireKey();
        Check(handler_.SetValue(std::move(value)));
    }

    // The list of a hex value with the lines that its trailing '\\' continues it on; blank lines and comment
    // lines between them are passed over. A line that starts a section or a value is never taken in: the
    // value is then faulty, and that line is read on its own. A view into the text when the list takes one
    // line, else into a buffer of the reader.
    std::u16string_view JoinContinuations(std::u16string_view first) {
        std::u16string_view list = WithoutComment(first);
        if (list.empty() || list.back() != u'\\') return list;
        listBuffer_.assign(list);
        while (!listBuffer_.empty() && listBuffer_.back() == u'\\') {
            listBuffer_.pop_back();
            std::u16string_view line;
            for (;;) {
                const std::size_t lineStart = next_, lineNumber = lineNumber_;
                if (!NextLine(line)) throw Fault{"the file ends inside a hex list"};
                line = Trim(line);
                if (line.empty() || IsComment(line)) continue;
                if (line.front() == u'[' || line.front() == u'"' || line.front() == u'@') {
                    next_ = lineStart;
                    lineNumber_ = lineNumber;
                    throw Fault{"a hex list ends in '\\' but the next line is no part of it"};
                }
                break;
            }
            listBuffer_ += WithoutComment(line);
            if (listBuffer_.size() > 3 * kMaxValueSize + 2) throw Fault{"value too large"};
        }
        return listBuffer_;
    }

    void RequireKey() const {
        if (!keyOpen_) throw Fault{withoutKey_};
    }

    static void Check(std::string refusal) {
        if (!refusal.empty()) throw Fault{std::move(refusal)};
    }

    std::u16string_view text_;
    ExportTextHandler& handler_;
    std::u16string buffer_;      // for quoted texts with escapes
    std::u16string listBuffer_;  // for hex lists over several lines
    std::vector<std::u16string_view> names_;  // of the last section, kept for its capacity
    std::size_t next_ = 0;        // where the next line starts
    std::size_t lineNumber_ = 0;  // of the line read last
    bool narrowTexts_ = false;    // a REGEDIT4 file
    bool keyOpen_ = false;
    std::string withoutKey_ = "a value before the first section";
};

}  // namespace

ExportTextResult ReadExportText(std::string_view bytes, ExportTextHandler& handler) {
    ExportTextResult result;
    DecodedText decoded = DecodeExportText(bytes);
    if (!decoded.text) {
        result.isText = false;
        result.errorLine = decoded.errorLine;
        return result;
    }
    result.skipped = Reader(*decoded.text, handler).Run();
    return result;
}

}  // namespace platform::registry
