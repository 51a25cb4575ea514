// Loading movie documents: the reader chosen by the file name, properties, platform, scenes and failures.

#include "MovieTestKit.h"

#include "kit/TraceCapture.h"
#include "ondrel/GLESPlatform.h"
#include "ondrel/Library.h"

#include <string>
#include <vector>

namespace movie_test {
namespace {

using ondrel::DocumentFormat;

// Writes small movie documents to the device root, loads them and checks what the movie holds
// afterwards, or that the load failed. The parameterised cases run once with a binary document and
// once with an XML one. They share one path: DocumentBuilder collects the nodes, MoviePath gives
// the name an ending for the form, Write stores the document, and Load reads it back. The write
// has to come first, and ending and form have to agree, since the file name picks the reader. The
// plain MovieTest cases choose their own paths to break that agreement, leave out the file or
// spoil its text.
class MovieLoad : public MovieTest, public testing::WithParamInterface<DocumentFormat> {};

TEST_P(MovieLoad, ReadsPropertiesPlatformAndScenesInDocumentOrder) {
    testkit::DocumentBuilder builder;
    AddMovie(builder, u"GLESPlatform", 2);
    const std::u16string path = MoviePath(u"two", GetParam());
    ASSERT_TRUE(Write(builder, path, GetParam()));

    ASSERT_TRUE(movie().Load(path.c_str(), u"en-us", false));

    EXPECT_EQ(movie().GetPath(), Bstrlib::BString(path.c_str()));
    EXPECT_NE(movie().GetPlatform(), nullptr);
    // Dimensions are fixed-point, so the 320 and 240 that AddMovie wrote are compared through
    // FromInt, not as plain integers.
    EXPECT_EQ(movie().Dimensions.Get().width, tarnwell::fixed::FromInt(320));
    EXPECT_EQ(movie().Dimensions.Get().height, tarnwell::fixed::FromInt(240));
    ASSERT_EQ(movie().GetScenes()->GetCount(), 2);
    // With two scenes loaded, the first in document order is the active one.
    EXPECT_EQ(movie().GetActiveScene(), (*movie().GetScenes())[0]);
    EXPECT_TRUE(movie().GetActiveScene()->TypeOf(u"Scene"));
    EXPECT_TRUE(movie().GetActiveScene()->TypeOf(u"MovieClip"));
    EXPECT_EQ(movie().GetActiveScene()->GetMovie(), &movie());
    EXPECT_NE(movie().GetLibrary(), nullptr);
}

// The document's platform is initialised: its plug-ins make the scene's objects and the library's
// characters by their exact type names, and objects of unknown types are skipped.
TEST_P(MovieLoad, DocumentObjectsAreMadeByTheInitialisedPlatform) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movieNode = builder.Node(u"Movie");
    movieNode.Property(u"Platform").String(u"Value", u"GLESPlatform");
    testkit::DocumentNode& character = movieNode.Child(u"LibraryManager")
                                           .Child(u"Library")
                                           .Child(u"Character")
                                           .String(u"Type", u"ComponentClipCharacter");
    // The number 4 is the key for the GetCharacter(4, made) lookup at the end of this test.
    character.Property(u"LibraryID").Int(u"Value", 4);
    character.Child(u"Object").String(u"Type", u"ComponentClip");
    testkit::DocumentNode& children = movieNode.Child(u"Scene").Child(u"Children");
    // The first two types differ only in case. Each object is named after its own type, so a
    // lookup by instance name tells which types were made.
    for (const char16_t* type : {u"Group", u"group", u"2D Camera"}) {
        children.Child(u"Object").String(u"Type", type).Property(u"Instance Name").String(u"Value", type);
    }
    const std::u16string path = MoviePath(u"objects", GetParam());
    ASSERT_TRUE(Write(builder, path, GetParam()));

    ASSERT_TRUE(movie().Load(path.c_str(), u"en-us", false));

    auto* platform = dynamic_cast<ondrel::GLESPlatform*>(movie().GetPlatform());
    ASSERT_NE(platform, nullptr);
    // A second platform, initialised here, supplies the expected plug-in counts, so registering
    // another plug-in does not break this test.
    ondrel::GLESPlatform initialised;
    initialised.Initialize();
    EXPECT_EQ(platform->GetAssetPlugins().size(), initialised.GetAssetPlugins().size());
    EXPECT_EQ(platform->GetCharacterPlugins().size(), initialised.GetCharacterPlugins().size());
    ondrel::Scene* scene = movie().GetActiveScene();
    ASSERT_NE(scene, nullptr);
    ondrel::Asset* found = nullptr;
    ASSERT_TRUE(scene->FindFirst(u"Group", found));
    EXPECT_TRUE(found->TypeOf(u"Group"));
    ASSERT_TRUE(scene->FindFirst(u"2D Camera", found));
    // The type name in the document and the class name can differ: "2D Camera" makes a
    // GLESBaseCamera.
    EXPECT_TRUE(found->TypeOf(u"GLESBaseCamera"));
    // The lower-case type matched no plug-in. Its object is left out, while the load still
    // succeeds.
    EXPECT_FALSE(scene->FindFirst(u"group", found));
    ondrel::CharacterPtr made;
    ASSERT_NE(movie().GetLibrary(), nullptr);
    ASSERT_TRUE(movie().GetLibrary()->GetCharacter(4, made));
    EXPECT_TRUE(made->TypeOf(u"ComponentClipCharacter"));
}

TEST_P(MovieLoad, LibraryOnlyMakesNoScenesAndStepsHarmlessly) {
    testkit::DocumentBuilder builder;
    AddMovie(builder, u"GLESPlatform", 2);
    const std::u16string path = MoviePath(u"library", GetParam());
    ASSERT_TRUE(Write(builder, path, GetParam()));

    ASSERT_TRUE(movie().Load(path.c_str(), u"en-us", true));

    EXPECT_EQ(movie().GetScenes()->GetCount(), 0);
    EXPECT_EQ(movie().GetActiveScene(), nullptr);
    EXPECT_NE(movie().GetLibrary(), nullptr);
    // A step without an active scene still begins and ends the stage once, so the two counts stay
    // paired.
    host().StepAfterFrames(1);
    EXPECT_EQ(host().stage().begun, 1);
    EXPECT_EQ(host().stage().ended, 1);
}

TEST_P(MovieLoad, UnknownPlatformFails) {
    testkit::DocumentBuilder builder;
    // Only the case differs from the name that loads elsewhere, so platform names are matched
    // exactly.
    AddMovie(builder, u"glesplatform", 1);
    const std::u16string path = MoviePath(u"unknown", GetParam());
    ASSERT_TRUE(Write(builder, path, GetParam()));

    EXPECT_FALSE(movie().Load(path.c_str(), u"en-us", false));
    EXPECT_EQ(movie().GetPlatform(), nullptr);
    EXPECT_EQ(movie().GetActiveScene(), nullptr);
}

TEST_P(MovieLoad, DocumentWithoutMovieNodeOrLibraryFails) {
    testkit::DocumentBuilder noMovie;
    noMovie.Node(u"Film").Child(u"Scene");
    testkit::DocumentBuilder noLibrary;
    noLibrary.Node(u"Movie").Property(u"Platform").String(u"Value", u"GLESPlatform");
    // Both documents go through the same movie, so the second load also shows that an earlier
    // failure does not let a later bad document through.
    for (const auto* builder : {&noMovie, &noLibrary}) {
        const std::u16string path = MoviePath(builder == &noMovie ? u"film" : u"nolibrary", GetParam());
        ASSERT_TRUE(Write(*builder, path, GetParam()));
        EXPECT_FALSE(movie().Load(path.c_str(), u"en-us", false));
        EXPECT_EQ(movie().GetActiveScene(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, MovieLoad, testing::Values(DocumentFormat::Binary, DocumentFormat::Xml),
                         [](const testing::TestParamInfo<DocumentFormat>& info) {
                             // Gives the instances readable suffixes, "Binary" and "Xml", in place
                             // of the default indexes.
                             return info.param == DocumentFormat::Binary ? "Binary" : "Xml";
                         });

// The file name decides the reader; the kind's text may stand anywhere after the first character.
TEST_F(MovieTest, ReaderIsChosenByTheFileName) {
    testkit::DocumentBuilder builder;
    AddMovie(builder, u"GLESPlatform", 1);
    struct Case {
        const char16_t* path;
        DocumentFormat written;
        bool loads;
    };
    // In "\copy.ondrel.bak" the text ".ondrel" stands at index 5, so the binary reader is used. In
    // the bare ".ondrel" it stands at index 0, which does not count. "\binary-as-xml.odv" picks
    // the XML reader, which cannot read the binary content.
    const std::vector<Case> cases = {
        {u"\\binary.ondrel", DocumentFormat::Binary, true},
        {u"\\xml.odv", DocumentFormat::Xml, true},
        {u"\\copy.ondrel.bak", DocumentFormat::Binary, true},
        {u"\\copy.odv.old", DocumentFormat::Xml, true},
        {u"\\named.xml", DocumentFormat::Xml, false},
        {u"\\binary-as-xml.odv", DocumentFormat::Binary, false},
        {u".ondrel", DocumentFormat::Binary, false},
        {u".odv", DocumentFormat::Xml, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        ASSERT_TRUE(Write(builder, c.path, c.written));
        // A new movie for each case keeps one result from leaning on what an earlier load left
        // behind.
        const boost::intrusive_ptr<ondrel::Movie> fresh(new ondrel::Movie());
        EXPECT_EQ(fresh->Load(c.path, u"en-us", false), c.loads);
    }
}

TEST_F(MovieTest, NullArgumentsAndMissingFilesFail) {
    EXPECT_FALSE(movie().Load(nullptr, u"en-us", false));
    EXPECT_FALSE(movie().Load(u"\\a.ondrel", nullptr, false));
    EXPECT_FALSE(movie().Load(u"\\missing.ondrel", u"en-us", false));
    // The path is set even though the file could not be opened, so GetPath does not prove that a
    // load succeeded.
    EXPECT_EQ(movie().GetPath(), Bstrlib::BString(u"\\missing.ondrel"));
}

// A malformed XML document fails the load with a trace; nothing escapes as an exception.
TEST_F(MovieTest, MalformedXmlFailsWithoutThrowing) {
    // Scene is never closed, so the end tag of Movie does not match the open element.
    std::u16string text = u"<Movie><Scene></Movie>";
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    const std::vector<std::uint8_t> units = testkit::Utf16Bytes(text, false);
    bytes.insert(bytes.end(), units.begin(), units.end());
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\broken.odv", bytes));
    TraceCapture trace;

    // Starts as true so that a throwing Load, which would skip the assignment, also fails the
    // check for false.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = movie().Load(u"\\broken.odv", u"en-us", false));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(trace.Lines().empty());
}

}  // namespace
}  // namespace movie_test
