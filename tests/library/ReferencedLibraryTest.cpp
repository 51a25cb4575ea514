// Referenced libraries backed by real movies: loaded without scenes on first use, in the referring movie's
// language, kept while counted, released with their last reference, and loaded once however they are named.

#include "LibraryTestKit.h"

#include "ondrel/ComponentClip.h"
#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/Movie.h"
#include "tarnwell/URL.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace {

using ondrel::DocumentFormat;
using MoviePtr = boost::intrusive_ptr<ondrel::Movie>;

// Writes a UTF-16 string file with one string, as the localisation tools store it.
void WriteStrings(const std::u16string& devicePath, const std::u16string& id, const std::u16string& text) {
    const std::u16string xliff = u"<?xml version=\"1.0\" encoding=\"utf-16\"?><xliff><file><body><trans-unit id=\"" +
                                 id + u"\"><source>" + text + u"</source></trans-unit></body></file></xliff>";
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const std::vector<std::uint8_t> units = testkit::Utf16Bytes(xliff, false);
    bytes.insert(bytes.end(), units.begin(), units.end());
    ASSERT_TRUE(testkit::WriteDeviceFile(devicePath, bytes));
}

class ReferencedLibrary : public library_test::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        MakeHostFolder("Movies/Home");
        MakeHostFolder("Movies/Shared/locales/ru-ru");
    }

    std::u16string Path(const std::u16string& folderAndName) const {
        return folderAndName + (GetParam() == DocumentFormat::Xml ? u".odv" : u".ondrel");
    }

    void Write(const testkit::DocumentBuilder& builder, const std::u16string& path) const {
        ASSERT_TRUE(GetParam() == DocumentFormat::Xml ? builder.WriteXml(path) : builder.WriteBinary(path));
    }

    // The shared package: one clip character "Clock" (id 1), a scene, and a Russian string table.
    void WriteWidgets() const {
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& movie = builder.Node(u"Movie");
        movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
        movie.Child(u"Locale").Child(u"Directory").String(u"Value", u"locales\\");
        testkit::DocumentNode& character = movie.Child(u"LibraryManager")
                                               .Child(u"Library")
                                               .Child(u"Character")
                                               .String(u"Type", u"ComponentClipCharacter");
        character.Property(u"LibraryID").Int(u"Value", 1);
        character.Property(u"Name").String(u"Value", u"Clock");
        character.Child(u"Object").String(u"Type", u"ComponentClip");
        movie.Child(u"Scene");
        Write(builder, Path(u"\\Movies\\Shared\\Widgets"));
        WriteStrings(u"\\Movies\\Shared\\locales\\ru-ru\\widgets.ru-ru.xml", u"tick", u"\u0442\u0438\u043A");
    }

    // Loads the home movie, which refers to the shared package relative to its own folder, in Russian.
    void LoadHome() {
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& movie = builder.Node(u"Movie");
        movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
        testkit::DocumentNode& manager = movie.Child(u"LibraryManager");
        manager.Child(u"Library");
        manager.Child(u"LibraryReference").String(u"Path", Path(u"..\\Shared\\Widgets"));
        const std::u16string path = Path(u"\\Movies\\Home\\home");
        Write(builder, path);
        ASSERT_TRUE(home_->Load(path.c_str(), u"ru-ru", false));
    }

    ondrel::LibraryManager& manager() { return *home_->GetLibraryManager(); }

    // The shared package's string, looked up through a locale linked to the package movie's own table: the
    // id itself once that movie is gone.
    std::u16string TickThroughLink() const { return linked_.GetString(Bstrlib::BString(u"tick")).data(); }

    MoviePtr home_{new ondrel::Movie()};
    ondrel::Locale linked_;
};

TEST_P(ReferencedLibrary, LoadsOnFirstUseWithoutScenesInTheReferringMoviesLanguage) {
    LoadHome();
    // Written only now: nothing was read while the home movie loaded.
    WriteWidgets();

    ondrel::Library* widgets = manager().GetLibrary(Bstrlib::BString(u"widgets"), false);
    ASSERT_NE(widgets, nullptr);
    EXPECT_EQ(widgets->GetName(), Bstrlib::BString(u"widgets"));
    ondrel::Movie* package = widgets->GetMovie();
    ASSERT_NE(package, nullptr);
    EXPECT_NE(package, home_.get());
    EXPECT_EQ(package->GetScenes()->GetCount(), 0);
    EXPECT_EQ(package->GetLocale()->GetCode(), Bstrlib::BString(u"ru-ru"));
    EXPECT_EQ(package->GetLocale()->GetString(Bstrlib::BString(u"tick")), Bstrlib::BString(u"\u0442\u0438\u043A"));
    ondrel::CharacterPtr clock;
    ASSERT_TRUE(widgets->GetCharacter(Bstrlib::BString(u"Clock"), clock));
    EXPECT_TRUE(clock->TypeOf(ondrel::ComponentClipCharacter::GetType()));
    EXPECT_EQ(clock->GetMovie(), package);
}

// The document path in another case and form, and a URL with parameters, reach the movie loaded first.
TEST_P(ReferencedLibrary, OnePackageByPathNameAndUrlIsLoadedOnce) {
    LoadHome();
    WriteWidgets();
    ondrel::Library* byPath = manager().GetLibrary(Bstrlib::BString(Path(u"\\MOVIES\\SHARED\\WIDGETS").c_str()), true);
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(manager().GetLibrary(tarnwell::URL(u"Parvel://packages/Widgets.ondrel?page=2"), true), byPath);
    EXPECT_EQ(manager().GetLibrary(Bstrlib::BString(u"/cache/widgets.odv"), false), byPath);
    EXPECT_EQ(manager().GetLibrary(Bstrlib::BString(u"widgets"), false), byPath);
}

TEST_P(ReferencedLibrary, IsReleasedWithItsLastReferenceAndLoadsAgainWhenAddedAgain) {
    LoadHome();
    WriteWidgets();
    const Bstrlib::BString path(Path(u"\\Movies\\Shared\\Widgets").c_str());
    ASSERT_TRUE(manager().AddReferencedLibrary(path));
    ASSERT_TRUE(manager().AddReferencedLibrary(Bstrlib::BString(u"widgets")));
    ondrel::Library* widgets = manager().GetLibrary(path, false);
    ASSERT_NE(widgets, nullptr);
    ASSERT_TRUE(linked_.Link(widgets->GetMovie()->GetLocale()));
    ASSERT_EQ(TickThroughLink(), u"\u0442\u0438\u043A");

    EXPECT_TRUE(manager().RemoveReferencedLibrary(path));
    EXPECT_EQ(manager().GetLibrary(path, false), widgets);
    EXPECT_EQ(TickThroughLink(), u"\u0442\u0438\u043A") << "one reference still holds the package";

    EXPECT_TRUE(manager().RemoveReferencedLibrary(path));
    EXPECT_EQ(manager().GetLibrary(path, false), nullptr);
    EXPECT_EQ(TickThroughLink(), u"tick") << "the package movie and its strings are gone";
    EXPECT_FALSE(manager().RemoveReferencedLibrary(path));

    // Referenced again by path: a new entry in the same language, loaded on its first use.
    ASSERT_TRUE(manager().AddReferencedLibrary(path));
    ondrel::Library* again = manager().GetLibrary(Bstrlib::BString(u"widgets"), false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetMovie()->GetLocale()->GetCode(), Bstrlib::BString(u"ru-ru"));
}

// A movie the host loaded itself is held by a new entry: the host may let go of it at once.
TEST_P(ReferencedLibrary, HoldsAMovieTheHostLoadedUntilItsLastReference) {
    WriteWidgets();
    MoviePtr package(new ondrel::Movie());
    ASSERT_TRUE(package->Load(Path(u"\\Movies\\Shared\\Widgets").c_str(), u"ru-ru", true));
    ondrel::Library* own = package->GetLibrary();
    ondrel::LibraryManager manager;
    ASSERT_TRUE(manager.AddReferencedLibrary(package.get()));
    ASSERT_TRUE(linked_.Link(package->GetLocale()));
    package.reset();

    EXPECT_EQ(manager.GetLibrary(Bstrlib::BString(u"widgets"), false), own);
    EXPECT_EQ(TickThroughLink(), u"\u0442\u0438\u043A");
    EXPECT_TRUE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"widgets")));
    EXPECT_EQ(TickThroughLink(), u"tick");
}

// A package that cannot be read answers null, and so does every later use: its movie stays failed.
TEST_P(ReferencedLibrary, MissingPackageGivesNoLibrary) {
    LoadHome();
    EXPECT_EQ(manager().GetLibrary(Bstrlib::BString(u"widgets"), true), nullptr);
    WriteWidgets();
    EXPECT_EQ(manager().GetLibrary(Bstrlib::BString(u"widgets"), false), nullptr);
    EXPECT_TRUE(manager().RemoveReferencedLibrary(Bstrlib::BString(u"widgets")));
    EXPECT_EQ(manager().GetLibrary(Bstrlib::BString(u"widgets"), false), nullptr) << "the entry is gone";
}

INSTANTIATE_TEST_SUITE_P(Forms, ReferencedLibrary, testing::Values(DocumentFormat::Xml, DocumentFormat::Binary),
                         library_test::FormatName);

}  // namespace
