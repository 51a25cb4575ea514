// The library manager: the movie's own library, referenced libraries counted by their users, and the
// manager's document entry.

#include "LibraryTestKit.h"

#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "tarnwell/URL.h"

using ondrel::LibraryManager;

namespace {

// A manager with a referenced package "clock", counted `references` times.
void Reference(LibraryManager& manager, int references) {
    for (int i = 0; i < references; ++i) {
        ASSERT_TRUE(manager.AddReferencedLibrary(Bstrlib::BString(u"\\Packages\\Clock.ondrel")));
    }
}

TEST(LibraryManager, KeepsAReferencedLibraryUntilItsLastReferenceGoes) {
    LibraryManager manager;
    Reference(manager, 2);
    EXPECT_TRUE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"\\Packages\\Clock.ondrel")));
    EXPECT_TRUE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"\\Packages\\Clock.ondrel")));
    EXPECT_FALSE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"\\Packages\\Clock.ondrel")));
}

// Path, bare name, another folder and form, and a URL with scheme and parameters all reach one entry: the
// references they add are counted together, so the package is held (and loaded) once.
TEST(LibraryManager, CountsOnePackageReachedByPathNameAndUrl) {
    LibraryManager manager;
    Reference(manager, 1);
    ASSERT_TRUE(manager.AddReferencedLibrary(Bstrlib::BString(u"CLOCK")));
    ASSERT_TRUE(manager.AddReferencedLibrary(Bstrlib::BString(u"/cache/clock.odv")));
    manager.GetLibrary(tarnwell::URL(u"Parvel://packages/clock.ondrel?page=2"), true);

    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"clock"))) << "removal " << i;
    }
    EXPECT_FALSE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"clock")));
}

TEST(LibraryManager, AnswersNullAndFalseForUnknownLibraries) {
    LibraryManager manager;
    EXPECT_EQ(manager.GetLibrary(Bstrlib::BString(u"clock"), false), nullptr);
    EXPECT_EQ(manager.GetLibrary(Bstrlib::BString(u"clock"), true), nullptr);
    EXPECT_EQ(manager.GetLibrary(static_cast<ondrel::Movie*>(nullptr), false), nullptr);
    EXPECT_FALSE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"clock")));
    EXPECT_FALSE(manager.AddReferencedLibrary(static_cast<ondrel::Movie*>(nullptr)));
}

// A movie loaded from an empty path has its library under "local"; it is found by the empty name, by
// "local" and by an empty URL, and is never counted or removed.
TEST(LibraryManager, FindsTheLocalLibraryByEveryFormOfItsNameAndNeverCountsIt) {
    LibraryManager manager;
    ASSERT_TRUE(manager.InitializeNewLocalLibrary(nullptr));
    ondrel::Library* local = manager.GetLibrary(Bstrlib::BString(u"local"), false);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(manager.GetLibrary(Bstrlib::BString(), false), local);
    EXPECT_EQ(manager.GetLibrary(tarnwell::URL(), false), local);
    EXPECT_EQ(local->GetName(), Bstrlib::BString(u"local"));

    TraceCapture trace;
    EXPECT_EQ(manager.GetLibrary(Bstrlib::BString(u"local"), true), local);
    EXPECT_TRUE(HasLine(trace, "- false in LibraryManager"));
    EXPECT_TRUE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"local")));
    EXPECT_EQ(manager.GetLibrary(Bstrlib::BString(u"local"), false), local);
}

class ManagerDocument : public library_test::DocumentTest {};

// The movie's own library goes under its name; each reference, taken relative to the document's folder,
// goes under its package's name, and two references to one package keep one entry.
TEST_P(ManagerDocument, LoadsTheOwnLibraryAndOneEntryPerReferencedPackage) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& libraries = builder.Node(u"Movie").Child(u"LibraryManager");
    libraries.Child(u"Library");
    libraries.Child(u"LibraryReference").String(u"Path", u"Widgets\\Clock.ondrel");
    libraries.Child(u"LibraryReference").String(u"Path", u"..\\cache\\clock.odv");
    libraries.Child(u"LibraryReference").String(u"Path", u"Weather.ondrel");
    ondrel::DeserializerNodePtr movie = Node(builder, u"Movie");

    LibraryManager manager;
    ASSERT_TRUE(manager.Load(movie, nullptr));
    EXPECT_NE(manager.GetLibrary(Bstrlib::BString(u"local"), false), nullptr);

    // Loaded references start uncounted: one added reference is removed again at once.
    for (const char16_t* package : {u"clock", u"weather"}) {
        ASSERT_TRUE(manager.AddReferencedLibrary(Bstrlib::BString(package)));
        EXPECT_TRUE(manager.RemoveReferencedLibrary(Bstrlib::BString(package))) << "known";
        EXPECT_FALSE(manager.RemoveReferencedLibrary(Bstrlib::BString(package))) << "gone";
    }
}

// A loaded reference starts at count 0: removing it goes below zero, which is reported, and the entry stays.
TEST_P(ManagerDocument, ReportsARemovalBelowZeroAndKeepsTheEntry) {
    testkit::DocumentBuilder builder;
    builder.Node(u"Movie").Child(u"LibraryManager").Child(u"LibraryReference").String(u"Path", u"Clock.ondrel");
    ondrel::DeserializerNodePtr movie = Node(builder, u"Movie");
    LibraryManager manager;
    ASSERT_TRUE(manager.Load(movie, nullptr));

    TraceCapture trace;
    EXPECT_TRUE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"clock")));
    EXPECT_TRUE(HasLine(trace, "_referenceCount > -1 in LibraryManager"));
    EXPECT_TRUE(manager.RemoveReferencedLibrary(Bstrlib::BString(u"clock")));
}

TEST_P(ManagerDocument, FailsWithoutItsEntry) {
    testkit::DocumentBuilder builder;
    builder.Node(u"Movie").Child(u"Scene");
    ondrel::DeserializerNodePtr movie = Node(builder, u"Movie");
    LibraryManager manager;
    EXPECT_FALSE(manager.Load(movie, nullptr));
    EXPECT_EQ(manager.GetLibrary(Bstrlib::BString(u"local"), false), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, ManagerDocument,
                         testing::Values(ondrel::DocumentFormat::Xml, ondrel::DocumentFormat::Binary),
                         library_test::FormatName);

}  // namespace
