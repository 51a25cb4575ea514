/*
 * Gives read access to a parsed rapidxml tree through small handles, each a raw pointer into the
 * tree plus a share in the document that owns it. A step to a child, sibling or attribute passes
 * that share on, so one handle is enough to keep the tree and its text alive. A step that finds
 * nothing gives an empty handle, which answers with empty strings or further empty handles, so
 * steps can be chained without checks. Names are compared as UTF-8, and texts come out as UTF-16.
 */
#include "tarnwell/XmlDocument.h"

#include "XmlDocumentData.h"

#include "platform/Text.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace tarnwell {

using Bstrlib::BString;

namespace {

bool IsAscii(char16_t unit) { return unit < 0x80; }
bool IsAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// Names and values are mostly short ASCII words: those are widened on the stack into their one record; the
// rest take the full conversion. Both give the same units (an ASCII byte is its own code point).
BString FromUtf8(const char* text, std::size_t size) {
    char16_t units[64];
    // The ASCII test has to come before the widening: where char is signed, byte 0xE9 would be
    // copied as 0xFFE9. An empty text passes the test and gives an empty string.
    if (size <= std::size(units) && std::all_of(text, text + size, [](char byte) { return IsAscii(byte); })) {
        std::copy(text, text + size, units);
        return BString(units, static_cast<std::int32_t>(size));
    }
    const std::u16string converted = platform::Utf8ToUtf16(std::string_view(text, size));
    return BString(converted.data(), static_cast<std::int32_t>(converted.size()));
}

// A name as rapidxml compares it: its UTF-8 bytes. The conversion is one-to-one, so comparing the UTF-8 forms
// is comparing the 16-bit names exactly. Short ASCII names, the usual kind, are narrowed on the stack.
class Utf8Name {
public:
    // Needs a non-empty name: rapidxml takes a size of 0 as a request to measure a zero-terminated
    // string, and ascii_ has no terminator. The lookups below deal with empty names before they
    // build a key.
    explicit Utf8Name(const BString& name) {
        const std::u16string_view units = Bstrlib::View(name);
        if (units.size() <= sizeof(ascii_) && std::all_of(units.begin(), units.end(), [](char16_t unit) {
                return IsAscii(unit);
            })) {
            std::transform(units.begin(), units.end(), ascii_, [](char16_t unit) { return static_cast<char>(unit); });
            data_ = ascii_;
            size_ = units.size();
        } else {
            converted_ = platform::Utf16ToUtf8(units);
            data_ = converted_.data();
            size_ = converted_.size();
        }
    }
    // data_ may point into the object's own ascii_, so a copy would point into the buffer of the
    // object it was copied from.
    Utf8Name(const Utf8Name&) = delete;
    Utf8Name& operator=(const Utf8Name&) = delete;

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    char ascii_[32];
    std::string converted_;
    const char* data_;
    std::size_t size_;
};

}  // namespace

// ---- XmlAttribute ------------------------------------------------------------------------------------------

XmlAttribute::XmlAttribute(std::shared_ptr<const detail::XmlDocumentData> document,
                           const rapidxml::xml_attribute<char>* attribute)
    : document_(attribute != nullptr ? std::move(document) : nullptr), attribute_(attribute) {}

BString XmlAttribute::GetName() const {
    return attribute_ == nullptr ? BString() : FromUtf8(attribute_->name(), attribute_->name_size());
}

BString XmlAttribute::GetValue() const {
    return attribute_ == nullptr ? BString() : FromUtf8(attribute_->value(), attribute_->value_size());
}

XmlAttribute XmlAttribute::GetNextAttribute() const {
    if (attribute_ == nullptr) return XmlAttribute();
    return XmlAttribute(document_, attribute_->next_attribute());
}

// ---- XmlNode -----------------------------------------------------------------------------------------------

XmlNode::XmlNode(std::shared_ptr<const detail::XmlDocumentData> document, const rapidxml::xml_node<char>* node)
    : document_(node != nullptr ? std::move(document) : nullptr), node_(node) {}

XmlNode XmlNode::Wrap(const rapidxml::xml_node<char>* node) const { return XmlNode(document_, node); }

XmlNode XmlNode::GetChild() const { return node_ == nullptr ? XmlNode() : Wrap(node_->first_node()); }

// An empty name asks for the first child of whatever kind; otherwise the match is case-sensitive.
XmlNode XmlNode::GetChild(const BString& name) const {
    if (name.length() == 0) return GetChild();
    if (node_ == nullptr) return XmlNode();
    const Utf8Name key(name);
    return Wrap(node_->first_node(key.data(), key.size()));
}

XmlNode XmlNode::GetNextSibling() const { return node_ == nullptr ? XmlNode() : Wrap(node_->next_sibling()); }

XmlNode XmlNode::GetNextSibling(const BString& name) const {
    if (name.length() == 0) return GetNextSibling();
    if (node_ == nullptr) return XmlNode();
    const Utf8Name key(name);
    return Wrap(node_->next_sibling(key.data(), key.size()));
}

// An empty name gives the first attribute, from which GetNextAttribute walks the rest.
XmlAttribute XmlNode::FindAttribute(const BString& name) const {
    if (node_ == nullptr) return XmlAttribute();
    if (name.length() == 0) return XmlAttribute(document_, node_->first_attribute());
    const Utf8Name key(name);
    return XmlAttribute(document_, node_->first_attribute(key.data(), key.size()));
}

// Tells a missing attribute from an empty one: an empty value gives true and an empty text, a
// missing attribute gives false and leaves text unchanged. Unlike FindAttribute, it treats an
// empty name as no match.
bool XmlNode::GetAttributeText(const BString& name, BString& text) const {
    if (name.length() == 0 || node_ == nullptr) return false;
    const Utf8Name key(name);
    const rapidxml::xml_attribute<char>* attribute = node_->first_attribute(key.data(), key.size());
    if (attribute == nullptr) return false;
    text = FromUtf8(attribute->value(), attribute->value_size());
    return true;
}

optional<BString> XmlNode::GetAttributeAsString(const BString& name) const {
    BString text;
    if (!GetAttributeText(name, text)) return optional<BString>();
    return optional<BString>(text);
}

bool XmlNode::GetAttributeAsBool(const BString& name, bool& flag) const {
    BString text;
    if (!GetAttributeText(name, text)) return false;
    // Only "true", in whatever letter case, sets the flag; "1" clears it, and the method still
    // returns true because the attribute exists.
    flag = text.caselessEqual(BString(u"true")) != 0;
    return true;
}

// url is overwritten as soon as the attribute exists, even when the result is false because the
// text parses to the empty type.
bool XmlNode::GetAttributeAsURL(const BString& name, URL& url) const {
    BString text;
    if (!GetAttributeText(name, text)) return false;
    url = URL(text);
    url.EnsureParsed();
    return url.GetType() != URLType_Empty;
}

BString XmlNode::GetName() const {
    return node_ == nullptr ? BString() : FromUtf8(node_->name(), node_->name_size());
}

BString XmlNode::GetValue() const {
    return node_ == nullptr ? BString() : FromUtf8(node_->value(), node_->value_size());
}

// Children and siblings can also be text nodes, so a walk that wants elements has to ask this of
// each node.
bool XmlNode::IsElement() const { return node_ != nullptr && node_->type() == rapidxml::node_element; }

}  // namespace tarnwell
