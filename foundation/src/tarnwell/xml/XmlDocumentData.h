#pragma once
// The loaded document that every XmlNode handle shares: the UTF-8 text that rapidxml parsed in place (names
// and values point into it) and the parsed tree. The text lives exactly as long as the tree.

#include <rapidxml/rapidxml.hpp>

#include <memory>

namespace tarnwell::detail {

struct XmlDocumentData {
    std::unique_ptr<char[]> text;  // zero-terminated UTF-8
    rapidxml::xml_document<char> document;
};

}  // namespace tarnwell::detail
