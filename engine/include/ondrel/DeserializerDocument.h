#pragma once
// IDeserializerDocument: a movie document reader. It opens a file and hands out the document's top-level
// nodes; its owner deletes it once it holds the nodes it needs (they keep the file's content alive).

#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"

#include <cstdint>
#include <utility>

namespace ondrel {

class ONDREL_API IDeserializerDocument {
public:
    IDeserializerDocument() = default;
    IDeserializerDocument(const IDeserializerDocument&) = delete;
    IDeserializerDocument& operator=(const IDeserializerDocument&) = delete;
    virtual ~IDeserializerDocument();

    // Reads the file at a device path, replacing what the reader held. False for a null path or a file that
    // cannot be read or understood (the reader then holds nothing).
    virtual bool Open(const char16_t* path) = 0;
    // The first top-level node with the hash.
    virtual bool GetNode(std::uint32_t hash, DeserializerNodePtr& out) = 0;
    // The whole document as one nameless node whose children are the top-level nodes (XML only).
    virtual bool GetDocumentNode(DeserializerNodePtr& out) = 0;
    // Append the top-level nodes with the hash (or all of them) in document order; false only when nothing
    // is open.
    virtual bool GetNodes(std::uint32_t hash, DeserializerNodeList& out) = 0;
    virtual bool GetAllNodes(DeserializerNodeList& out) = 0;

    // The folder of the open document, with its trailing separator.
    const Bstrlib::BString& GetFolder() const { return folder_; }

protected:
    void SetFolder(Bstrlib::BString folder) { folder_ = std::move(folder); }

private:
    Bstrlib::BString folder_;
};

}  // namespace ondrel
