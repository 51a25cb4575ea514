/*
 * Reads typed values and child nodes out of the parsed tree by hash. A node is only a folder, a
 * counted reference to the shared image and an index into it, so making one copies no XML.
 * Attribute getters look up the text by hash and convert it on each call; a missing attribute
 * gives false and leaves the output as it was. Child lookups walk the sibling chain from
 * firstChild until kNone and wrap each hit in a new node on the same image.
 */
#include "XmlNode.h"

#include "Base64.h"
#include "ValueText.h"
#include "ValueWords.h"

#include "ondrel/Debug.h"

#include <string_view>

namespace ondrel::xml {

using Bstrlib::BString;

namespace {

template <class T>
bool ReadWords(const char16_t* text, T& out) {
    if (text == nullptr) {
        return false;
    }
    // The words start from out's present value and are written back even when the scan converts
    // too few, so a caller that gets false must not assume out is unchanged. Only a full count
    // gives true.
    auto words = document::ToWords(out);
    const std::size_t converted = document::ScanIntegers(text, words);
    document::FromWords(words, out);
    return converted == words.size();
}

std::size_t TextLength(const char16_t* text) { return std::u16string_view(text).size(); }

// A node that cannot be allocated throws: a lookup that skipped it would hand out a tree missing that
// subtree as if it were whole.
DeserializerNodePtr MakeNode(const BString& folder, const XmlFileImagePtr& image, XmlFileImage::Index element) {
    return DeserializerNodePtr(new XmlDeserializerNode(folder, image, element));
}

}  // namespace

XmlDeserializerNode::XmlDeserializerNode(BString folder, XmlFileImagePtr image, XmlFileImage::Index element)
    : IDeserializerNode(std::move(folder)), image_(std::move(image)), element_(element) {}

std::uint32_t XmlDeserializerNode::GetNameHash() const { return image_->GetElement(element_).hash; }

// The hash is ignored: the bytes come from the element's own first text, not from an attribute.
bool XmlDeserializerNode::GetBytes(std::uint32_t /*hash*/, ByteBuffer& out) {
    const XmlFileImage::Index textIndex = image_->GetElement(element_).text;
    if (textIndex == XmlFileImage::kNone) {
        return false;
    }
    const char16_t* text = image_->GetText(textIndex);
    const std::size_t length = TextLength(text);
    const std::size_t size = document::Base64DecodedSize(text, length);
    if (size == 0) {
        return false;
    }
    // Earlier failures leave out untouched; from here on its old content is gone, even if decoding
    // fails.
    out.Clear();
    if (!out.Resize(static_cast<std::int32_t>(size))) {
        ONDREL_ASSERT(false, u"Binary", 60);
        return false;
    }
    if (document::Base64Decode(text, length, out.data(), size) == 0) {
        out.Clear();
        return false;
    }
    return true;
}

bool XmlDeserializerNode::GetVector3(std::uint32_t hash, Vector3& out) {
    return ReadWords(image_->FindAttribute(element_, hash), out);
}

bool XmlDeserializerNode::GetVector2(std::uint32_t hash, Vector2& out) {
    return ReadWords(image_->FindAttribute(element_, hash), out);
}

bool XmlDeserializerNode::GetRectF(std::uint32_t hash, RectF& out) {
    return ReadWords(image_->FindAttribute(element_, hash), out);
}

bool XmlDeserializerNode::GetRect(std::uint32_t hash, RectF& out) { return GetRectF(hash, out); }

bool XmlDeserializerNode::GetSize(std::uint32_t hash, SizePair& out) {
    return ReadWords(image_->FindAttribute(element_, hash), out);
}

bool XmlDeserializerNode::GetColor(std::uint32_t hash, Color& out) {
    const char16_t* text = image_->FindAttribute(element_, hash);
    return text != nullptr && document::ScanColor(text, out);
}

bool XmlDeserializerNode::GetString(std::uint32_t hash, BString& out) {
    const char16_t* text = image_->FindAttribute(element_, hash);
    if (text == nullptr) {
        return false;
    }
    out = BString(text);
    return true;
}

bool XmlDeserializerNode::GetInt(std::uint32_t hash, std::int32_t& out) {
    return ReadWords(image_->FindAttribute(element_, hash), out);
}

bool XmlDeserializerNode::GetBool(std::uint32_t hash, bool& out) {
    const char16_t* text = image_->FindAttribute(element_, hash);
    if (text == nullptr) {
        return false;
    }
    // The match is exact and case-sensitive: "true" or "1" reads as false, yet the call still
    // returns true because the attribute exists.
    out = std::u16string_view(text) == u"True";
    return true;
}

bool XmlDeserializerNode::GetText(std::uint32_t hash, const char16_t*& out) {
    const char16_t* text = image_->FindAttribute(element_, hash);
    if (text == nullptr) {
        return false;
    }
    // out points into the image's own text, with no copy, so it must not be used after the last
    // reference to the image is gone.
    out = text;
    return true;
}

bool XmlDeserializerNode::GetChild(std::uint32_t hash, DeserializerNodePtr& out) {
    return FindFirstElement(image_, GetFolder(), element_, hash, out);
}

// Matches are added after whatever out already holds, and true is returned even when there are
// none, so callers must look at the list itself.
bool XmlDeserializerNode::GetChildren(std::uint32_t hash, DeserializerNodeList& out) {
    AppendChildren(image_, GetFolder(), element_, hash, out);
    return true;
}

bool XmlDeserializerNode::GetAllChildren(DeserializerNodeList& out) {
    AppendChildren(image_, GetFolder(), element_, std::nullopt, out);
    return true;
}

bool FindFirstElement(const XmlFileImagePtr& image, const BString& folder, XmlFileImage::Index parent,
                      std::uint32_t hash, DeserializerNodePtr& out) {
    for (XmlFileImage::Index child = image->GetElement(parent).firstChild; child != XmlFileImage::kNone;
         child = image->GetElement(child).nextSibling) {
        const XmlFileImage::Element& element = image->GetElement(child);
        // Text nodes carry hash 0, so isElement keeps a search for hash 0 from returning one.
        if (element.isElement && element.hash == hash) {
            out = MakeNode(folder, image, child);
            return true;
        }
    }
    return false;
}

void AppendChildren(const XmlFileImagePtr& image, const BString& folder, XmlFileImage::Index parent,
                    std::optional<std::uint32_t> hash, DeserializerNodeList& out) {
    for (XmlFileImage::Index child = image->GetElement(parent).firstChild; child != XmlFileImage::kNone;
         child = image->GetElement(child).nextSibling) {
        const XmlFileImage::Element& element = image->GetElement(child);
        if (hash && !(element.isElement && element.hash == *hash)) {
            continue;
        }
        out.push_back(MakeNode(folder, image, child));
    }
}

}  // namespace ondrel::xml
