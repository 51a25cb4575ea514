#pragma once
// XmlDeserializerDocument: the reader of XML movie documents (".odv"): UTF-16 little-endian files with a
// byte-order mark. Elements are nodes, attributes are values (written as text), child elements are child
// nodes, and an element's Base64 text is its byte value. A file that is missing, unmarked, nested too deep
// or not well-formed fails Open (with a trace line), never throws.

#include "ondrel/DeserializerDocument.h"
#include "ondrel/Export.h"

#include <boost/smart_ptr/intrusive_ptr.hpp>

#include <cstdint>

namespace ondrel {

namespace xml {
class XmlFileImage;
}

class ONDREL_API XmlDeserializerDocument final : public IDeserializerDocument {
public:
    XmlDeserializerDocument();
    ~XmlDeserializerDocument() override;

    bool Open(const char16_t* path) override;
    bool GetNode(std::uint32_t hash, DeserializerNodePtr& out) override;
    bool GetDocumentNode(DeserializerNodePtr& out) override;
    bool GetNodes(std::uint32_t hash, DeserializerNodeList& out) override;
    bool GetAllNodes(DeserializerNodeList& out) override;

private:
    boost::intrusive_ptr<xml::XmlFileImage> image_;
};

}  // namespace ondrel
