// A movie written by hand as XML (data/demo_movie.odv) and the same movie described to the builder must
// read alike: the builder and the readers cannot then share one misreading of the XML form unnoticed.

#include "DocumentFixture.h"

#include "ondrel/DocumentSchema.h"
#include "ondrel/NameHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ondrel::DeserializerNodeList;
using ondrel::DeserializerNodePtr;
using ondrel::IDeserializerDocument;
using ondrel::NameHash;
using tarnwell::fixed;
namespace schema = ondrel::schema;

// Holds double quotes, a line break and a "<", which XML has to escape or preserve. The
// description and the check share this constant, while the XML file carries its own copy of the
// text.
const std::u16string kScript = u"local greeting = \"hi\"\nif 1 < 2 then trace(greeting) end";

// Has to stay in step with demo_movie.odv and with ExpectDemoMovie: a value changed in one place
// must be changed in all three. Child adds a node under the given name, whereas Property adds a
// node called "Property" that carries the given name as its "Name" value, which is how PropertyOf
// finds it again.
void DescribeDemoMovie(testkit::DocumentBuilder& builder) {
    auto& movie = builder.Node(u"Movie");
    movie.Property(schema::movie::kPlatform.name).String(u"Value", u"GLESPlatform");
    movie.Property(schema::movie::kDimensions.name).Size(u"Value", fixed::FromInt(480), fixed::FromInt(640));
    movie.Child(u"Locale").Child(u"Directory").String(u"Value", u"locales");
    auto& manager = movie.Child(u"LibraryManager");
    // The value setters return the node they were called on, so character refers to the Character
    // node and not to its Type value.
    auto& character = manager.Child(u"Library").Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(schema::library::kLibraryId.name).Int(u"Value", 7);
    // One letter outside ASCII and an ampersand, so both text encoding and XML escaping are
    // exercised.
    character.Property(u"Name").String(u"Value", u"Caf\u00E9 & Bar");
    character.Child(u"Object").String(u"Type", u"ComponentClip");
    manager.Child(u"LibraryReference").String(u"Path", u".\\shared\\common.odv");
    auto& scene = movie.Child(u"Scene");
    scene.Property(u"Instance Name").String(u"Value", u"main");
    scene.Property(u"Script").String(u"Value", kScript);
    auto& group = scene.Child(u"Children").Child(u"Object").String(u"Type", u"Group");
    group.Property(schema::node::kPosition.name).Vector3(u"Value", fixed::FromInt(1), fixed(), fixed::FromInt(-2));
    group.Property(schema::node::kOpacity.name).Fixed(u"Value", fixed::FromInt(50));
    group.Property(schema::asset::kVisible.name).Bool(u"Value", true);
    // An animated property has no "Value" of its own: it carries the Animated flag and a Keyframes
    // child whose entries each hold a frame number and a value.
    auto& keyframes = group.Property(schema::node::kRotation.name).Bool(u"Animated", true).Child(u"Keyframes");
    keyframes.Child(u"Keyframe").Int(u"Frame", 1).Vector3(u"Value", fixed(), fixed(), fixed());
    keyframes.Child(u"Keyframe").Int(u"Frame", 30).Vector3(u"Value", fixed(), fixed(), fixed::FromInt(90));
}

// The "Property" child of a node with the given name.
DeserializerNodePtr PropertyOf(const DeserializerNodePtr& node, const char16_t* name) {
    DeserializerNodeList properties;
    EXPECT_TRUE(node->GetChildren(NameHash(u"Property"), properties));
    for (const auto& property : properties) {
        const char16_t* text = nullptr;
        // Names are matched by hash, as the readers do it. A property without a "Name" is passed
        // over, because the && stops before the unset text is hashed.
        if (property->GetText(NameHash(u"Name"), text) && NameHash(text) == NameHash(name)) {
            return property;
        }
    }
    ADD_FAILURE() << "no property";
    return nullptr;
}

// Returns the child directly so that lookups can be nested, one call per level of the path. A
// missing child is recorded as a test failure here, at the level where the path broke.
DeserializerNodePtr ChildOf(const DeserializerNodePtr& node, const char16_t* name) {
    DeserializerNodePtr child;
    EXPECT_TRUE(node->GetChild(NameHash(name), child));
    return child;
}

// Takes the reader interface, so the same checks run on the hand-written file and on both built
// forms. A failed ASSERT leaves only this function, and the calling test then goes on to its next
// form.
void ExpectDemoMovie(IDeserializerDocument& document) {
    DeserializerNodePtr movie;
    ASSERT_TRUE(document.GetNode(NameHash(u"Movie"), movie));
    // One string is reused for the text lookups. Each of those is an ASSERT, so a failed read
    // cannot leave the previous text to be compared by mistake.
    Bstrlib::BString text;
    ASSERT_TRUE(PropertyOf(movie, schema::movie::kPlatform.name)->GetString(NameHash(u"Value"), text));
    EXPECT_EQ(text, u"GLESPlatform");
    ondrel::SizePair dimensions{};
    ASSERT_TRUE(PropertyOf(movie, schema::movie::kDimensions.name)->GetSize(NameHash(u"Value"), dimensions));
    EXPECT_EQ(dimensions, (ondrel::SizePair{fixed::FromInt(480), fixed::FromInt(640)}));
    ASSERT_TRUE(ChildOf(ChildOf(movie, u"Locale"), u"Directory")->GetString(NameHash(u"Value"), text));
    EXPECT_EQ(text, u"locales");

    const DeserializerNodePtr manager = ChildOf(movie, u"LibraryManager");
    const DeserializerNodePtr character = ChildOf(ChildOf(manager, u"Library"), u"Character");
    ASSERT_TRUE(character->GetString(NameHash(u"Type"), text));
    EXPECT_EQ(text, u"ComponentClipCharacter");
    std::int32_t id = 0;
    EXPECT_TRUE(PropertyOf(character, schema::library::kLibraryId.name)->GetInt(NameHash(u"Value"), id));
    EXPECT_EQ(id, 7);
    ASSERT_TRUE(PropertyOf(character, u"Name")->GetString(NameHash(u"Value"), text));
    EXPECT_EQ(text, u"Caf\u00E9 & Bar");
    EXPECT_TRUE(ChildOf(character, u"Object"));
    ASSERT_TRUE(ChildOf(manager, u"LibraryReference")->GetString(NameHash(u"Path"), text));
    EXPECT_EQ(text, u".\\shared\\common.odv");

    const DeserializerNodePtr scene = ChildOf(movie, u"Scene");
    ASSERT_TRUE(PropertyOf(scene, u"Script")->GetString(NameHash(u"Value"), text));
    EXPECT_EQ(std::u16string(text.data()), kScript);
    DeserializerNodeList objects;
    ASSERT_TRUE(ChildOf(scene, u"Children")->GetChildren(NameHash(u"Object"), objects));
    ASSERT_EQ(objects.size(), 1u);
    const DeserializerNodePtr& group = objects[0];
    ondrel::Vector3 position;
    EXPECT_TRUE(PropertyOf(group, schema::node::kPosition.name)->GetVector3(NameHash(u"Value"), position));
    EXPECT_EQ(position, ondrel::Vector3(fixed::FromInt(1), fixed(), fixed::FromInt(-2)));
    std::int32_t opacity = 0;
    EXPECT_TRUE(PropertyOf(group, schema::node::kOpacity.name)->GetInt(NameHash(u"Value"), opacity));
    // A fixed value read through GetInt arrives as its raw bits. One whole unit is 65536, so an
    // opacity of 50 reads as 50 * 65536 = 3276800.
    EXPECT_EQ(opacity, fixed::FromInt(50).raw());
    bool visible = false;
    EXPECT_TRUE(PropertyOf(group, schema::asset::kVisible.name)->GetBool(NameHash(u"Value"), visible));
    EXPECT_TRUE(visible);

    const DeserializerNodePtr rotation = PropertyOf(group, schema::node::kRotation.name);
    bool animated = false;
    EXPECT_TRUE(rotation->GetBool(NameHash(u"Animated"), animated));
    EXPECT_TRUE(animated);
    DeserializerNodeList keyframes;
    ASSERT_TRUE(ChildOf(rotation, u"Keyframes")->GetChildren(NameHash(u"Keyframe"), keyframes));
    // Must be fatal, since the checks below index the second entry.
    ASSERT_EQ(keyframes.size(), 2u);
    std::int32_t frame = 0;
    EXPECT_TRUE(keyframes[1]->GetInt(NameHash(u"Frame"), frame));
    EXPECT_EQ(frame, 30);
    // Reuses position, which still holds (1, 0, -2) from the group, so the expected (0, 0, 90) can
    // only come from this read.
    EXPECT_TRUE(keyframes[1]->GetVector3(NameHash(u"Value"), position));
    EXPECT_EQ(position, ondrel::Vector3(fixed(), fixed(), fixed::FromInt(90)));
}

// Compares three readings with one set of expectations: the hand-written XML, then the builder's
// binary form, then the builder's XML. If only the first fails, the builder and the XML reader
// agree with each other but not with the hand-written form.
TEST_F(DocumentFixture, HandWrittenMovieReadsAsItsDescriptionInBothForms) {
    CopyDataFile("demo_movie.odv");
    ondrel::XmlDeserializerDocument handWritten;
    ASSERT_TRUE(handWritten.Open(u"\\demo_movie.odv"));
    {
        SCOPED_TRACE("hand-written XML");
        ExpectDemoMovie(handWritten);
    }

    testkit::DocumentBuilder builder;
    DescribeDemoMovie(builder);
    // Binary and XML are both produced from the one description, so a difference between the last
    // two passes lies in the writing or reading of a form and not in the content.
    const auto binary = OpenBinary(builder.Binary());
    ASSERT_TRUE(binary);
    {
        SCOPED_TRACE("built binary");
        ExpectDemoMovie(*binary);
    }
    const auto xml = OpenXml(builder.Xml());
    ASSERT_TRUE(xml);
    {
        SCOPED_TRACE("built XML");
        ExpectDemoMovie(*xml);
    }
}

}  // namespace
