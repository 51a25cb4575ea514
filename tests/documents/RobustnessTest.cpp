// Damaged documents: every cut and a deterministic series of mutations of a real document must open or
// fail cleanly, and walking whatever opened must stay inside the file's bytes (checked by the sanitizers).

#include "DocumentFixture.h"

#include "kit/DocumentWalk.h"
#include "ondrel/NameHash.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using tarnwell::fixed;

// These names are handed to the walk as hashes. They include a name for each value type the
// description below writes, so a type added there needs its name added here to be asked for.
const char16_t* const kNames[] = {u"Movie", u"Int", u"Flag", u"Text", u"Tint", u"Pair", u"Point", u"Box",
                                  u"Chunk", u"Scene", u"Property", u"Name", u"Value", u"Keyframes", u"Frame"};

// Puts every kind of value used here into one small document, along with nested properties and
// keyframes. The second top-level node shares its name with a child of Movie.
void DescribeRichDocument(testkit::DocumentBuilder& builder) {
    auto& movie = builder.Node(u"Movie");
    movie.Int(u"Int", 12).Bool(u"Flag", true).String(u"Text", u"some text \u00E9").Color(u"Tint", 1, 2, 3, 4);
    movie.Vector2(u"Pair", fixed::FromInt(1), fixed::FromInt(2))
        .Vector3(u"Point", fixed::FromInt(1), fixed::FromInt(2), fixed::FromInt(3))
        .Rect(u"Box", fixed(), fixed(), fixed::FromInt(4), fixed::FromInt(5));
    movie.Child(u"Chunk").Bytes(u"Value", {1, 2, 3});
    auto& scene = movie.Child(u"Scene");
    scene.Property(u"Position").Vector3(u"Value", fixed::FromInt(1), fixed(), fixed());
    auto& keyframes = scene.Property(u"Rotation").Bool(u"Animated", true).Child(u"Keyframes");
    keyframes.Child(u"Keyframe").Int(u"Frame", 3).String(u"Value", u"x");
    builder.Node(u"Scene").Int(u"Int", 2);
}

std::vector<std::uint32_t> NameHashes() {
    std::vector<std::uint32_t> hashes;
    for (const char16_t* name : kNames) {
        hashes.push_back(ondrel::NameHash(name));
    }
    return hashes;
}

// Mutates a few bytes: random bytes, or a 32-bit word set to a length that points far away.
Bytes Mutate(Bytes bytes, std::mt19937& random) {
    // Small counts next to the limits of a 32-bit number. Read as signed, 0xFFFFFFF4 is -12 and
    // 0xFFFFFFFF is -1; added to an offset without a check they wrap around, as 0xFFFFFFF4 + 12
    // gives 0.
    static const std::uint32_t kWords[] = {0, 1, 2, 11, 12, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF4, 0xFFFFFFFF};
    const int changes = 1 + static_cast<int>(random() % 4);
    // The check for empty input keeps the modulo below from dividing by zero.
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
        const std::size_t at = random() % bytes.size();
        // A word needs four bytes, so positions among the last three get a single random byte
        // instead.
        if (random() % 2 == 0 || at + 4 > bytes.size()) {
            bytes[at] = static_cast<std::uint8_t>(random());
        } else {
            const std::uint32_t word = kWords[random() % std::size(kWords)];
            for (int b = 0; b < 4; ++b) {
                // Stored low byte first, at any alignment: 0x7FFFFFFF becomes FF FF FF 7F.
                bytes[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(word >> (8 * b));
            }
        }
    }
    return bytes;
}

class DamagedDocument : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        DescribeRichDocument(builder_);
    }

    testkit::DocumentBuilder builder_;
};

TEST_F(DamagedDocument, EveryCutOfABinaryDocument) {
    const Bytes whole = builder_.Binary();
    // Walks the undamaged document first to learn how many values a full read finds, the number
    // every cut has to stay below.
    const testkit::WalkCounts complete = testkit::WalkDocument(*OpenBinary(whole), NameHashes());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const auto document = OpenBinary(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        // Only the empty file is refused. Any longer piece must open, and the damage shows as
        // values that are not found.
        if (size == 0) {
            EXPECT_EQ(document, nullptr);
            continue;
        }
        ASSERT_NE(document, nullptr);
        const testkit::WalkCounts counts = testkit::WalkDocument(*document, NameHashes());
        EXPECT_LT(counts.valuesFound, complete.valuesFound);  // a cut file never reads as the whole one
    }
}

TEST_F(DamagedDocument, MutatedBinaryDocuments) {
    const Bytes whole = builder_.Binary();
    // The fixed seed gives the same mutations on every run. The generator carries on from one
    // round to the next, so repeating round i means running the rounds before it too.
    std::mt19937 random(20240601);
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        const auto document = OpenBinary(Mutate(whole, random));
        // Mutation keeps the size, so the file is never empty and must open. The walk's counts are
        // not compared, since a mutation may hit any value or none.
        ASSERT_NE(document, nullptr);
        testkit::WalkDocument(*document, NameHashes());
    }
}

TEST_F(DamagedDocument, CutAndMutatedXmlDocuments) {
    const Bytes whole = builder_.Xml();
    // Tries every seventh length, starting with the empty file.
    for (std::size_t size = 0; size < whole.size(); size += 7) {
        SCOPED_TRACE(size);
        // Unlike the binary reader, the XML reader may refuse a damaged file, and both outcomes
        // pass. Only a document that opened is walked.
        if (const auto document = OpenXml(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)))) {
            testkit::WalkDocument(*document, NameHashes());
        }
    }
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        if (const auto document = OpenXml(Mutate(whole, random))) {
            testkit::WalkDocument(*document, NameHashes());
        }
    }
}

}  // namespace
