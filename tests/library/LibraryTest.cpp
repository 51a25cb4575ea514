// Libraries and characters read from documents.

#include "LibraryTestKit.h"

#include "ondrel/ComponentClip.h"
#include "ondrel/Library.h"


namespace {

// Each test builds a tree, has Node() write it and read it back in the form given by the
// parameter, and loads an object from the returned node, so the expectations must hold for XML and
// binary alike.
class LibraryDocument : public library_test::DocumentTest {};

TEST_P(LibraryDocument, CharacterReadsItsIdAndNameAndKnowsItsClass) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& entry = builder.Node(u"Character");
    entry.String(u"Type", u"ComponentClipCharacter");
    entry.Property(u"LibraryID").Int(u"Value", 7);
    entry.Property(u"Name").String(u"Value", u"Clock");
    entry.Child(u"Object").String(u"Type", u"MovieClip");
    ondrel::DeserializerNodePtr node = Node(builder, u"Character");

    // The class is picked by hand and Load is called directly, because a library loaded without a
    // movie makes no characters to look at.
    ondrel::CharacterPtr character(new ondrel::ComponentClipCharacter());
    ASSERT_TRUE(character->Load(node, nullptr));
    EXPECT_EQ(character->GetLibraryID(), 7);
    EXPECT_EQ(character->GetName(), Bstrlib::BString(u"Clock"));
    EXPECT_TRUE(character->TypeOf(u"BaseCharacter"));
    EXPECT_TRUE(character->TypeOf(u"ComponentClipCharacter"));
    // A TypeOf that accepted every name would pass the two checks above; this one needs a refusal.
    EXPECT_FALSE(character->TypeOf(u"GLESTextureCharacter"));
}

// `withType` counts only when `withLibrary` is set, since the character is written under the
// library; `what` labels failures.
struct LoadCase {
    const char* what;
    bool withLibrary;
    bool withType;
    bool loads;
};

class LibraryLoad : public library_test::DocumentTest {};

// Without a movie no platform makes characters: every typed one is skipped. A missing "Library" or a
// character without "Type" fails the load.
TEST_P(LibraryLoad, NeedsItsEntryAndATypePerCharacter) {
    for (const LoadCase& c : {LoadCase{"complete", true, true, true}, LoadCase{"no library", false, true, false},
                              LoadCase{"untyped character", true, false, false}}) {
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& manager = builder.Node(u"LibraryManager");
        if (c.withLibrary) {
            testkit::DocumentNode& character = manager.Child(u"Library").Child(u"Character");
            if (c.withType) {
                character.String(u"Type", u"ComponentClipCharacter");
            }
            character.Property(u"LibraryID").Int(u"Value", 1);
        }
        // Node() letters the documents of one test, so the three cases go to doca, docb and docc
        // and do not overwrite each other.
        ondrel::DeserializerNodePtr node = Node(builder, u"LibraryManager");
        ondrel::Library library;
        EXPECT_EQ(library.Load(node, nullptr), c.loads) << c.what;
        // The complete case ends empty too, so only the result of Load tells the cases apart.
        EXPECT_TRUE(library.GetCharacters().empty()) << c.what;
    }
}

// Each fixture class needs its own instantiation: a TEST_P suite without one runs none of its
// tests.
INSTANTIATE_TEST_SUITE_P(Forms, LibraryDocument,
                         testing::Values(ondrel::DocumentFormat::Xml, ondrel::DocumentFormat::Binary),
                         library_test::FormatName);
INSTANTIATE_TEST_SUITE_P(Forms, LibraryLoad,
                         testing::Values(ondrel::DocumentFormat::Xml, ondrel::DocumentFormat::Binary),
                         library_test::FormatName);

TEST(Library, FailedLookupsLeaveTheOutPointerAlone) {
    ondrel::Library library;
    ondrel::CharacterPtr held(new ondrel::ComponentClipCharacter());
    // `out` starts on a live character, so a lookup that cleared it on failure would be noticed.
    ondrel::CharacterPtr out = held;
    EXPECT_FALSE(library.GetCharacter(0, out));
    EXPECT_FALSE(library.GetCharacter(Bstrlib::BString(u"Clock"), out));
    EXPECT_EQ(out, held);
    // The refused null movie leaves the library without a movie and still under its default name.
    EXPECT_FALSE(library.Initialize(nullptr));
    EXPECT_EQ(library.GetMovie(), nullptr);
    EXPECT_EQ(library.GetName(), Bstrlib::BString(u"local"));
}

}  // namespace
