#include "tarnwell/XmlDocument.h"

#include "XmlDocumentData.h"

#include "platform/Text.h"

#include <string>
#include <string_view>

namespace tarnwell {

using Bstrlib::BString;

namespace {

BString FromUtf8(const char* text, std::size_t size) {
    const std::u16string units = platform::Utf8ToUtf16(std::string_view(text, size));
    return BString(units.data(), static_cast<std::int32_t>(units.size()));
}

// Names live in the document as UTF-8; the conversion is one-to-one, so comparing the UTF-8 forms is
// comparing the 16-bit names exactly.
std::string ToUtf8(const BString& text) {
    return platform::Utf16ToUtf8(Bstrlib::View(text));
}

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

XmlNode XmlNode::GetChild(const BString& name) const {
    if (name.length() == 0) return GetChild();
    if (node_ == nullptr) return XmlNode();
    const std::string key = ToUtf8(name);
    return Wrap(node_->first_node(key.data(), key.size()));
}

XmlNode XmlNode::GetNextSibling() const { return node_ == nullptr ? XmlNode() : Wrap(node_->next_sibling()); }

XmlNode XmlNode::GetNextSibling(const BString& name) const {
    if (name.length() == 0) return GetNextSibling();
    if (node_ == nullptr) return XmlNode();
    const std::string key = ToUtf8(name);
    return Wrap(node_->next_sibling(key.data(), key.size()));
}

XmlAttribute XmlNode::FindAttribute(const BString& name) const {
    if (node_ == nullptr) return XmlAttribute();
    if (name.length() == 0) return XmlAttribute(document_, node_->first_attribute());
    const std::string key = ToUtf8(name);
    return XmlAttribute(document_, node_->first_attribute(key.data(), key.size()));
}

bool XmlNode::GetAttributeText(const BString& name, BString& text) const {
    if (name.length() == 0) return false;
    const XmlAttribute attribute = FindAttribute(name);
    if (!attribute.IsValid()) return false;
    text = attribute.GetValue();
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
    flag = text.caselessEqual(BString(u"true")) != 0;
    return true;
}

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

bool XmlNode::IsElement() const { return node_ != nullptr && node_->type() == rapidxml::node_element; }

}  // namespace tarnwell
