/*
 * Opens an XML file into a shared image and hands out nodes that refer to its elements by index.
 * One made-up document element is the parent of the top-level elements, so top-level lookups are
 * child lookups on it. Nodes hold the image themselves and stay usable after the document is
 * closed or reopened.
 */
#include "ondrel/XmlDeserializer.h"

#include "XmlFileImage.h"
#include "XmlNode.h"

#include "ondrel/Debug.h"
#include "ondrel/FilePath.h"

#include <new>

namespace ondrel {

using xml::XmlFileImage;

XmlDeserializerDocument::XmlDeserializerDocument() = default;

XmlDeserializerDocument::~XmlDeserializerDocument() = default;

bool XmlDeserializerDocument::Open(const char16_t* path) {
    // As the old image is dropped before anything can fail, a failed Open never leaves the
    // previous file's nodes reachable.
    image_.reset();
    Bstrlib::BString folder;
    if (!RemoveFileSpec(path, folder)) {
        return false;
    }
    SetFolder(folder);
    try {
        boost::intrusive_ptr<XmlFileImage> image(new XmlFileImage);
        // Callers treat a document that cannot be read like a missing one; the trace says which file it was.
        if (!image->Load(path)) {
            Debug::Trace(u"XML document %ls is missing, unreadable or not well-formed\n", path);
            return false;
        }
        // The image is stored only once loaded, so lookups never meet a half-built one.
        image_ = std::move(image);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool XmlDeserializerDocument::GetNode(std::uint32_t hash, DeserializerNodePtr& out) {
    return image_ && xml::FindFirstElement(image_, GetFolder(), XmlFileImage::kDocument, hash, out);
}

bool XmlDeserializerDocument::GetDocumentNode(DeserializerNodePtr& out) {
    if (!image_) {
        return false;
    }
    // This allocation is outside any try block, so running out of memory throws to the caller,
    // unlike in Open.
    out.reset(new xml::XmlDeserializerNode(GetFolder(), image_, XmlFileImage::kDocument));
    return true;
}

bool XmlDeserializerDocument::GetNodes(std::uint32_t hash, DeserializerNodeList& out) {
    if (!image_) {
        return false;
    }
    xml::AppendChildren(image_, GetFolder(), XmlFileImage::kDocument, hash, out);
    return true;
}

bool XmlDeserializerDocument::GetAllNodes(DeserializerNodeList& out) {
    if (!image_) {
        return false;
    }
    xml::AppendChildren(image_, GetFolder(), XmlFileImage::kDocument, std::nullopt, out);
    return true;
}

}  // namespace ondrel
