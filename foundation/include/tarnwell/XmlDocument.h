#pragma once
// Read-only XML documents. XmlDocument::Create loads a UTF-16 XML file (with a byte-order mark) and hands
// out XmlNode handles that walk its tree. Every handle shares the loaded document; the last one releases it.
// Handles are values: an empty one (IsValid() false) answers every lookup with empty results.

#include "Bstrlib/BString.h"
#include "tarnwell/URL.h"
#include "tarnwell/optional.h"

#include <cstddef>
#include <memory>

namespace rapidxml {
template <class Ch>
class xml_node;
template <class Ch>
class xml_attribute;
}  // namespace rapidxml

namespace tarnwell {

namespace detail {
struct XmlDocumentData;
}

class LuaObjectRef;

// One attribute of an element: its name, its text, and the next attribute in document order.
class XmlAttribute {
public:
    XmlAttribute() = default;

    bool IsValid() const { return attribute_ != nullptr; }
    Bstrlib::BString GetName() const;
    // The attribute's text (empty when written without one); references and entities are translated.
    Bstrlib::BString GetValue() const;
    // The next attribute of the same element, or an empty one.
    XmlAttribute GetNextAttribute() const;

private:
    friend class XmlNode;
    XmlAttribute(std::shared_ptr<const detail::XmlDocumentData> document,
                 const rapidxml::xml_attribute<char>* attribute);

    std::shared_ptr<const detail::XmlDocumentData> document_;
    const rapidxml::xml_attribute<char>* attribute_ = nullptr;
};

// A handle on one node of a loaded document: an element, or the nameless text node that holds an
// element's text. Names are compared exactly (case-sensitive); an empty name counts as no name.
class XmlNode {
public:
    // Empty: no document.
    XmlNode() = default;

    // The first child node (the text node of an element with text included), or an empty node.
    XmlNode GetChild() const;
    // The first child element of exactly that name, or an empty node.
    XmlNode GetChild(const Bstrlib::BString& name) const;
    // The next sibling node, or an empty node.
    XmlNode GetNextSibling() const;
    // The next sibling element of exactly that name, or an empty node.
    XmlNode GetNextSibling(const Bstrlib::BString& name) const;

    // True when the attribute exists; text then receives its text. Absent: false, text untouched.
    bool GetAttributeText(const Bstrlib::BString& name, Bstrlib::BString& text) const;
    // No value when the attribute is absent; an attribute without text has an empty value.
    optional<Bstrlib::BString> GetAttributeAsString(const Bstrlib::BString& name) const;
    // True when the attribute exists; flag then says whether its text is "true" ignoring case.
    bool GetAttributeAsBool(const Bstrlib::BString& name, bool& flag) const;
    // True when the attribute exists and its text parses to a non-empty address; url then receives the parsed
    // address. Absent: false, url untouched; present but empty once parsed: false, url receives it.
    bool GetAttributeAsURL(const Bstrlib::BString& name, URL& url) const;
    // The first attribute of exactly that name (the first attribute of all for an empty name), or an empty
    // attribute. Walk the rest with XmlAttribute::GetNextAttribute.
    XmlAttribute FindAttribute(const Bstrlib::BString& name) const;

    // Empty text for a nameless (text) node or an empty node.
    Bstrlib::BString GetName() const;
    // The node's text (for an element, its first text); empty when it has none.
    Bstrlib::BString GetValue() const;
    bool IsValid() const { return node_ != nullptr; }
    // Whether the node is an element (and not text).
    bool IsElement() const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<const detail::XmlDocumentData> document, const rapidxml::xml_node<char>* node);
    XmlNode Wrap(const rapidxml::xml_node<char>* node) const;

    std::shared_ptr<const detail::XmlDocumentData> document_;
    const rapidxml::xml_node<char>* node_ = nullptr;
};

class XmlDocument {
public:
    XmlDocument() = delete;

    // Files larger than this are refused.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
    // Documents whose elements nest deeper than this are refused.
    static constexpr std::size_t kMaxDepth = 256;

    // The document's first node (its root element), loaded from the file the URL names (its text form is
    // the device path). An empty node when the file cannot be opened or read, is too large, does not start
    // with a UTF-16 byte-order mark, nests too deep or is not well-formed. Never throws.
    static XmlNode Create(const URL& file);
    static XmlNode Load(const URL& file) { return Create(file); }

    // Fills the script table `table` with the document in `file`: the root element becomes
    // table[rootName]; every element becomes a table with "_value" (its text, empty when it has none),
    // "_attribs" (name -> text, only when it has attributes) and one entry per child element name: a table
    // for a name that occurs once under its parent, or a list {_count = n, [1] = ..., [n] = ...} in document
    // order for a name that occurs n > 1 times. Elements named "_value", "_attribs" or "_count" are left out,
    // since they would overwrite those entries. Does nothing when `table` is not a script table or the file
    // cannot be loaded; a failure during the conversion (exhausted memory or script stack) leaves the table
    // filled as far as it went. Never throws.
    static void ToLuaTable(const URL& file, const LuaObjectRef& table);
    // The same for a document already loaded: `root` is its root element.
    static void ToLuaTable(const XmlNode& root, const LuaObjectRef& table);
};

}  // namespace tarnwell
