/*
 * Flattens the parser's tree into arrays of elements, attributes and text that refer to each other
 * by index. Load adds the document element and then each top-level element, and AddNode adds a
 * node before its children, depth first. Siblings form a chain through nextSibling, while an
 * element's attributes are one contiguous run. Names are kept only as hashes.
 */
#include "XmlFileImage.h"

#include "ondrel/NameHash.h"
#include "tarnwell/XmlDocument.h"

namespace ondrel::xml {

using Bstrlib::BString;

bool XmlFileImage::Load(const char16_t* path) {
    // The foundation's parser reads the file, checks the byte-order mark, refuses documents nested too
    // deep for the recursive parser, and reports every parse error as an empty root.
    const tarnwell::XmlNode root = tarnwell::XmlDocument::Create(tarnwell::URL(path));
    if (!root.IsValid()) {
        return false;
    }
    elements_.assign(1, Element{});
    elements_[kDocument].isElement = true;
    Index previous = kNone;
    // Top-level nodes that are not elements are left out, whereas AddNode keeps such nodes below
    // an element, with their text.
    for (tarnwell::XmlNode node = root; node.IsValid(); node = node.GetNextSibling()) {
        if (!node.IsElement()) {
            continue;
        }
        const Index added = AddNode(node);
        (previous == kNone ? elements_[kDocument].firstChild : elements_[previous].nextSibling) = added;
        previous = added;
    }
    return true;
}

// The first attribute with the hash wins, and null means there is none.
const char16_t* XmlFileImage::FindAttribute(Index element, std::uint32_t hash) const {
    const Element& owner = elements_[element];
    for (Index i = owner.firstAttribute; i < owner.firstAttribute + owner.attributeCount; ++i) {
        if (attributes_[i].hash == hash) {
            return GetText(attributes_[i].text);
        }
    }
    return nullptr;
}

XmlFileImage::Index XmlFileImage::AddNode(const tarnwell::XmlNode& node) {
    // The entry is reached by index throughout, because adding children can reallocate elements_
    // and would leave a reference dangling.
    const auto index = static_cast<Index>(elements_.size());
    elements_.emplace_back();
    const BString value = node.GetValue();
    const Index text = value.length() > 0 ? AddText(value.data(), value.length()) : kNone;
    elements_[index].text = text;
    if (!node.IsElement()) {
        return index;
    }
    elements_[index].isElement = true;
    elements_[index].hash = NameHash(node.GetName().data());
    elements_[index].firstAttribute = static_cast<Index>(attributes_.size());
    for (tarnwell::XmlAttribute attribute = node.FindAttribute(BString()); attribute.IsValid();
         attribute = attribute.GetNextAttribute()) {
        const BString attributeText = attribute.GetValue();
        // An empty attribute value is still stored, as a lone terminator, while an empty node
        // value gets kNone.
        attributes_.push_back({NameHash(attribute.GetName().data()), AddText(attributeText.data(), attributeText.length())});
    }
    elements_[index].attributeCount = static_cast<Index>(attributes_.size()) - elements_[index].firstAttribute;

    // Children are added after the attributes, so each element's attributes stay contiguous. The parser has
    // already bounded the depth of this recursion.
    Index previous = kNone;
    for (tarnwell::XmlNode child = node.GetChild(); child.IsValid(); child = child.GetNextSibling()) {
        // The child's index is saved before the link is written, so the write goes to elements_ as
        // it stands after any reallocation.
        const Index added = AddNode(child);
        (previous == kNone ? elements_[index].firstChild : elements_[previous].nextSibling) = added;
        previous = added;
    }
    return index;
}

// Returns an offset, since texts_ can move as it grows. Adding "ab" to an empty store gives 0, and
// "c" after it gives 3, past the first terminator.
XmlFileImage::Index XmlFileImage::AddText(const char16_t* text, std::int32_t length) {
    const auto offset = static_cast<Index>(texts_.size());
    texts_.insert(texts_.end(), text, text + length);
    texts_.push_back(u'\0');
    return offset;
}

}  // namespace ondrel::xml
