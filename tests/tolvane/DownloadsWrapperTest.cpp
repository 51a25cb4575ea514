// The downloads library wrapper over our own test plugin: members skipped while the library, an export or the
// constructed object is missing; the order of the library calls; categories and thumbnails as copies; the
// object released once through the library's own destructor.

#include "TolvaneDownloadsWrapper.h"

#include "kit/PluginFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Parvel::Operators::Tolvane;
using Bstrlib::BString;

// Drives the wrapper against a plugin that writes each library call into a journal. A test
// installs one build of the plugin, creates a wrapper on library_, sets the plugin's answers with
// Configure, then compares both the wrapper's result and the journal. The journal tells a call
// that the library answered with false from a call that was skipped, which look the same to the
// caller. Configure and LiveObjects call into the plugin, so Install has to come before them.
constexpr char kBuilt[] = PARVEL_TEST_PLUGINS;
constexpr char16_t kLibrary[] = u"TolvaneDownloads.DLL";

// TestDownloads_Configure flags of the test plugin.
constexpr unsigned kAnswerFalse = 1;
constexpr unsigned kNewContent = 2;
// Makes the enumeration go on without an end, so that only the wrapper's own limit can stop it.
constexpr unsigned kEndless = 4;
constexpr unsigned kNullTexts = 8;
constexpr unsigned kThumbnailFalse = 16;

// Narrows each 16-bit unit to one char, which matches UTF-8 for ASCII text only; the texts
// compared in these tests are ASCII.
std::string Utf8(const BString& text) { return std::string(text.data(), text.data() + text.length()); }

// A fresh plugin folder and fresh bindings, so every test starts as a process that has loaded nothing.
class DownloadsWrapperTest : public ::testing::Test {
protected:
    void Install(const char* built = "tolvane_downloads.so") {
        // Each variant is installed under the same file name, so the wrapper looks for the same
        // library whichever exports the build lacks.
        folder_.Install(kBuilt, built, "tolvane_downloads.so");
    }
    static void Configure(int categories, unsigned flags) {
        // The export is called without a null check, so the plugin must be installed. The flags
        // replace the earlier ones: Configure(3, 0) clears whatever was set before.
        testkit::PluginExport<void (*)(int, unsigned)>(kLibrary, "TestDownloads_Configure")(categories, flags);
    }
    static int LiveObjects() { return testkit::PluginExport<int (*)()>(kLibrary, "TestDownloads_LiveObjects")(); }
    static std::string Journal() { return testkit::PluginJournal(kLibrary); }
    static void ClearJournal() { testkit::ClearPluginJournal(kLibrary); }

    testkit::PluginFolder folder_;
    // Declared after folder_, so the bindings are destroyed while the plugin folder still exists.
    TolvaneDownloadsLibrary library_;
};

TEST_F(DownloadsWrapperTest, WithoutTheLibraryEveryMemberAnswersItsDefault) {
    TolvaneDownloadsWrapper wrapper(library_);
    TolvaneCategory category;
    category.id = 10;
    category.thumbnailTitle = BString(u"kept");
    EXPECT_FALSE(wrapper.NewContentAvailable());
    EXPECT_FALSE(wrapper.UpdateNow());
    EXPECT_FALSE(wrapper.LaunchSettings());
    EXPECT_FALSE(wrapper.LaunchAbout());
    EXPECT_FALSE(wrapper.LaunchCategory(category));
    EXPECT_FALSE(wrapper.SetNextThumbnail(category));
    EXPECT_FALSE(wrapper.LaunchCurrentThumbnail(category));
    EXPECT_EQ(wrapper.GetCategoryCount(), 0);
    // The result is dereferenced at once: without a library the caller gets an empty collection,
    // not a null pointer.
    EXPECT_EQ(wrapper.GetCategories()->GetCount(), 0u);
    EXPECT_FALSE(wrapper.GetNextThumbnail(category));
    EXPECT_EQ(Utf8(category.thumbnailTitle), "kept");
}

TEST_F(DownloadsWrapperTest, AWrapperMadeWithoutTheConstructorSkipsEverythingEvenOnceTheLibraryAppears) {
    // Created before the plugin is there, so this wrapper's object is never constructed, and that
    // stays so for its whole life.
    TolvaneDownloadsWrapper early(library_);
    Install();
    ClearJournal();
    EXPECT_EQ(early.GetCategoryCount(), 0);
    EXPECT_EQ(early.GetCategories()->GetCount(), 0u);
    EXPECT_FALSE(early.UpdateNow());
    EXPECT_EQ(Journal(), "") << "no member reaches an object the library never constructed";
    {
        // Uses the same library_ that found nothing for the early wrapper, so a failed load must
        // not be remembered as final.
        TolvaneDownloadsWrapper late(library_);
        EXPECT_EQ(late.GetCategoryCount(), 3) << "the library added later loads at the next call";
    }
    // The inner scope has ended, so the journal already holds the late wrapper's release. The
    // count is preceded by a reset of the enumeration.
    EXPECT_EQ(Journal(), "construct\nresetCategories\ngetCategoryCount\ndelete 1\n");
}

TEST_F(DownloadsWrapperTest, ALibraryWithoutAConstructorOnlyFreesTheStorage) {
    Install("tolvane_downloads_without_constructor.so");
    {
        TolvaneDownloadsWrapper wrapper(library_);
        EXPECT_EQ(wrapper.GetCategoryCount(), 0);
        EXPECT_FALSE(wrapper.LaunchSettings());
    }
    // Read after the wrapper is gone: an object that was not constructed must not be passed to the
    // library's destructor either.
    EXPECT_EQ(Journal(), "");
}

TEST_F(DownloadsWrapperTest, AMissingExportSkipsOnlyThatMember) {
    Install("tolvane_downloads_without_launch_about.so");
    TolvaneDownloadsWrapper wrapper(library_);
    // Drops the "construct" entry, so the journal below holds nothing but the two launches.
    ClearJournal();
    EXPECT_FALSE(wrapper.LaunchAbout());
    EXPECT_TRUE(wrapper.LaunchSettings());
    EXPECT_EQ(Journal(), "launchSettings\n");
}

TEST_F(DownloadsWrapperTest, EachWrapperReleasesItsOwnObjectOnceThroughSlotZero) {
    Install();
    {
        TolvaneDownloadsWrapper first(library_);
        TolvaneDownloadsWrapper second(library_);
        EXPECT_EQ(LiveObjects(), 2);
    }
    EXPECT_EQ(LiveObjects(), 0);
    // Two constructions and two releases; a second release of either object would add another
    // "delete 1" line.
    EXPECT_EQ(Journal(), "construct\nconstruct\ndelete 1\ndelete 1\n");
}

TEST_F(DownloadsWrapperTest, NewContentIsAcceptedOnlyWhenItArrived) {
    Install();
    TolvaneDownloadsWrapper wrapper(library_);
    struct Case {
        unsigned flags;
        bool expected;
        const char* calls;
    };
    // The first case must not accept anything, since the library reported nothing new; the second
    // accepts right after the question, in that order.
    for (const Case& c : {Case{0, false, "newContentAvailable\n"},
                          Case{kNewContent, true, "newContentAvailable\nacceptNewContent\n"}}) {
        Configure(3, c.flags);
        ClearJournal();
        EXPECT_EQ(wrapper.NewContentAvailable(), c.expected);
        EXPECT_EQ(Journal(), c.calls);
    }
}

TEST_F(DownloadsWrapperTest, TheBooleanMembersPassTheLibrarysAnswerAndOnlyTheCategoryId) {
    Install();
    TolvaneDownloadsWrapper wrapper(library_);
    TolvaneCategory news;
    news.id = 10;
    news.name = BString(u"News");
    TolvaneCategory other;
    // Same id as news but another name. Both launches must leave the same "launchCategory 10" in
    // the journal, which shows that the name plays no part.
    other.id = 10;
    other.name = BString(u"Other");
    for (const unsigned flags : {0u, kAnswerFalse}) {
        Configure(3, flags);
        ClearJournal();
        const bool expected = flags == 0;
        EXPECT_EQ(wrapper.UpdateNow(), expected);
        EXPECT_EQ(wrapper.LaunchSettings(), expected);
        EXPECT_EQ(wrapper.LaunchAbout(), expected);
        EXPECT_EQ(wrapper.LaunchCategory(news), expected);
        EXPECT_EQ(wrapper.LaunchCategory(other), expected);
        EXPECT_EQ(wrapper.SetNextThumbnail(other), expected);
        EXPECT_EQ(wrapper.LaunchCurrentThumbnail(news), expected);
        // The journal is the same in both rounds, so in the second round false comes from the
        // library and not from a skipped call.
        EXPECT_EQ(Journal(),
                  "updateNow\nlaunchSettings\nlaunchAbout\nlaunchCategory 10\nlaunchCategory 10\n"
                  "setNextThumbnail 10\nactionCurrentThumbnail 10\n");
    }
}

TEST_F(DownloadsWrapperTest, CategoriesAreASnapshotInTheLibrarysOrderAndTheCountRestartsTheEnumeration) {
    Install();
    TolvaneDownloadsWrapper wrapper(library_);
    ClearJournal();
    const auto categories = wrapper.GetCategories();
    ASSERT_EQ(categories->GetCount(), 3u);
    // Refers into the collection held by categories, which later calls on the wrapper do not
    // change.
    const TolvaneCategory& second = *categories->GetItem(1);
    EXPECT_EQ(Utf8(second.name), "Games");
    EXPECT_EQ(Utf8(second.icon), "games.png");
    EXPECT_EQ(second.id, 11);
    // Listing the categories leaves the thumbnail fields empty; GetNextThumbnail fills them.
    EXPECT_EQ(Utf8(second.thumbnailIcon) + Utf8(second.thumbnailTitle) + Utf8(second.thumbnailCopyright), "");
    EXPECT_FALSE(second.thumbnailNew);
    EXPECT_EQ(wrapper.GetCategoryCount(), 3);
    // Three categories take four getNextCategory calls, because the last one is needed to learn
    // that the list has ended.
    EXPECT_EQ(Journal(),
              "resetCategories\ngetNextCategory\ngetNextCategory\ngetNextCategory\ngetNextCategory\n"
              "resetCategories\ngetCategoryCount\n");
    EXPECT_EQ(wrapper.GetCategories()->GetCount(), 3u) << "restarted, not continued";
}

TEST_F(DownloadsWrapperTest, AThumbnailReplacesTheFieldsOnlyOnTrue) {
    Install();
    TolvaneDownloadsWrapper wrapper(library_);
    // A copy, so the thumbnail calls below change this object and not the one in the collection.
    TolvaneCategory category = *wrapper.GetCategories()->GetItem(0);
    Configure(3, kThumbnailFalse);
    EXPECT_FALSE(wrapper.GetNextThumbnail(category));
    EXPECT_EQ(Utf8(category.thumbnailTitle), "");
    EXPECT_FALSE(category.thumbnailNew);
    Configure(3, 0);
    EXPECT_TRUE(wrapper.GetNextThumbnail(category));
    EXPECT_EQ(Utf8(category.thumbnailIcon), "thumb.png");
    EXPECT_EQ(Utf8(category.thumbnailTitle), "Today");
    EXPECT_EQ(Utf8(category.thumbnailCopyright), "(c) Tolvane");
    EXPECT_TRUE(category.thumbnailNew);
    // The fields are filled by now, so this second refusal shows that old values are kept, which
    // the first one, on empty fields, could not.
    Configure(3, kThumbnailFalse);
    EXPECT_FALSE(wrapper.GetNextThumbnail(category));
    EXPECT_EQ(Utf8(category.thumbnailTitle), "Today") << "a false answer keeps what was there";
}

TEST_F(DownloadsWrapperTest, NullTextsReadAsEmptyAndAnEndlessListStopsAtTheLimit) {
    Install();
    TolvaneDownloadsWrapper wrapper(library_);
    Configure(3, kNullTexts);
    const auto categories = wrapper.GetCategories();
    ASSERT_EQ(categories->GetCount(), 3u);
    EXPECT_EQ(categories->GetItem(0)->name.length(), 0);
    EXPECT_EQ(categories->GetItem(0)->icon.length(), 0);
    TolvaneCategory category = *categories->GetItem(0);
    // Null texts do not make the call fail: it still answers true and the title is an empty
    // string.
    EXPECT_TRUE(wrapper.GetNextThumbnail(category));
    EXPECT_EQ(category.thumbnailTitle.length(), 0);
    Configure(3, kEndless);
    EXPECT_EQ(wrapper.GetCategories()->GetCount(),
              static_cast<std::uint32_t>(TolvaneDownloadsWrapper::kMaximumCategories));
}

TEST_F(DownloadsWrapperTest, ACategoryHandleSurvivesAppending) {
    Install();
    TolvaneDownloadsWrapper wrapper(library_);
    const auto categories = wrapper.GetCategories();
    const std::shared_ptr<TolvaneCategory> first = categories->GetItemHandle(0);
    const TolvaneCategory* before = categories->GetItem(0);
    // Enough appends to make a plain array of categories grow and move its elements, which would
    // change the address saved in before.
    for (int i = 0; i < 2000; ++i) categories->AddItem(*first);
    EXPECT_EQ(categories->GetItem(0), before) << "stored categories do not move";
    EXPECT_EQ(Utf8(first->name), "News");
    // The collection holds 2003 categories here; an index past the end gives null.
    EXPECT_EQ(categories->GetItem(5000), nullptr);
}

}  // namespace
