#pragma once
// The node of an XML document: one element (or element text) of the parsed tree.

#include "XmlFileImage.h"

#include "ondrel/DocumentNode.h"

#include <cstdint>
#include <optional>

namespace ondrel::xml {

class XmlDeserializerNode final : public IDeserializerNode {
public:
    XmlDeserializerNode(Bstrlib::BString folder, XmlFileImagePtr image, XmlFileImage::Index element);

    DocumentFormat GetFormat() const override { return DocumentFormat::Xml; }
    std::uint32_t GetNameHash() const override;

    bool GetBytes(std::uint32_t hash, ByteBuffer& out) override;
    bool GetVector3(std::uint32_t hash, Vector3& out) override;
    bool GetVector2(std::uint32_t hash, Vector2& out) override;
    bool GetRectF(std::uint32_t hash, RectF& out) override;
    bool GetRect(std::uint32_t hash, RectF& out) override;
    bool GetSize(std::uint32_t hash, SizePair& out) override;
    bool GetColor(std::uint32_t hash, Color& out) override;
    bool GetString(std::uint32_t hash, Bstrlib::BString& out) override;
    bool GetInt(std::uint32_t hash, std::int32_t& out) override;
    bool GetBool(std::uint32_t hash, bool& out) override;
    bool GetText(std::uint32_t hash, const char16_t*& out) override;

    bool GetChild(std::uint32_t hash, DeserializerNodePtr& out) override;
    bool GetChildren(std::uint32_t hash, DeserializerNodeList& out) override;
    bool GetAllChildren(DeserializerNodeList& out) override;

private:
    XmlFileImagePtr image_;
    XmlFileImage::Index element_;
};

// Node lookups among the children of an element (the document's for top-level nodes): elements with the
// hash, or every child node when there is none. A node that cannot be allocated throws std::bad_alloc.
bool FindFirstElement(const XmlFileImagePtr& image, const Bstrlib::BString& folder, XmlFileImage::Index parent,
                      std::uint32_t hash, DeserializerNodePtr& out);
void AppendChildren(const XmlFileImagePtr& image, const Bstrlib::BString& folder, XmlFileImage::Index parent,
                    std::optional<std::uint32_t> hash, DeserializerNodeList& out);

}  // namespace ondrel::xml
