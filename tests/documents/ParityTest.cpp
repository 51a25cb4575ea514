// One description, written by the builder in both forms, must read identically through both readers.

#include "DocumentFixture.h"

#include "ondrel/FilePath.h"
#include "ondrel/NameHash.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using ondrel::DeserializerNodeList;
using ondrel::DeserializerNodePtr;
using ondrel::IDeserializerDocument;
using ondrel::NameHash;
using tarnwell::fixed;

// Owns one opened document together with the label that tells in a failure message which form was
// being read.
struct OpenedForm {
    std::string label;
    std::unique_ptr<IDeserializerDocument> document;
};

// Shared base for the tests below: each describes a document once, then runs the same checks in a
// loop over the two forms.
class DocumentParity : public DocumentFixture {
protected:
    // Writes the description in both forms under \Movies\Demo\ and opens each.
    std::vector<OpenedForm> OpenBoth(const testkit::DocumentBuilder& builder) {
        // Comes before the writes because both files go into this folder. The path passed in ends
        // with a file name.
        EXPECT_TRUE(ondrel::CreateDirectoryRecursive(u"\\Movies\\Demo\\demo.ondrel"));
        EXPECT_TRUE(builder.WriteBinary(u"\\Movies\\Demo\\demo.ondrel"));
        EXPECT_TRUE(builder.WriteXml(u"\\Movies\\Demo\\demo.odv"));
        std::vector<OpenedForm> forms;
        // The order matters: the two Open calls below address the binary reader as entry 0 and the
        // XML reader as entry 1.
        forms.push_back({"binary", std::make_unique<ondrel::BinaryDeserializerDocument>()});
        forms.push_back({"xml", std::make_unique<ondrel::XmlDeserializerDocument>()});
        EXPECT_TRUE(forms[0].document->Open(u"\\Movies\\Demo\\demo.ondrel"));
        EXPECT_TRUE(forms[1].document->Open(u"\\Movies\\Demo\\demo.odv"));
        return forms;
    }

    // Records a failure and returns the handle as GetNode left it when the name is absent. Callers
    // therefore check the result with ASSERT_TRUE before using it.
    static DeserializerNodePtr Node(IDeserializerDocument& document, const char16_t* name) {
        DeserializerNodePtr node;
        EXPECT_TRUE(document.GetNode(NameHash(name), node));
        return node;
    }
};

// Reduces a list to its name hashes in list order, so that one comparison checks count, names and
// order together.
std::vector<std::uint32_t> Hashes(const DeserializerNodeList& nodes) {
    std::vector<std::uint32_t> hashes;
    for (const auto& node : nodes) {
        hashes.push_back(node->GetNameHash());
    }
    return hashes;
}

TEST_F(DocumentParity, EveryValueTypeReadsTheSame) {
    // Mixes letters outside ASCII, the characters XML reserves, both kinds of quote, a tab, a line
    // break and a surrogate pair. An XML form that forgot to escape one of them, or normalised the
    // white space, would return a different string.
    const std::u16string text = u"Gr\u00FC\u00DFe & <tags> \"quoted\" 'single'\ttab\nline \u65E5\u672C \U0001F600";
    testkit::DocumentBuilder builder;
    // INT_MIN is included because its magnitude, 2147483648, is one more than an int can hold, so
    // digits parsed as a positive number first would overflow.
    builder.Node(u"Movie")
        .Int(u"Int", -123456)
        .Int(u"Smallest", INT_MIN)
        .Int(u"Largest", INT_MAX)
        .Fixed(u"Opacity", fixed::FromRaw(-98304))
        .Bool(u"Yes", true)
        .Bool(u"No", false)
        .String(u"Text", text)
        .String(u"Empty", u"")
        .Color(u"Tint", 255, 128, 0, 7)
        .Vector2(u"Offset", fixed::FromRaw(65536), fixed::FromRaw(-1))
        .Size(u"Dimensions", fixed::FromInt(480), fixed::FromInt(640))
        .Vector3(u"Position", fixed::FromRaw(65536), fixed::FromRaw(0), fixed::FromRaw(-131072))
        .Rect(u"MaskRect", fixed::FromInt(1), fixed::FromInt(2), fixed::FromInt(300), fixed::FromRaw(INT_MIN));

    for (const OpenedForm& form : OpenBoth(builder)) {
        SCOPED_TRACE(form.label);
        const DeserializerNodePtr movie = Node(*form.document, u"Movie");
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->GetNameHash(), NameHash(u"Movie"));
        // The folder is the path the document was opened with, cut after its last backslash.
        EXPECT_EQ(movie->GetFolder(), u"\\Movies\\Demo\\");

        std::int32_t number = 0;
        EXPECT_TRUE(movie->GetInt(NameHash(u"Int"), number));
        EXPECT_EQ(number, -123456);
        EXPECT_TRUE(movie->GetInt(NameHash(u"Smallest"), number));
        EXPECT_EQ(number, INT_MIN);
        EXPECT_TRUE(movie->GetInt(NameHash(u"Largest"), number));
        EXPECT_EQ(number, INT_MAX);
        // A fixed value is read as its raw number: -98304 / 65536 is -1.5, and no rounding to a
        // whole number may take place.
        EXPECT_TRUE(movie->GetInt(NameHash(u"Opacity"), number));
        EXPECT_EQ(number, -98304);

        bool flag = false;
        EXPECT_TRUE(movie->GetBool(NameHash(u"Yes"), flag));
        EXPECT_TRUE(flag);
        // flag is still true from the read above, so this also shows that a stored false is
        // written to the target and not merely reported as found.
        EXPECT_TRUE(movie->GetBool(NameHash(u"No"), flag));
        EXPECT_FALSE(flag);

        Bstrlib::BString string;
        EXPECT_TRUE(movie->GetString(NameHash(u"Text"), string));
        // Both sides are converted to UTF-8 so that a mismatch prints as readable text.
        EXPECT_EQ(platform::Utf16ToUtf8(string.data()), platform::Utf16ToUtf8(text));
        const char16_t* inPlace = nullptr;
        EXPECT_TRUE(movie->GetText(NameHash(u"Text"), inPlace));
        // Fatal, because building a string from a null pointer on the next line would be undefined
        // behaviour.
        ASSERT_NE(inPlace, nullptr);
        EXPECT_EQ(std::u16string(inPlace), text);
        // string still holds the long text here. An empty value counts as found, so the call
        // returns true and must clear the target.
        EXPECT_TRUE(movie->GetString(NameHash(u"Empty"), string));
        EXPECT_EQ(string.length(), 0);
        EXPECT_TRUE(movie->GetText(NameHash(u"Empty"), inPlace));
        EXPECT_EQ(std::u16string(inPlace), u"");

        ondrel::Color color;
        EXPECT_TRUE(movie->GetColor(NameHash(u"Tint"), color));
        EXPECT_EQ(color, ondrel::Color(255, 128, 0, 7));

        ondrel::Vector2 offset{};
        EXPECT_TRUE(movie->GetVector2(NameHash(u"Offset"), offset));
        // Raw 65536 is 1.0 and raw -1 is the smallest step below zero, so the sign and the lowest
        // bit both have to survive the XML text.
        EXPECT_EQ(offset, (ondrel::Vector2{fixed::FromRaw(65536), fixed::FromRaw(-1)}));

        ondrel::SizePair size{};
        EXPECT_TRUE(movie->GetSize(NameHash(u"Dimensions"), size));
        EXPECT_EQ(size, (ondrel::SizePair{fixed::FromInt(480), fixed::FromInt(640)}));

        ondrel::Vector3 position;
        EXPECT_TRUE(movie->GetVector3(NameHash(u"Position"), position));
        // Written as raw numbers and compared as whole ones: 65536 is 1, and -131072 is -2.
        EXPECT_EQ(position, ondrel::Vector3(fixed::FromInt(1), fixed::FromInt(0), fixed::FromInt(-2)));

        ondrel::RectF rect{};
        const ondrel::RectF expectedRect{fixed::FromInt(1), fixed::FromInt(2), fixed::FromInt(300), fixed::FromRaw(INT_MIN)};
        EXPECT_TRUE(movie->GetRectF(NameHash(u"MaskRect"), rect));
        EXPECT_EQ(rect, expectedRect);
        // Cleared first, otherwise GetRect could pass on the values GetRectF left behind.
        rect = {};
        EXPECT_TRUE(movie->GetRect(NameHash(u"MaskRect"), rect));
        EXPECT_EQ(rect, expectedRect);
    }
}

// A failed lookup returns false and does not touch its target, so a loader can put a default into
// the variable and ignore the result. Each target starts with a recognisable value to prove it.
TEST_F(DocumentParity, AbsentNamesLeaveTargetsAsTheyWere) {
    testkit::DocumentBuilder builder;
    builder.Node(u"Movie").Int(u"Present", 1).Child(u"Scene");

    for (const OpenedForm& form : OpenBoth(builder)) {
        SCOPED_TRACE(form.label);
        const DeserializerNodePtr movie = Node(*form.document, u"Movie");
        ASSERT_TRUE(movie);
        const std::uint32_t missing = NameHash(u"Missing");
        // Differs from the stored "Present" only in its first letter. Lookup goes by hash and the
        // hash depends on case, so this name must not be found either.
        const std::uint32_t caseDiffers = NameHash(u"present");

        std::int32_t number = 42;
        EXPECT_FALSE(movie->GetInt(missing, number));
        EXPECT_FALSE(movie->GetInt(caseDiffers, number));
        EXPECT_EQ(number, 42);
        bool flag = true;
        EXPECT_FALSE(movie->GetBool(missing, flag));
        EXPECT_TRUE(flag);
        Bstrlib::BString string(u"kept");
        EXPECT_FALSE(movie->GetString(missing, string));
        EXPECT_EQ(string, u"kept");
        const char16_t* text = u"kept";
        EXPECT_FALSE(movie->GetText(missing, text));
        EXPECT_EQ(std::u16string(text), u"kept");
        ondrel::Color color(1, 2, 3, 4);
        EXPECT_FALSE(movie->GetColor(missing, color));
        EXPECT_EQ(color, ondrel::Color(1, 2, 3, 4));
        ondrel::Vector3 position(fixed::FromInt(5), fixed::FromInt(6), fixed::FromInt(7));
        EXPECT_FALSE(movie->GetVector3(missing, position));
        EXPECT_EQ(position, ondrel::Vector3(fixed::FromInt(5), fixed::FromInt(6), fixed::FromInt(7)));
        ondrel::ByteBuffer bytes;
        EXPECT_FALSE(movie->GetBytes(missing, bytes));
        EXPECT_TRUE(bytes.empty());

        // A value is never a node, and a node never a value.
        DeserializerNodePtr child;
        EXPECT_FALSE(movie->GetChild(NameHash(u"Present"), child));
        EXPECT_FALSE(child);
        EXPECT_FALSE(movie->GetInt(NameHash(u"Scene"), number));
    }
}

// The first Movie holds two Scene nodes, a LibraryManager and a value that is also called Scene; a
// second Movie follows at top level. The checks cover which of several equal names is returned,
// the order of lists, and how values and nodes of one name stay apart.
TEST_F(DocumentParity, ChildrenComeInDocumentOrderAndAppend) {
    testkit::DocumentBuilder builder;
    auto& movie = builder.Node(u"Movie");
    movie.Child(u"Scene").Int(u"Index", 1);
    movie.Int(u"Scene", 99);  // a value with a node's name
    movie.Child(u"LibraryManager");
    // The inner Children node sits one level deeper, so it must not show up when the direct
    // children of Movie are listed.
    movie.Child(u"Scene").Int(u"Index", 2).Child(u"Children");
    builder.Node(u"Movie").Int(u"Index", 3);  // a second top-level node of the same name
    builder.Node(u"Other");

    for (const OpenedForm& form : OpenBoth(builder)) {
        SCOPED_TRACE(form.label);
        IDeserializerDocument& document = *form.document;
        const DeserializerNodePtr first = Node(document, u"Movie");
        ASSERT_TRUE(first);
        std::int32_t index = 0;
        // Index exists on the Scene children and on the second Movie, but not on the first. A
        // lookup must neither descend nor move on to a sibling.
        EXPECT_FALSE(first->GetInt(NameHash(u"Index"), index));

        // The list starts with one entry, and the two Movie nodes are added to it, which gives
        // three.
        DeserializerNodeList tops(1, first);
        EXPECT_TRUE(document.GetNodes(NameHash(u"Movie"), tops));
        ASSERT_EQ(tops.size(), 3u);  // appended after what the list held
        EXPECT_EQ(tops[1]->GetNameHash(), NameHash(u"Movie"));
        EXPECT_TRUE(tops[2]->GetInt(NameHash(u"Index"), index));
        EXPECT_EQ(index, 3);
        DeserializerNodeList all;
        EXPECT_TRUE(document.GetAllNodes(all));
        EXPECT_EQ(Hashes(all), (std::vector<std::uint32_t>{NameHash(u"Movie"), NameHash(u"Movie"), NameHash(u"Other")}));
        DeserializerNodeList none;
        // Scene nodes exist only below the top level, so nothing matches. The list calls still
        // return true in that case, whereas GetChild reports a missing name with false.
        EXPECT_TRUE(document.GetNodes(NameHash(u"Scene"), none));
        EXPECT_TRUE(none.empty());

        DeserializerNodePtr scene;
        // With two Scene children, GetChild picks the first in document order, the one with Index
        // 1.
        ASSERT_TRUE(first->GetChild(NameHash(u"Scene"), scene));
        EXPECT_TRUE(scene->GetInt(NameHash(u"Index"), index));
        EXPECT_EQ(index, 1);
        // The same name asked for as a number gives the value 99, although a Scene node comes
        // before it.
        EXPECT_TRUE(first->GetInt(NameHash(u"Scene"), index));
        EXPECT_EQ(index, 99);

        DeserializerNodeList scenes(1, first);
        EXPECT_TRUE(first->GetChildren(NameHash(u"Scene"), scenes));
        // One entry held before plus the two Scene nodes, so entry 2 is the second Scene, with
        // Index 2.
        ASSERT_EQ(scenes.size(), 3u);
        EXPECT_TRUE(scenes[2]->GetInt(NameHash(u"Index"), index));
        EXPECT_EQ(index, 2);

        DeserializerNodeList children;
        EXPECT_TRUE(first->GetAllChildren(children));
        // The value called Scene is not listed, and the two Scene nodes keep their places around
        // LibraryManager instead of being grouped by name.
        EXPECT_EQ(Hashes(children),
                  (std::vector<std::uint32_t>{NameHash(u"Scene"), NameHash(u"LibraryManager"), NameHash(u"Scene")}));

        DeserializerNodePtr empty;
        ASSERT_TRUE(first->GetChild(NameHash(u"LibraryManager"), empty));
        // Starts out pointing at a real node, so the failed GetChild can be seen to leave the
        // handle alone rather than reset it.
        DeserializerNodePtr kept = scene;
        EXPECT_FALSE(empty->GetChild(NameHash(u"Library"), kept));
        EXPECT_EQ(kept, scene);
        DeserializerNodeList nothing;
        EXPECT_TRUE(empty->GetAllChildren(nothing));
        EXPECT_TRUE(nothing.empty());
    }
}

// Follows the pattern loaders use: collect all "Property" nodes, read the "Name" of each, and pick
// by the hash of that text. What a property is called is therefore data inside the node, not the
// name of the node.
TEST_F(DocumentParity, PropertiesAndKeyframesAsLoadersReadThem) {
    testkit::DocumentBuilder builder;
    auto& node = builder.Node(u"Object");
    node.String(u"Type", u"Group");
    node.Property(u"Position").Vector3(u"Value", fixed::FromInt(10), fixed::FromInt(20), fixed::FromInt(0));
    auto& rotation = node.Property(u"Rotation").Bool(u"Animated", true).Child(u"Keyframes");
    // Frame 20 is written before frame 10, and the checks below expect it first: readers keep the
    // written order and do not sort by frame.
    rotation.Child(u"Keyframe").Int(u"Frame", 20).Vector3(u"Value", fixed::FromInt(0), fixed::FromInt(0), fixed::FromInt(90));
    rotation.Child(u"Keyframe").Int(u"Frame", 10).Vector3(u"Value", fixed::FromInt(0), fixed::FromInt(0), fixed::FromInt(0));

    for (const OpenedForm& form : OpenBoth(builder)) {
        SCOPED_TRACE(form.label);
        const DeserializerNodePtr object = Node(*form.document, u"Object");
        ASSERT_TRUE(object);
        DeserializerNodeList properties;
        ASSERT_TRUE(object->GetChildren(NameHash(u"Property"), properties));
        ASSERT_EQ(properties.size(), 2u);

        const char16_t* name = nullptr;
        ASSERT_TRUE(properties[0]->GetText(NameHash(u"Name"), name));
        EXPECT_EQ(NameHash(name), NameHash(u"Position"));
        ondrel::Vector3 position;
        EXPECT_TRUE(properties[0]->GetVector3(NameHash(u"Value"), position));
        EXPECT_EQ(position, ondrel::Vector3(fixed::FromInt(10), fixed::FromInt(20), fixed::FromInt(0)));

        ASSERT_TRUE(properties[1]->GetText(NameHash(u"Name"), name));
        EXPECT_EQ(NameHash(name), NameHash(u"Rotation"));
        bool animated = false;
        EXPECT_TRUE(properties[1]->GetBool(NameHash(u"Animated"), animated));
        EXPECT_TRUE(animated);
        DeserializerNodePtr keyframes;
        ASSERT_TRUE(properties[1]->GetChild(NameHash(u"Keyframes"), keyframes));
        DeserializerNodeList frames;
        ASSERT_TRUE(keyframes->GetChildren(NameHash(u"Keyframe"), frames));
        ASSERT_EQ(frames.size(), 2u);
        std::int32_t frame = 0;
        EXPECT_TRUE(frames[0]->GetInt(NameHash(u"Frame"), frame));
        EXPECT_EQ(frame, 20);
        EXPECT_TRUE(frames[1]->GetVector3(NameHash(u"Value"), position));
        // position held (10, 20, 0) until this read, so the zero vector must have been stored by
        // it.
        EXPECT_EQ(position, ondrel::Vector3());
    }
}

// Covers raw byte values and scripts, whose stored type differs between the two forms. The
// reader's format decides which getter to use.
TEST_F(DocumentParity, ByteValuesAndScripts) {
    const std::u16string source = u"trace(\"h\u00E9llo\")\nreturn 1 < 2 and 3 > 2";
    // The lengths 1, 2, 3 and 5 cover odd and even sizes. The last set begins with a zero byte,
    // which must not end the value early, and has bytes above 0x7F.
    for (const std::vector<std::uint8_t>& bytes : std::vector<std::vector<std::uint8_t>>{
             {0x41}, {0x41, 0x42}, {0x41, 0x42, 0x43}, {0x00, 0xFF, 0x10, 0x80, 0x7F}}) {
        testkit::DocumentBuilder builder;
        auto& movie = builder.Node(u"Movie");
        movie.Child(u"Chunk").Bytes(u"Value", bytes);
        movie.Child(u"Inline").Script(u"Value", source);

        for (const OpenedForm& form : OpenBoth(builder)) {
            SCOPED_TRACE(form.label + " with " + std::to_string(bytes.size()) + " bytes");
            const DeserializerNodePtr root = Node(*form.document, u"Movie");
            ASSERT_TRUE(root);
            DeserializerNodePtr chunk;
            ASSERT_TRUE(root->GetChild(NameHash(u"Chunk"), chunk));
            ondrel::ByteBuffer read;
            ASSERT_TRUE(chunk->GetBytes(NameHash(u"Value"), read));
            // Rebuilt from pointer and size, so extra bytes at the end would fail the comparison
            // just as wrong ones would.
            EXPECT_EQ(std::vector<std::uint8_t>(read.data(), read.data() + read.size()), bytes);

            // Binary documents carry a script as UTF-16LE source bytes, XML documents as text.
            DeserializerNodePtr script;
            ASSERT_TRUE(root->GetChild(NameHash(u"Inline"), script));
            std::u16string loaded;
            if (script->GetFormat() == ondrel::DocumentFormat::Binary) {
                ASSERT_TRUE(script->GetBytes(NameHash(u"Value"), read));
                // The loop takes two bytes at a time, so an odd size would make it read one byte
                // past the end of the buffer.
                ASSERT_EQ(read.size() % 2, 0);
                for (std::int32_t i = 0; i < read.size(); i += 2) {
                    // The low byte comes first: U+00E9 is stored as E9 00 and becomes 0xE9 | (0x00
                    // << 8).
                    loaded += static_cast<char16_t>(read.data()[i] | (read.data()[i + 1] << 8));
                }
            } else {
                Bstrlib::BString text;
                ASSERT_TRUE(script->GetString(NameHash(u"Value"), text));
                loaded = text.data();
            }
            EXPECT_EQ(loaded, source);
        }
    }
}

// Nodes have to keep the document's data alive by themselves, because a loader may drop the
// document and go on using the nodes and the text pointers it got from them.
TEST_F(DocumentParity, NodesAndTheirTextsOutliveTheDocument) {
    testkit::DocumentBuilder builder;
    builder.Node(u"Movie").String(u"Platform", u"GLESPlatform").Child(u"Scene").Int(u"Index", 4);

    // Not const, unlike the loops in the other tests, because the document is released inside the
    // loop.
    for (OpenedForm& form : OpenBoth(builder)) {
        SCOPED_TRACE(form.label);
        const DeserializerNodePtr movie = Node(*form.document, u"Movie");
        ASSERT_TRUE(movie);
        const char16_t* platformName = nullptr;
        ASSERT_TRUE(movie->GetText(NameHash(u"Platform"), platformName));
        const char16_t* again = nullptr;
        ASSERT_TRUE(movie->GetText(NameHash(u"Platform"), again));
        EXPECT_EQ(again, platformName);  // a view into the document, not a copy per call

        // From here on only movie is held. The text pointer taken earlier, a child looked up for
        // the first time and the folder must all still work.
        form.document.reset();
        EXPECT_EQ(std::u16string(platformName), u"GLESPlatform");
        DeserializerNodePtr scene;
        ASSERT_TRUE(movie->GetChild(NameHash(u"Scene"), scene));
        std::int32_t index = 0;
        EXPECT_TRUE(scene->GetInt(NameHash(u"Index"), index));
        EXPECT_EQ(index, 4);
        EXPECT_EQ(scene->GetFolder(), u"\\Movies\\Demo\\");
    }
}

}  // namespace
