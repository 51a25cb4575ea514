#pragma once
// Visits every node of a document that a loader could reach and asks each one for every kind of value,
// without recursion (documents from outside may nest deeply). For tests and fuzz targets that feed readers
// damaged files: the walk must end without a crash or an out-of-bounds read, whatever the content.

#include "ondrel/DeserializerDocument.h"
#include "ondrel/NameHash.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace testkit {

struct WalkCounts {
    std::size_t nodes = 0;
    std::size_t valuesFound = 0;
};

inline void AskEveryValue(ondrel::IDeserializerNode& node, std::uint32_t hash, WalkCounts& counts) {
    ondrel::ByteBuffer bytes;
    ondrel::Vector3 vector3;
    ondrel::Vector2 vector2{};
    ondrel::RectF rect{};
    ondrel::SizePair size{};
    ondrel::Color color;
    Bstrlib::BString string;
    std::int32_t number = 0;
    bool flag = false;
    const char16_t* text = nullptr;
    const bool found[] = {
        node.GetBytes(hash, bytes),   node.GetVector3(hash, vector3), node.GetVector2(hash, vector2),
        node.GetRectF(hash, rect),    node.GetRect(hash, rect),       node.GetSize(hash, size),
        node.GetColor(hash, color),   node.GetString(hash, string),   node.GetInt(hash, number),
        node.GetBool(hash, flag),     node.GetText(hash, text),
    };
    for (const bool hit : found) {
        counts.valuesFound += hit ? 1 : 0;
    }
    if (text != nullptr) {
        // Reads up to the terminator, as a loader would.
        counts.valuesFound += std::u16string(text).size() > 0 ? 1 : 0;
    }
    ondrel::DeserializerNodePtr child;
    node.GetChild(hash, child);
    ondrel::DeserializerNodeList children;
    node.GetChildren(hash, children);
}

// Walks at most maxNodes nodes, asking each for the given names and for the names of its children.
inline WalkCounts WalkDocument(ondrel::IDeserializerDocument& document, std::vector<std::uint32_t> hashes,
                               std::size_t maxNodes = 10000) {
    for (const char16_t* name : {u"Movie", u"Value", u"Name", u"Type", u"Property", u"Scene", u"Object"}) {
        hashes.push_back(ondrel::NameHash(name));
    }
    hashes.push_back(0);
    WalkCounts counts;
    ondrel::DeserializerNodeList pending;
    document.GetAllNodes(pending);
    ondrel::DeserializerNodePtr whole;
    if (document.GetDocumentNode(whole)) {
        pending.push_back(whole);
    }
    for (const std::uint32_t hash : hashes) {
        ondrel::DeserializerNodePtr node;
        document.GetNode(hash, node);
        ondrel::DeserializerNodeList nodes;
        document.GetNodes(hash, nodes);
    }
    while (!pending.empty() && counts.nodes < maxNodes) {
        const ondrel::DeserializerNodePtr node = pending.back();
        pending.pop_back();
        ++counts.nodes;
        node->GetFormat();
        ondrel::DeserializerNodeList children;
        node->GetAllChildren(children);
        std::vector<std::uint32_t> asked = hashes;
        for (const auto& child : children) {
            asked.push_back(child->GetNameHash());
        }
        for (const std::uint32_t hash : asked) {
            AskEveryValue(*node, hash, counts);
        }
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return counts;
}

}  // namespace testkit
