/*
 * Reads values and child nodes out of one node's payload, without building a tree beforehand. Each
 * lookup scans the records again from the start: value getters go through FindValue, child getters
 * through the two free functions that the document also uses for its top level. A scan moves the
 * stream's position and steps on from there, so a visitor must not scan the same stream, and
 * lookups on one node must not overlap.
 */
#include "BinaryNode.h"

#include "ValueWords.h"

#include "ondrel/Debug.h"

#include <algorithm>
#include <vector>

namespace ondrel::binary {

using Bstrlib::BString;

namespace {

// Overwrites the leading bytes of little-endian words with a payload; bytes past the payload keep what the
// words held, and bytes past the words are not read.
template <std::size_t N>
void FillWords(const Record& record, std::array<std::int32_t, N>& words) {
    // A 6-byte payload read into a Vector2 sets all of x and the low two bytes of y; the high two
    // bytes of y keep the caller's value.
    const std::size_t count = std::min<std::size_t>(record.length, 4 * N);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned shift = 8 * static_cast<unsigned>(i % 4);
        auto word = static_cast<std::uint32_t>(words[i / 4]);
        word = (word & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(record.payload[i]) << shift);
        words[i / 4] = static_cast<std::int32_t>(word);
    }
}

// The caller's value is turned into words first, so it serves as the default for whatever a short
// payload leaves out. Without a record, out is not touched.
template <class T>
bool ReadWords(const std::optional<Record>& record, T& out) {
    if (!record) {
        return false;
    }
    auto words = document::ToWords(out);
    FillWords(*record, words);
    document::FromWords(words, out);
    return true;
}

// The number of units before the first zero unit of a string payload, and whether that zero was found.
std::pair<std::size_t, bool> TextUnits(const Record& record) {
    // An odd last byte is dropped: 7 bytes hold 3 units.
    const std::size_t units = record.length / 2;
    for (std::size_t i = 0; i < units; ++i) {
        if (ReadUnit(record.payload, i) == u'\0') {
            return {i, true};
        }
    }
    return {units, false};
}

// A node that cannot be allocated throws: a lookup that skipped it would hand out a tree missing that
// subtree as if it were whole.
DeserializerNodePtr MakeNode(const BString& folder, const BinaryFileImagePtr& image, const Record& record) {
    return DeserializerNodePtr(new BinaryDeserializerNode(folder, image, record));
}

}  // namespace

// The stream only views the payload, so image_ must be held for as long as the node lives. The
// cast keeps the length intact, because the scan has checked it against a stream whose length is a
// signed 32-bit number.
BinaryDeserializerNode::BinaryDeserializerNode(BString folder, BinaryFileImagePtr image, const Record& record)
    : IDeserializerNode(std::move(folder)),
      hash_(record.hash),
      stream_(record.payload, static_cast<std::int32_t>(record.length)),
      image_(std::move(image)) {}

// Returning false from the visitor stops the scan, so the first of several values with the same
// hash wins. The record's payload pointer leads into the image and stays good after the scan.
std::optional<Record> BinaryDeserializerNode::FindValue(std::uint32_t hash) {
    std::optional<Record> found;
    ScanRecords(stream_, [&](const Record& record) {
        if (record.Is(RecordKind::Value) && record.hash == hash) {
            found = record;
            return false;
        }
        return true;
    });
    return found;
}

// An empty value counts as missing here, while GetString accepts one and gives an empty string.
// The bytes are copied, so the buffer does not depend on the image.
bool BinaryDeserializerNode::GetBytes(std::uint32_t hash, ByteBuffer& out) {
    const std::optional<Record> record = FindValue(hash);
    if (!record || record->length == 0) {
        return false;
    }
    if (!out.Resize(static_cast<std::int32_t>(record->length))) {
        ONDREL_ASSERT(false, u"Binary", 60);
        return false;
    }
    std::copy(record->payload, record->payload + record->length, out.data());
    return true;
}

bool BinaryDeserializerNode::GetVector3(std::uint32_t hash, Vector3& out) { return ReadWords(FindValue(hash), out); }

bool BinaryDeserializerNode::GetVector2(std::uint32_t hash, Vector2& out) { return ReadWords(FindValue(hash), out); }

bool BinaryDeserializerNode::GetRectF(std::uint32_t hash, RectF& out) { return ReadWords(FindValue(hash), out); }

bool BinaryDeserializerNode::GetRect(std::uint32_t hash, RectF& out) { return GetRectF(hash, out); }

bool BinaryDeserializerNode::GetSize(std::uint32_t hash, SizePair& out) { return ReadWords(FindValue(hash), out); }

// Channels are stored as single bytes, not as words like the other values. A payload of 3 bytes
// sets red, green and blue and leaves alpha as the caller set it.
bool BinaryDeserializerNode::GetColor(std::uint32_t hash, Color& out) {
    const std::optional<Record> record = FindValue(hash);
    if (!record) {
        return false;
    }
    std::uint8_t* const channels[] = {&out.r, &out.g, &out.b, &out.a};
    for (std::size_t i = 0; i < std::min<std::size_t>(record->length, 4); ++i) {
        *channels[i] = record->payload[i];
    }
    return true;
}

// Text without a terminator is accepted, since the copy is made with an explicit length; GetText
// has to refuse it.
bool BinaryDeserializerNode::GetString(std::uint32_t hash, BString& out) {
    const std::optional<Record> record = FindValue(hash);
    if (!record) {
        return false;
    }
    const std::size_t units = TextUnits(*record).first;
    std::vector<char16_t> text(units);
    for (std::size_t i = 0; i < units; ++i) {
        text[i] = ReadUnit(record->payload, i);
    }
    out = BString(text.data(), static_cast<std::int32_t>(units));
    return true;
}

bool BinaryDeserializerNode::GetInt(std::uint32_t hash, std::int32_t& out) { return ReadWords(FindValue(hash), out); }

bool BinaryDeserializerNode::GetBool(std::uint32_t hash, bool& out) { return ReadWords(FindValue(hash), out); }

bool BinaryDeserializerNode::GetText(std::uint32_t hash, const char16_t*& out) {
    const std::optional<Record> record = FindValue(hash);
    if (!record) {
        return false;
    }
    // Callers read up to the terminator, so the text must end inside its own payload.
    const auto [units, terminated] = TextUnits(*record);
    if (!terminated) {
        return false;
    }
    // The in-place pointer lives only as long as the image and is read in the host's byte order,
    // which must therefore be little-endian like the file's.
    if (reinterpret_cast<std::uintptr_t>(record->payload) % alignof(char16_t) == 0) {
        out = reinterpret_cast<const char16_t*>(record->payload);
    } else {
        out = image_->AlignedText(record->payload, units);
    }
    return true;
}

bool BinaryDeserializerNode::GetChild(std::uint32_t hash, DeserializerNodePtr& out) {
    return FindFirstNode(stream_, GetFolder(), image_, hash, out);
}

// Matches are added after whatever the list already holds, and the result is true even when there
// are none.
bool BinaryDeserializerNode::GetChildren(std::uint32_t hash, DeserializerNodeList& out) {
    AppendNodes(stream_, GetFolder(), image_, hash, out);
    return true;
}

bool BinaryDeserializerNode::GetAllChildren(DeserializerNodeList& out) {
    AppendNodes(stream_, GetFolder(), image_, std::nullopt, out);
    return true;
}

bool FindFirstNode(BufferStream& stream, const BString& folder, const BinaryFileImagePtr& image,
                   std::uint32_t hash, DeserializerNodePtr& out) {
    bool found = false;
    ScanRecords(stream, [&](const Record& record) {
        if (!record.Is(RecordKind::Node) || record.hash != hash) {
            return true;
        }
        // Only a match assigns out, so a failed lookup leaves the caller's pointer as it was. The
        // new node gets its own stream over the payload and does not disturb this scan.
        out = MakeNode(folder, image, record);
        found = true;
        return false;
    });
    return found;
}

void AppendNodes(BufferStream& stream, const BString& folder, const BinaryFileImagePtr& image,
                 std::optional<std::uint32_t> hash, DeserializerNodeList& out) {
    ScanRecords(stream, [&](const Record& record) {
        if (record.Is(RecordKind::Node) && (!hash || record.hash == *hash)) {
            out.push_back(MakeNode(folder, image, record));
        }
        return true;
    });
}

}  // namespace ondrel::binary
