#pragma once
// The node of a binary document: a view of one node record's payload inside the file image.

#include "BinaryFileImage.h"
#include "RecordScan.h"

#include "ondrel/DocumentNode.h"

#include <cstdint>
#include <optional>

namespace ondrel::binary {

class BinaryDeserializerNode final : public IDeserializerNode {
public:
    BinaryDeserializerNode(Bstrlib::BString folder, BinaryFileImagePtr image, const Record& record);

    DocumentFormat GetFormat() const override { return DocumentFormat::Binary; }
    std::uint32_t GetNameHash() const override { return hash_; }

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
    // The first value record with the hash.
    std::optional<Record> FindValue(std::uint32_t hash);
    // Reads the first value with the hash into `count` 32-bit words (each starting as it is given).
    bool GetWords(std::uint32_t hash, std::uint32_t* words, std::size_t count);

    std::uint32_t hash_;
    BufferStream stream_;
    BinaryFileImagePtr image_;
};

// Node lookups over the records of a stream (the file image's for top-level nodes, a node's for children).
// A node that cannot be allocated throws std::bad_alloc.
bool FindFirstNode(BufferStream& stream, const Bstrlib::BString& folder, const BinaryFileImagePtr& image,
                   std::uint32_t hash, DeserializerNodePtr& out);
// Appends the node records with the hash, or all of them when there is none.
void AppendNodes(BufferStream& stream, const Bstrlib::BString& folder, const BinaryFileImagePtr& image,
                 std::optional<std::uint32_t> hash, DeserializerNodeList& out);

}  // namespace ondrel::binary
