/*
 * Opens a binary file into one shared image and answers lookups by scanning its top-level records.
 * The nodes handed out hold the image too, so they outlive the document or a later Open. Each
 * lookup moves the position of the image's one stream, so two lookups must not overlap.
 */
#include "ondrel/Binary.h"

#include "BinaryFileImage.h"
#include "BinaryNode.h"

#include "ondrel/FilePath.h"

#include <new>

namespace ondrel {

using binary::BinaryFileImage;

BinaryDeserializerDocument::BinaryDeserializerDocument() = default;

BinaryDeserializerDocument::~BinaryDeserializerDocument() = default;

bool BinaryDeserializerDocument::Open(const char16_t* path) {
    // The old image goes first, so a failed Open leaves a document in which lookups find nothing.
    image_.reset();
    Bstrlib::BString folder;
    if (!RemoveFileSpec(path, folder)) {
        return false;
    }
    SetFolder(folder);
    try {
        boost::intrusive_ptr<BinaryFileImage> image(new BinaryFileImage);
        if (!image->Load(path)) {
            return false;
        }
        image_ = std::move(image);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool BinaryDeserializerDocument::GetNode(std::uint32_t hash, DeserializerNodePtr& out) {
    return image_ && binary::FindFirstNode(image_->GetStream(), GetFolder(), image_, hash, out);
}

bool BinaryDeserializerDocument::GetDocumentNode(DeserializerNodePtr& /*out*/) { return false; }

bool BinaryDeserializerDocument::GetNodes(std::uint32_t hash, DeserializerNodeList& out) {
    if (!image_) {
        return false;
    }
    // True means that a file is open, even when no record matched and nothing was appended.
    binary::AppendNodes(image_->GetStream(), GetFolder(), image_, hash, out);
    return true;
}

bool BinaryDeserializerDocument::GetAllNodes(DeserializerNodeList& out) {
    if (!image_) {
        return false;
    }
    binary::AppendNodes(image_->GetStream(), GetFolder(), image_, std::nullopt, out);
    return true;
}

}  // namespace ondrel
