#pragma once
// IDeserializerNode: one node of a movie document, as every loader sees it whatever the document's form.
// A node holds named values and named child nodes; names are asked for by their NameHash. Getters return
// true when they found the name and leave their target alone when they did not.
//
// Nodes are shared through intrusive pointers (counts change atomically, so any thread may release one).
// Every node keeps its document's file image alive, so nodes, and texts handed out by GetText, outlive the
// document object. A node's lookups are not thread-safe: scan one node from one thread at a time.

#include "Bstrlib/BString.h"
#include "ondrel/ByteBuffer.h"
#include "ondrel/Color.h"
#include "ondrel/Export.h"
#include "ondrel/RectF.h"
#include "ondrel/SizePair.h"
#include "ondrel/Vector2.h"
#include "ondrel/Vector3.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace ondrel {

// The document form a node came from; loaders that read a value differently by form ask for it.
enum class DocumentFormat : std::int32_t {
    Xml = 1,
    Binary = 16,
};

class IDeserializerNode;
using DeserializerNodePtr = boost::intrusive_ptr<IDeserializerNode>;
using DeserializerNodeList = std::vector<DeserializerNodePtr>;

class ONDREL_API IDeserializerNode {
public:
    IDeserializerNode(const IDeserializerNode&) = delete;
    IDeserializerNode& operator=(const IDeserializerNode&) = delete;
    virtual ~IDeserializerNode();

    virtual DocumentFormat GetFormat() const = 0;
    // The hash of the node's own name (0 for the nameless text of an XML element and for a whole document).
    virtual std::uint32_t GetNameHash() const = 0;

    // Byte values (binary: the named value's payload; XML: the element's Base64 text, whatever the hash).
    // False for an empty value.
    virtual bool GetBytes(std::uint32_t hash, ByteBuffer& out) = 0;
    virtual bool GetVector3(std::uint32_t hash, Vector3& out) = 0;
    virtual bool GetVector2(std::uint32_t hash, Vector2& out) = 0;
    virtual bool GetRectF(std::uint32_t hash, RectF& out) = 0;
    // The rectangle of a mask: read exactly as GetRectF.
    virtual bool GetRect(std::uint32_t hash, RectF& out) = 0;
    // Read exactly as GetVector2.
    virtual bool GetSize(std::uint32_t hash, SizePair& out) = 0;
    virtual bool GetColor(std::uint32_t hash, Color& out) = 0;
    virtual bool GetString(std::uint32_t hash, Bstrlib::BString& out) = 0;
    // Also the raw word of a 16.16 number.
    virtual bool GetInt(std::uint32_t hash, std::int32_t& out) = 0;
    virtual bool GetBool(std::uint32_t hash, bool& out) = 0;
    // Zero-terminated text that lives as long as the document's file image (no copy per call).
    virtual bool GetText(std::uint32_t hash, const char16_t*& out) = 0;

    // The first child node with the hash; replaces what out held.
    virtual bool GetChild(std::uint32_t hash, DeserializerNodePtr& out) = 0;
    // Appends every child node with the hash, in document order, after what out holds.
    virtual bool GetChildren(std::uint32_t hash, DeserializerNodeList& out) = 0;
    // Appends every child node, in document order, after what out holds.
    virtual bool GetAllChildren(DeserializerNodeList& out) = 0;

    // The folder of the document the node came from, with its trailing separator; relative file names in
    // values are taken from there (ResolvePath).
    const Bstrlib::BString& GetFolder() const { return folder_; }

protected:
    explicit IDeserializerNode(Bstrlib::BString folder) : folder_(std::move(folder)) {}

private:
    friend ONDREL_API void intrusive_ptr_add_ref(IDeserializerNode* node) noexcept;
    friend ONDREL_API void intrusive_ptr_release(IDeserializerNode* node) noexcept;

    std::atomic<std::int32_t> references_{0};
    const Bstrlib::BString folder_;
};

ONDREL_API void intrusive_ptr_add_ref(IDeserializerNode* node) noexcept;
ONDREL_API void intrusive_ptr_release(IDeserializerNode* node) noexcept;

}  // namespace ondrel
