#pragma once
// BinaryDeserializerDocument: the reader of binary movie documents (".ondrel"). The file is read whole into
// memory with one read; nodes are views into it and values are decoded only when asked for. Lookups scan
// the records linearly; a damaged file (a cut or overlong record) reads as if it ended there.

#include "ondrel/DeserializerDocument.h"
#include "ondrel/Export.h"

#include <boost/smart_ptr/intrusive_ptr.hpp>

#include <cstdint>

namespace ondrel {

namespace binary {
class BinaryFileImage;
}

class ONDREL_API BinaryDeserializerDocument final : public IDeserializerDocument {
public:
    BinaryDeserializerDocument();
    ~BinaryDeserializerDocument() override;

    // False for a null path, a missing, empty or unreadable file.
    bool Open(const char16_t* path) override;
    bool GetNode(std::uint32_t hash, DeserializerNodePtr& out) override;
    // Binary documents have no document node: false.
    bool GetDocumentNode(DeserializerNodePtr& out) override;
    bool GetNodes(std::uint32_t hash, DeserializerNodeList& out) override;
    bool GetAllNodes(DeserializerNodeList& out) override;

private:
    boost::intrusive_ptr<binary::BinaryFileImage> image_;
};

}  // namespace ondrel
