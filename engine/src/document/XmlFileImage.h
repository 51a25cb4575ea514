#pragma once
// The content of one XML movie document, shared by the document and every node made from it. The file is
// parsed once and kept as a compact tree: every element and attribute name is hashed at load, and every
// text is held as zero-terminated 16-bit text that lives as long as the image.

#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace tarnwell {
class XmlNode;
}

namespace ondrel::xml {

class XmlFileImage : public boost::intrusive_ref_counter<XmlFileImage, boost::thread_safe_counter> {
public:
    using Index = std::uint32_t;
    static constexpr Index kNone = std::numeric_limits<Index>::max();
    // The document itself: nameless, its children are the root elements.
    static constexpr Index kDocument = 0;

    // An element, or the nameless text that an element holds (hash 0, no attributes, no children).
    struct Element {
        std::uint32_t hash = 0;
        bool isElement = false;
        Index firstAttribute = 0;
        Index attributeCount = 0;
        Index firstChild = kNone;
        Index nextSibling = kNone;
        Index text = kNone;  // an element's first text, or a text node's text
    };

    // Reads and parses a UTF-16 (little-endian, with byte-order mark) XML file. False when it cannot be read
    // or is not well-formed.
    bool Load(const char16_t* path);

    const Element& GetElement(Index element) const { return elements_[element]; }
    // The text of the element's first attribute with the hash, or null.
    const char16_t* FindAttribute(Index element, std::uint32_t hash) const;
    const char16_t* GetText(Index text) const { return texts_.data() + text; }

private:
    struct Attribute {
        std::uint32_t hash;
        Index text;
    };

    Index AddNode(const tarnwell::XmlNode& node);
    Index AddText(const char16_t* text, std::int32_t length);

    std::vector<Element> elements_;
    std::vector<Attribute> attributes_;
    std::vector<char16_t> texts_;
};

using XmlFileImagePtr = boost::intrusive_ptr<XmlFileImage>;

}  // namespace ondrel::xml
