// The binary form: its byte layout and how the reader treats records the builder would never write.

#include "DocumentFixture.h"

#include "ondrel/NameHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using ondrel::DeserializerNodeList;
using ondrel::DeserializerNodePtr;
using ondrel::NameHash;
using testkit::AppendRecord;
using testkit::kNodeRecord;
using testkit::kValueRecord;
using Bytes = std::vector<std::uint8_t>;

// The readers look records up by name hash, not by text, so the tests compute the same hashes at
// compile time.
constexpr std::uint32_t kMovie = NameHash(u"Movie");
constexpr std::uint32_t kValue = NameHash(u"Value");

// A file holding one "Movie" node whose payload is the given records.
Bytes MovieWith(const Bytes& payload) {
    // The payload is nested whole: its records follow the node's own header directly, and that
    // header's length covers them all.
    Bytes file;
    AppendRecord(file, kNodeRecord, kMovie, payload);
    return file;
}

Bytes ValueRecord(std::uint32_t hash, const Bytes& payload) {
    Bytes record;
    AppendRecord(record, kValueRecord, hash, payload);
    return record;
}

// Takes the left side by value and appends to that copy, so chains such as first + overlong +
// second lay records end to end and leave the operands unchanged for reuse in loops.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each call to Movie opens a new document and replaces the previous one. When the document or the
// node is missing it records a failure and returns a null pointer, which is why tests assert the
// node before using it.
class BinaryDocument : public DocumentFixture {
protected:
    // The "Movie" node of a file of these bytes.
    DeserializerNodePtr Movie(const Bytes& file) {
        document_ = OpenBinary(file);
        DeserializerNodePtr movie;
        if (document_ == nullptr || !document_->GetNode(kMovie, movie)) {
            ADD_FAILURE() << "no Movie node";
        }
        return movie;
    }

    // Kept as a member so that a test can still query the document after Movie returns.
    std::unique_ptr<ondrel::BinaryDeserializerDocument> document_;
};

// Each record is three little-endian 32-bit words, kind, hash and payload length, followed by the
// payload. The node's 28 bytes are 12 + 4 for the value record and 12 for the empty child, so the
// whole file takes 40.
TEST_F(BinaryDocument, BuilderWritesTheRecordLayout) {
    testkit::DocumentBuilder builder;
    builder.Node(u"Movie").Int(u"Value", 1).Child(u"Scene");
    const Bytes expected = {
        0x01, 0x00, 0x00, 0x00,  // node
        0xE5, 0x40, 0xAF, 0x0D,  // hash of "Movie", 229589221
        0x1C, 0x00, 0x00, 0x00,  // 28 bytes of payload
        0x02, 0x00, 0x00, 0x00,  // value
        0x22, 0x47, 0x4A, 0x0E,  // hash of "Value", 0x0E4A4722
        0x04, 0x00, 0x00, 0x00,  // 4 bytes
        0x01, 0x00, 0x00, 0x00,  // 1
        0x01, 0x00, 0x00, 0x00,  // node "Scene", empty
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    Bytes built = builder.Binary();
    // The scene record starts at 12 + 16 = 28, and its hash follows the four-byte kind, at offsets
    // 32 to 35.
    const std::uint32_t scene = NameHash(u"Scene");
    ASSERT_EQ(built.size(), expected.size());
    // The scene's hash is checked through the reader's hash, the rest byte for byte.
    EXPECT_EQ(Bytes(built.begin() + 32, built.begin() + 36),
              (Bytes{static_cast<std::uint8_t>(scene), static_cast<std::uint8_t>(scene >> 8),
                     static_cast<std::uint8_t>(scene >> 16), static_cast<std::uint8_t>(scene >> 24)}));
    // Zeroed to match the placeholder in expected, so one comparison covers all remaining bytes.
    std::fill(built.begin() + 32, built.begin() + 36, 0);
    EXPECT_EQ(built, expected);

    std::int32_t value = 0;
    // Reads the hand-written bytes rather than the built ones, so the reader is checked
    // independently of the builder. The zero hash of the child doesn't matter to this lookup.
    ASSERT_TRUE(Movie(expected)->GetInt(kValue, value));
    EXPECT_EQ(value, 1);
}

TEST_F(BinaryDocument, StringPayloads) {
    // GetString accepts a payload without a terminator and drops an odd last byte: three bytes
    // give one unit. GetText hands out a pointer to terminated text, so it succeeds only where a
    // zero unit is present.
    const struct {
        const char* label;
        Bytes payload;
        std::u16string string;  // what GetString gives
        bool hasText;           // whether GetText finds a terminated text
    } cases[] = {
        {"terminated", {0x41, 0x00, 0x42, 0x00, 0x00, 0x00}, u"AB", true},
        {"text ends at the first zero unit", {0x41, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00}, u"A", true},
        {"only the terminator", {0x00, 0x00}, u"", true},
        {"empty payload", {}, u"", false},
        {"unterminated", {0x41, 0x00, 0x42, 0x00}, u"AB", false},
        {"odd byte after the units", {0x41, 0x00, 0x42}, u"A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const DeserializerNodePtr movie = Movie(MovieWith(ValueRecord(kValue, c.payload)));
        ASSERT_TRUE(movie);
        // The earlier content shows the difference for an empty payload: GetString succeeds and
        // clears the string, whereas a failing GetText leaves the caller's pointer as it was.
        Bstrlib::BString string(u"before");
        EXPECT_TRUE(movie->GetString(kValue, string));
        // Built from the reported length, so a terminator counted as part of the string would show
        // up as a difference.
        EXPECT_EQ(std::u16string(string.data(), static_cast<std::size_t>(string.length())), c.string);
        const char16_t* text = u"before";
        EXPECT_EQ(movie->GetText(kValue, text), c.hasText);
        EXPECT_EQ(std::u16string(text), c.hasText ? c.string : u"before");
    }
}

TEST_F(BinaryDocument, TextAtAnOddAddressIsReadAligned) {
    // A three-byte value moves every later record to an odd offset.
    const Bytes file = MovieWith(ValueRecord(NameHash(u"Chunk"), {1, 2, 3}) +
                                 ValueRecord(kValue, {0x4F, 0x00, 0x4B, 0x00, 0x00, 0x00}));
    // The text's offset in the file is 12 for the node header, 15 for the chunk record and 12 for
    // its own header: 39, which is odd.
    const DeserializerNodePtr movie = Movie(file);
    ASSERT_TRUE(movie);
    const char16_t* text = nullptr;
    ASSERT_TRUE(movie->GetText(kValue, text));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(text) % alignof(char16_t), 0u);
    EXPECT_EQ(std::u16string(text), u"OK");
    const char16_t* again = nullptr;
    // A second read has to return the same address, so pointers obtained by separate calls refer
    // to one text.
    ASSERT_TRUE(movie->GetText(kValue, again));
    EXPECT_EQ(again, text);
}

TEST_F(BinaryDocument, TypedPayloadsFillOnlyTheirOwnBytes) {
    // Five little-endian words, 1 to 5, so each field's expected value tells which word it was
    // filled from.
    const Bytes words = {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
                         0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
    const DeserializerNodePtr movie = Movie(MovieWith(ValueRecord(NameHash(u"Short"), {0x10, 0x00, 0x00, 0x00, 0x20, 0x00}) +
                                                      ValueRecord(NameHash(u"Long"), words)));
    ASSERT_TRUE(movie);
    using tarnwell::fixed;

    // Six bytes: x whole, the low half of y; z keeps its value.
    ondrel::Vector3 vector(fixed::FromRaw(-1), fixed::FromRaw(-1), fixed::FromRaw(7));
    // y starts as 0xFFFFFFFF, and the two remaining bytes 20 00 replace only its low half, giving
    // 0xFFFF0020. A short payload is therefore a success that leaves part of the old value in
    // place.
    ASSERT_TRUE(movie->GetVector3(NameHash(u"Short"), vector));
    EXPECT_EQ(vector, ondrel::Vector3(fixed::FromRaw(0x10), fixed::FromRaw(static_cast<std::int32_t>(0xFFFF0020)),
                                      fixed::FromRaw(7)));
    // A color needs four bytes, so the six here are enough to replace all four nines and the last
    // two go unused.
    ondrel::Color color(9, 9, 9, 9);
    ASSERT_TRUE(movie->GetColor(NameHash(u"Short"), color));
    EXPECT_EQ(color, ondrel::Color(0x10, 0, 0, 0));

    // Twenty bytes: each type takes only its own size.
    ASSERT_TRUE(movie->GetVector3(NameHash(u"Long"), vector));
    EXPECT_EQ(vector, ondrel::Vector3(fixed::FromRaw(1), fixed::FromRaw(2), fixed::FromRaw(3)));
    // From the same 20 bytes the vector is filled with 12, the rectangle with 16, the size with 8
    // and the integer with 4. Only GetBytes, below, returns the full payload.
    ondrel::RectF rect{};
    ASSERT_TRUE(movie->GetRectF(NameHash(u"Long"), rect));
    EXPECT_EQ(rect, (ondrel::RectF{fixed::FromRaw(1), fixed::FromRaw(2), fixed::FromRaw(3), fixed::FromRaw(4)}));
    ondrel::SizePair size{};
    ASSERT_TRUE(movie->GetSize(NameHash(u"Long"), size));
    EXPECT_EQ(size, (ondrel::SizePair{fixed::FromRaw(1), fixed::FromRaw(2)}));
    std::int32_t number = 0;
    ASSERT_TRUE(movie->GetInt(NameHash(u"Long"), number));
    EXPECT_EQ(number, 1);
    ondrel::ByteBuffer bytes;
    ASSERT_TRUE(movie->GetBytes(NameHash(u"Long"), bytes));
    EXPECT_EQ(Bytes(bytes.data(), bytes.data() + bytes.size()), words);
}

TEST_F(BinaryDocument, BoolIsTrueOnlyForTheWordOne) {
    // The results are those of copying up to four payload bytes over the current value held as a
    // 32-bit word, then comparing with 1. {1, 0, 0, 1} makes 0x01000001 and so false; {0} over a
    // true flag makes 0.
    const struct {
        Bytes payload;
        bool start;
        bool expected;
    } cases[] = {
        {{1, 0, 0, 0}, false, true},
        {{2, 0, 0, 0}, true, false},
        {{1, 0, 0, 1}, true, false},
        {{0, 0, 0, 0}, true, false},
        {{1}, false, true},   // a short payload overwrites the low byte of the current value
        {{0}, true, false},
        {{}, true, true},     // nothing to copy: unchanged
    };
    for (const auto& c : cases) {
        const DeserializerNodePtr movie = Movie(MovieWith(ValueRecord(kValue, c.payload)));
        ASSERT_TRUE(movie);
        // Except for the empty payload, each start value is the opposite of the expected one, so a
        // reader that left the flag alone would fail.
        bool flag = c.start;
        EXPECT_TRUE(movie->GetBool(kValue, flag));
        EXPECT_EQ(flag, c.expected) << "payload of " << c.payload.size() << " bytes, first " << int(c.payload.empty() ? -1 : c.payload[0]);
    }
}

// GetString and GetBool succeed on an empty payload, but GetBytes reports failure, so a caller
// can't tell an empty byte value from an absent one by the result.
TEST_F(BinaryDocument, EmptyByteValueIsNotABuffer) {
    const DeserializerNodePtr movie = Movie(MovieWith(ValueRecord(kValue, {})));
    ASSERT_TRUE(movie);
    ondrel::ByteBuffer bytes;
    EXPECT_FALSE(movie->GetBytes(kValue, bytes));
}

TEST_F(BinaryDocument, ScansSkipUnknownKindsAndStopAtBrokenRecords) {
    Bytes unknown;
    // Kind 3 is neither node nor value, yet it has the hash being looked up. Getting 2 instead of
    // the nines proves that the kind is checked as well as the hash.
    AppendRecord(unknown, 3, kValue, {9, 9, 9, 9});
    const Bytes first = ValueRecord(NameHash(u"First"), {1, 0, 0, 0});
    const Bytes second = ValueRecord(kValue, {2, 0, 0, 0});

    std::int32_t value = 0;
    const DeserializerNodePtr skipping = Movie(MovieWith(unknown + second));
    ASSERT_TRUE(skipping);
    EXPECT_TRUE(skipping->GetInt(kValue, value));
    EXPECT_EQ(value, 2);

    // A trailing header of fewer than 12 bytes is ignored.
    const DeserializerNodePtr trailing = Movie(MovieWith(second + Bytes{1, 0, 0, 0, 5}));
    ASSERT_TRUE(trailing);
    EXPECT_TRUE(trailing->GetInt(kValue, value));

    // A length that runs past the node's payload ends the scan: the record and everything after it is lost,
    // what came before stays readable. 28 bytes follow the broken header.
    for (const std::uint32_t length : {29u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF4u, 0xFFFFFFFFu}) {
        // Lengths from 0x80000000 up are negative when taken as signed. 0xFFFFFFF4 is -12, which
        // added to the 12-byte header gives a step of zero, so a scan using wrapped arithmetic
        // would never advance.
        Bytes overlong;
        AppendRecord(overlong, kValueRecord, NameHash(u"Broken"), {});
        // AppendRecord wrote length 0 for the empty payload; bytes 8 to 11 of the header are the
        // length field, overwritten here lowest byte first.
        overlong[8] = static_cast<std::uint8_t>(length);
        overlong[9] = static_cast<std::uint8_t>(length >> 8);
        overlong[10] = static_cast<std::uint8_t>(length >> 16);
        overlong[11] = static_cast<std::uint8_t>(length >> 24);
        // The four zero bytes and the 16-byte second record follow the broken header, so even the
        // smallest length tried, 29, runs past the end of the node.
        const DeserializerNodePtr movie = Movie(MovieWith(first + overlong + Bytes{0, 0, 0, 0} + second));
        ASSERT_TRUE(movie);
        value = 0;
        EXPECT_TRUE(movie->GetInt(NameHash(u"First"), value)) << length;
        EXPECT_FALSE(movie->GetInt(NameHash(u"Broken"), value)) << length;
        EXPECT_FALSE(movie->GetInt(kValue, value)) << length;
        DeserializerNodeList children;
        // A scan cut short by a broken record still counts as success and yields the children
        // found before it, here none.
        EXPECT_TRUE(movie->GetAllChildren(children));
        EXPECT_TRUE(children.empty());
    }
}

TEST_F(BinaryDocument, OneEmptyNodeIsADocument) {
    const Bytes file = MovieWith({});
    ASSERT_EQ(file.size(), 12u);
    const DeserializerNodePtr movie = Movie(file);
    ASSERT_TRUE(movie);
    DeserializerNodePtr child;
    EXPECT_FALSE(movie->GetChild(NameHash(u"Scene"), child));
    DeserializerNodeList children;
    EXPECT_TRUE(movie->GetAllChildren(children));
    EXPECT_TRUE(children.empty());
    EXPECT_EQ(movie->GetFormat(), ondrel::DocumentFormat::Binary);
    // GetDocumentNode fails even though this document does hold a node, the one GetNode found.
    EXPECT_FALSE(document_->GetDocumentNode(child));
}

TEST_F(BinaryDocument, OpenFailsWithoutContent) {
    ondrel::BinaryDeserializerDocument document;
    EXPECT_FALSE(document.Open(nullptr));
    EXPECT_FALSE(document.Open(u"\\missing.ondrel"));
    DeserializerNodeList nodes;
    // Without opened content the queries return false. That differs from the three-byte file
    // below, which opens and gives a successful query with an empty list.
    EXPECT_FALSE(document.GetAllNodes(nodes));
    EXPECT_FALSE(document.GetNodes(kMovie, nodes));
    DeserializerNodePtr node;
    EXPECT_FALSE(document.GetNode(kMovie, node));

    // A file of zero bytes is refused by Open, whereas a file with too few bytes for a header is
    // accepted.
    WriteFile(u"\\empty.ondrel", {});
    EXPECT_FALSE(document.Open(u"\\empty.ondrel"));

    // A file that is no document at all opens, and holds no nodes.
    WriteFile(u"\\noise.ondrel", {1, 2, 3});
    ASSERT_TRUE(document.Open(u"\\noise.ondrel"));
    EXPECT_TRUE(document.GetAllNodes(nodes));
    EXPECT_TRUE(nodes.empty());
}

TEST_F(BinaryDocument, ReopeningReplacesTheContent) {
    testkit::DocumentBuilder one;
    one.Node(u"Movie").Int(u"Value", 1);
    testkit::DocumentBuilder two;
    two.Node(u"Movie").Int(u"Value", 2);
    WriteFile(u"\\one.ondrel", one.Binary());
    WriteFile(u"\\two.ondrel", two.Binary());

    ondrel::BinaryDeserializerDocument document;
    ASSERT_TRUE(document.Open(u"\\one.ondrel"));
    DeserializerNodePtr first;
    ASSERT_TRUE(document.GetNode(kMovie, first));
    // Reopens the same document object while a node of its earlier content is still held, so that
    // node must not depend on the document's current image.
    ASSERT_TRUE(document.Open(u"\\two.ondrel"));
    DeserializerNodePtr second;
    ASSERT_TRUE(document.GetNode(kMovie, second));
    std::int32_t value = 0;
    EXPECT_TRUE(first->GetInt(kValue, value));
    EXPECT_EQ(value, 1);  // the first file's image lives on in its node
    EXPECT_TRUE(second->GetInt(kValue, value));
    EXPECT_EQ(value, 2);

    // A failed Open also discards what was loaded: the nodes of the second file are gone from the
    // document afterwards, not kept as a fallback.
    EXPECT_FALSE(document.Open(u"\\missing.ondrel"));
    DeserializerNodeList nodes;
    EXPECT_FALSE(document.GetAllNodes(nodes));
}

}  // namespace
