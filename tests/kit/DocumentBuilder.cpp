/*
 * Builds test documents as a tree of nodes and writes the same tree as binary records or as XML.
 * Each value is stored twice when it is added, as payload bytes for the binary form and as text
 * for the XML form, so the writers only walk the entries and convert nothing. Names are checked on
 * entry, because they become XML names even when only the binary form is wanted. DocumentBuilder
 * holds the top-level nodes, asks each to write itself and its children, and passes the bytes to
 * WriteDeviceFile.
 */
#include "kit/DocumentBuilder.h"
#include "kit/Utf16ByteString.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <stdexcept>

namespace testkit {

namespace {

// Lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void AppendWord(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

// Widens each char by itself, which is right for plain ASCII only; the callers pass numbers from
// std::to_string.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Numbers joined by ", ".
template <class Number>
std::u16string JoinNumbers(const std::vector<Number>& numbers) {
    std::u16string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += u", ";
        }
        text += Ascii(std::to_string(numbers[i]));
    }
    return text;
}

// Turns every three bytes into four digits and fills up a short last group with '='. The single
// byte 0xFF gives "/w==".
std::u16string Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (count > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (count > 2) group |= bytes[i + 2];
        for (std::size_t digit = 0; digit < 4; ++digit) {
            // A group of n bytes has n + 1 real digits, hence `digit <= count`; each digit takes
            // the next six bits from the top of the 24.
            text += digit <= count ? static_cast<char16_t>(kAlphabet[(group >> (18 - 6 * digit)) & 63]) : u'=';
        }
    }
    return text;
}

// Attribute text with the characters that XML gives a meaning escaped; control characters as references.
std::u16string Escape(std::u16string_view text) {
    std::u16string escaped;
    for (const char16_t unit : text) {
        switch (unit) {
        case u'&': escaped += u"&amp;"; break;
        case u'<': escaped += u"&lt;"; break;
        case u'>': escaped += u"&gt;"; break;
        case u'"': escaped += u"&quot;"; break;
        default:
            // A bare tab or line feed in an attribute would be read back as a blank, so it is
            // written as a reference: a tab becomes "&#9;".
            if (unit < 0x20) {
                escaped += u"&#" + Ascii(std::to_string(static_cast<int>(unit))) + u";";
            } else {
                escaped += unit;
            }
        }
    }
    return escaped;
}

// Node and value names become XML element and attribute names, which cannot hold white space or markup
// (names with blanks, such as property names, are texts of a "Property" child's "Name").
const std::u16string& CheckedName(const std::u16string& name) {
    // The test for an empty name comes first, since name[0] is looked at last.
    if (name.empty() || name.find_first_of(u" \t\r\n<>&\"'=/!?") != std::u16string::npos ||
        (name[0] >= u'0' && name[0] <= u'9')) {
        throw std::invalid_argument("not a name an XML document can hold: " + platform::Utf16ToUtf8(name));
    }
    return name;
}

}  // namespace

// Starts at 5381, multiplies by 33 and adds each UTF-16 unit, wrapping at 32 bits; the top bit is
// then cleared. "A" gives 5381 * 33 + 65 = 177638. An empty name hashes to 0, not to the start
// value. Upper and lower case hash differently.
std::uint32_t DocumentNameHash(std::u16string_view name) {
    std::uint32_t hash = 5381;
    for (const char16_t unit : name) {
        hash = hash * 33 + unit;
    }
    return name.empty() ? 0 : hash & 0x7FFFFFFF;
}

// A record is a 12-byte header (kind, name hash, payload size) followed by the payload. The size
// leaves out the header, so a four-byte value has size 4 and takes 16 bytes.
void AppendRecord(std::vector<std::uint8_t>& bytes, std::uint32_t kind, std::uint32_t hash,
                  const std::vector<std::uint8_t>& payload) {
    AppendWord(bytes, kind);
    AppendWord(bytes, hash);
    AppendWord(bytes, static_cast<std::uint32_t>(payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
}

// With `terminated`, a zero unit follows the text as two more bytes, which then count in the
// record's payload size.
std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text, bool terminated) {
    const std::string units = Utf16ByteString(text);
    std::vector<std::uint8_t> bytes(units.begin(), units.end());
    if (terminated) {
        bytes.insert(bytes.end(), {0, 0});
    }
    return bytes;
}

// Replaces any file already there. A failed open, a failed write and a short write all return
// false.
bool WriteDeviceFile(std::u16string_view devicePath, const std::vector<std::uint8_t>& bytes) {
    auto file = platform::File::Open(devicePath, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    if (!file) {
        return false;
    }
    const auto written = file->Write(bytes.data(), bytes.size());
    return written && *written == bytes.size();
}

// ---- DocumentNode ------------------------------------------------------------------------------------------

DocumentNode::DocumentNode(std::u16string name) : name_(CheckedName(name)) {}

// Takes both forms of a value and returns this node, so calls can be chained. The name is checked
// before it is moved from; afterwards it could not be relied on.
DocumentNode& DocumentNode::Add(std::u16string name, std::vector<std::uint8_t> payload, std::u16string text) {
    CheckedName(name);
    entries_.emplace_back(Value{std::move(name), std::move(payload), std::move(text), false});
    return *this;
}

// Each number becomes four payload bytes and a decimal in the text: {-1, 2} gives FF FF FF FF 02
// 00 00 00 and "-1, 2".
DocumentNode& DocumentNode::AddWords(std::u16string name, const std::vector<std::int32_t>& words) {
    std::vector<std::uint8_t> payload;
    for (const std::int32_t word : words) {
        AppendWord(payload, static_cast<std::uint32_t>(word));
    }
    return Add(std::move(name), std::move(payload), JoinNumbers(words));
}

DocumentNode& DocumentNode::Int(std::u16string name, std::int32_t value) { return AddWords(std::move(name), {value}); }

// Both forms carry the raw integer, so the XML shows that and not a decimal fraction. The vector,
// size and rectangle values do the same.
DocumentNode& DocumentNode::Fixed(std::u16string name, tarnwell::fixed value) {
    return AddWords(std::move(name), {value.raw()});
}

// Takes a whole four-byte word in the binary form; the XML form has the word "True" or "False".
DocumentNode& DocumentNode::Bool(std::u16string name, bool value) {
    std::vector<std::uint8_t> payload;
    AppendWord(payload, value ? 1 : 0);
    return Add(std::move(name), std::move(payload), value ? u"True" : u"False");
}

DocumentNode& DocumentNode::String(std::u16string name, std::u16string_view value) {
    return Add(std::move(name), Utf16Bytes(value, true), std::u16string(value));
}

// Unlike the other groups of numbers, the payload is one byte per channel, four bytes in all, in
// the order r, g, b, a.
DocumentNode& DocumentNode::Color(std::u16string name, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                  std::uint8_t a) {
    return Add(std::move(name), {r, g, b, a}, JoinNumbers(std::vector<unsigned>{r, g, b, a}));
}

DocumentNode& DocumentNode::Vector2(std::u16string name, tarnwell::fixed x, tarnwell::fixed y) {
    return AddWords(std::move(name), {x.raw(), y.raw()});
}

DocumentNode& DocumentNode::Size(std::u16string name, tarnwell::fixed width, tarnwell::fixed height) {
    return AddWords(std::move(name), {width.raw(), height.raw()});
}

DocumentNode& DocumentNode::Vector3(std::u16string name, tarnwell::fixed x, tarnwell::fixed y, tarnwell::fixed z) {
    return AddWords(std::move(name), {x.raw(), y.raw(), z.raw()});
}

DocumentNode& DocumentNode::Rect(std::u16string name, tarnwell::fixed x, tarnwell::fixed y, tarnwell::fixed width,
                                 tarnwell::fixed height) {
    return AddWords(std::move(name), {x.raw(), y.raw(), width.raw(), height.raw()});
}

// In XML the bytes become the node's text rather than an attribute, and two such texts could not
// be told apart, so a second byte value throws. Both checks come before the entry is added, so a
// throw leaves the node as it was.
DocumentNode& DocumentNode::Bytes(std::u16string name, std::vector<std::uint8_t> bytes) {
    for (const auto& entry : entries_) {
        if (const auto* value = std::get_if<Value>(&entry); value != nullptr && value->isBytes) {
            throw std::logic_error("an XML node holds one byte value");
        }
    }
    CheckedName(name);
    std::u16string text = Base64(bytes);
    entries_.emplace_back(Value{std::move(name), std::move(bytes), std::move(text), true});
    return *this;
}

// Differs from String in having no terminating zero in the payload; the record's size alone marks
// the end.
DocumentNode& DocumentNode::Script(std::u16string name, std::u16string_view source) {
    return Add(std::move(name), Utf16Bytes(source, false), std::u16string(source));
}

// Returns the new child and not this node, so calls chained after it add to the child. The child
// is held by pointer, so the reference stays good when more entries are added.
DocumentNode& DocumentNode::Child(std::u16string name) {
    auto& child = entries_.emplace_back(std::make_unique<DocumentNode>(std::move(name)));
    return *std::get<std::unique_ptr<DocumentNode>>(child);
}

// String returns the node it was called on, so the result is the new "Property" child. The
// property's name is a value there and may contain blanks.
DocumentNode& DocumentNode::Property(std::u16string_view name) { return Child(u"Property").String(u"Name", name); }

// The children and values are written to a payload of their own first, because the header needs
// its size. A node with a single Int has a payload of 12 + 4 = 16 bytes and takes 28 itself.
void DocumentNode::WriteBinary(std::vector<std::uint8_t>& out) const {
    std::vector<std::uint8_t> payload;
    for (const auto& entry : entries_) {
        if (const auto* value = std::get_if<Value>(&entry)) {
            AppendRecord(payload, kValueRecord, DocumentNameHash(value->name), value->payload);
        } else {
            std::get<std::unique_ptr<DocumentNode>>(entry)->WriteBinary(payload);
        }
    }
    AppendRecord(out, kNodeRecord, DocumentNameHash(name_), payload);
}

// Attributes must stand inside the opening tag, so they go straight to `out` while child elements
// gather in `content`. An Int, a Child and another Int thus come out as both attributes and then
// the child; the binary form keeps the order in which they were added.
void DocumentNode::WriteXml(std::u16string& out) const {
    out += u"<" + name_;
    std::u16string content;
    for (const auto& entry : entries_) {
        if (const auto* value = std::get_if<Value>(&entry)) {
            if (value->isBytes) {
                // No white space may follow the text: it would count toward the Base64 length.
                content.insert(0, value->text);
            } else {
                out += u" " + value->name + u"=\"" + Escape(value->text) + u"\"";
            }
        } else {
            std::get<std::unique_ptr<DocumentNode>>(entry)->WriteXml(content);
        }
    }
    // Also taken when the only content is an empty byte value, whose text is empty.
    if (content.empty()) {
        out += u"/>\n";
    } else {
        out += u">" + content + u"</" + name_ + u">\n";
    }
}

// ---- DocumentBuilder ---------------------------------------------------------------------------------------

DocumentNode& DocumentBuilder::Node(std::u16string name) {
    // Nodes are held by pointer, so a reference returned earlier stays good when another node is
    // added.
    return *nodes_.emplace_back(std::make_unique<DocumentNode>(std::move(name)));
}

// The top-level records simply follow one another, with no header or count before them.
std::vector<std::uint8_t> DocumentBuilder::Binary() const {
    std::vector<std::uint8_t> bytes;
    for (const auto& node : nodes_) {
        node->WriteBinary(bytes);
    }
    return bytes;
}

std::u16string DocumentBuilder::XmlText() const {
    std::u16string text;
    for (const auto& node : nodes_) {
        node->WriteXml(text);
    }
    return text;
}

// Starts with the byte order mark of little-endian UTF-16; the text after it has no terminating
// zero.
std::vector<std::uint8_t> DocumentBuilder::Xml() const {
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    const std::vector<std::uint8_t> text = Utf16Bytes(XmlText(), false);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

bool DocumentBuilder::WriteBinary(std::u16string_view devicePath) const { return WriteDeviceFile(devicePath, Binary()); }

bool DocumentBuilder::WriteXml(std::u16string_view devicePath) const { return WriteDeviceFile(devicePath, Xml()); }

}  // namespace testkit
