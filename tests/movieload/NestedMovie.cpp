/*
 * Builds movie documents with a chain of nested groups as raw bytes, in loops, so that depth costs
 * no stack. The binary form works out the payload lengths from the innermost group outwards, then
 * writes the chain from the outside in and wraps it in the scene and movie nodes. The XML form
 * writes opening tags, the innermost group and the matching closing tags. Both must describe the
 * same movie, so a change to one belongs in the other.
 */
#include "NestedMovie.h"

#include <stdexcept>

namespace movieload {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes only the 12 bytes ahead of a payload: kind, name hash and length, each as 32 bits with
// the low byte first. A length of 268 becomes 0C 01 00 00. The caller must append exactly that
// many bytes afterwards.
void Header(Bytes& out, std::uint32_t kind, std::u16string_view name, std::uint64_t length) {
    // The length field has 32 bits; a larger value would be cut off by the cast below, so it
    // throws instead.
    if (length > UINT32_MAX) {
        throw std::length_error("record too long for a binary document");
    }
    for (const std::uint32_t word : {kind, testkit::DocumentNameHash(name), static_cast<std::uint32_t>(length)}) {
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<std::uint8_t>(word >> shift));
        }
    }
}

Bytes Text(std::u16string_view name, std::u16string_view text) {
    Bytes record;
    testkit::AppendRecord(record, testkit::kValueRecord, testkit::DocumentNameHash(name),
                          testkit::Utf16Bytes(text, true));
    return record;
}

Bytes Node(std::u16string_view name, const Bytes& payload) {
    Bytes record;
    testkit::AppendRecord(record, testkit::kNodeRecord, testkit::DocumentNameHash(name), payload);
    return record;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

}  // namespace

std::vector<std::uint8_t> NestedGroupsBinary(int depth) {
    const Bytes type = Text(u"Type", u"Group");
    const Bytes name = Node(u"Property", Join({Text(u"Name", u"Instance Name"), Text(u"Value", u"deepest")}));
    // Payload lengths of the groups from the innermost out: each holds its type, then a "Children" node
    // holding the next group.
    std::vector<std::uint64_t> lengths(static_cast<std::size_t>(depth));
    // Each length depends on the next one in, hence the countdown. The 24 covers two headers,
    // "Children" and the next "Object". With depth 2, lengths[1] is type plus name, and lengths[0]
    // is type plus 24 plus lengths[1].
    for (int level = depth - 1; level >= 0; --level) {
        lengths[level] = type.size() + (level == depth - 1 ? name.size() : 24 + lengths[level + 1]);
    }
    Bytes chain;
    for (int level = 0; level < depth; ++level) {
        Header(chain, testkit::kNodeRecord, u"Object", lengths[level]);
        chain.insert(chain.end(), type.begin(), type.end());
        if (level == depth - 1) {
            chain.insert(chain.end(), name.begin(), name.end());
        } else {
            // The payload of "Children" is the next "Object" record: its 12-byte header and its
            // own payload. No closing mark is needed, as the lengths alone end the records.
            Header(chain, testkit::kNodeRecord, u"Children", 12 + lengths[level + 1]);
        }
    }
    const Bytes platform = Node(u"Property", Join({Text(u"Name", u"Platform"), Text(u"Value", u"GLESPlatform")}));
    const Bytes library = Node(u"LibraryManager", Node(u"Library", {}));
    const Bytes scene = Node(u"Scene", Node(u"Children", chain));
    return Node(u"Movie", Join({platform, library, scene}));
}

std::vector<std::uint8_t> NestedGroupsXml(int depth) {
    std::u16string text =
        u"<Movie><Property Name=\"Platform\" Value=\"GLESPlatform\"/><LibraryManager><Library/></LibraryManager>"
        u"<Scene><Children>";
    // Starts at 1 because the innermost group is written separately: depth 3 gives two wrapping
    // groups and the one named "deepest".
    for (int level = 1; level < depth; ++level) {
        text += u"<Object Type=\"Group\"><Children>";
    }
    text += u"<Object Type=\"Group\"><Property Name=\"Instance Name\" Value=\"deepest\"/></Object>";
    for (int level = 1; level < depth; ++level) {
        text += u"</Children></Object>";
    }
    text += u"</Children></Scene></Movie>";
    // FF FE is the byte-order mark for UTF-16 with the low byte first.
    Bytes bytes = {0xFF, 0xFE};
    const Bytes units = testkit::Utf16Bytes(text, false);
    bytes.insert(bytes.end(), units.begin(), units.end());
    return bytes;
}

}  // namespace movieload
