// The page layout reader: pages of the first page group with their previews, localised titles, one preview
// movie per package and host movie, and the failures that leave the list empty.

#include "LauncherFixture.h"
#include "kit/DocumentBuilder.h"
#include "kit/MovieHost.h"
#include "kit/TraceCapture.h"
#include "managers/ParvelBuilder.h"
#include "readers/ParvelReader.h"
#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/MovieClip.h"
#include "ondrel/Node.h"
#include "platform/Text.h"
#include "tarnwell/URL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvo::Services::Launcher;
using Bstrlib::BString;

// UTF-16LE with its byte-order mark, as the layout and language files are stored.
std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

struct PageSpec {
    std::u16string name;
    std::u16string title;
    std::u16string referenceName = u"icon_selected";
    std::u16string package = u"Previews\\shared.odv";
};

class ParvelRead : public LauncherFixture {
protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        host_ = std::make_unique<testkit::MovieHost>();
        WriteMovie(u"\\host.odv", u"Host");
        ASSERT_TRUE(host_->movie().Load(u"\\host.odv", u"en-us", true));
        MakeHostFolder("Previews");
        WriteMovie(u"\\Previews\\shared.odv", u"Preview");
        WriteMovie(u"\\Previews\\other.odv", u"Other");
        MakeHostFile("Previews/locales/en-us/shared.en-us.xml",
                     Utf16File(u"<?xml version=\"1.0\" encoding=\"utf-16\"?><xliff version=\"1.2\"><file original="
                               u"\"shared\" source-language=\"en-us\" datatype=\"plaintext\"><body><trans-unit id="
                               u"\"music\"><source>Music</source></trans-unit></body></file></xliff>"));
        builder_.SetHost(&host_->movie(), 1033);
    }
    void TearDown() override {
        host_.reset();
        LauncherFixture::TearDown();
    }

    // A movie whose own library holds one component character.
    static void WriteMovie(std::u16string_view path, std::u16string_view character) {
        testkit::DocumentBuilder builder;
        testkit::DocumentNode& movie = builder.Node(u"Movie");
        movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
        movie.Child(u"Locale").Child(u"Directory").String(u"Value", u".\\locales\\");
        testkit::DocumentNode& entry = movie.Child(u"LibraryManager").Child(u"Library").Child(u"Character");
        entry.String(u"Type", u"ComponentClipCharacter");
        entry.Property(u"LibraryID").Int(u"Value", 1);
        entry.Property(u"Name").String(u"Value", character);
        entry.Child(u"Object").String(u"Type", u"MovieClip");
        ASSERT_TRUE(builder.WriteXml(path));
    }

    // The layout file with the given page groups, in the device root or the given folder of it.
    void WriteLayout(const std::vector<std::vector<PageSpec>>& groups, const std::string& folder = "",
                     const std::string& fileName = "Parvel.xml") const {
        std::u16string xml = u"<?xml version=\"1.0\" encoding=\"utf-16\"?><Parvel><Navigation>";
        for (const auto& group : groups) {
            xml += u"<PageGroup>";
            for (const PageSpec& page : group) {
                xml += u"<Page Name=\"" + page.name + u"\" Title=\"" + page.title + u"\"><ComponentReference Name=\"" +
                       page.referenceName + u"\" OndrelPath=\"" + page.package + u"\" Component=\"Preview\"/></Page>";
            }
            xml += u"</PageGroup>";
        }
        MakeHostFile(folder + fileName, Utf16File(xml + u"</Navigation></Parvel>"));
    }

    std::vector<std::shared_ptr<ParvelItem>> Read() {
        ItemList<ParvelItem> items;
        builder_(items);
        return items;
    }

    ondrel::Movie* PreviewMovie(const char16_t* path) {
        ondrel::Library* library = host_->movie().GetLibraryManager()->GetLibrary(tarnwell::URL(path), false);
        return library != nullptr ? library->GetMovie() : nullptr;
    }

    std::unique_ptr<testkit::MovieHost> host_;
    ParvelBuilder builder_;
};

TEST_F(ParvelRead, PagesShareOnePreviewMovieAndShowLocalisedTitles) {
    WriteLayout({{{u"Music", u"[[music]]"},
                  {u"Home", u"[music]"},
                  {u"Clock", u"[[missing]]"},
                  {u"Two", u"[["},
                  {u"Three", u"[[x"}}});
    const auto items = Read();
    ASSERT_EQ(items.size(), 5u);
    const std::vector<std::u16string> titles{u"Music", u"[music]", u"missing", u"[[", u"[[x"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(std::u16string(Bstrlib::View(items[i]->GetName())), titles[i]);
        EXPECT_EQ(items[i]->GetIndex(), static_cast<std::int32_t>(i));
        EXPECT_EQ(items[i]->GetPreviewCharacter(), u"Preview");
        EXPECT_EQ(items[i]->GetPreviewLibrary(), items[0]->GetPreviewLibrary());
    }
    EXPECT_EQ(items[0]->GetPagePath(), u"Music");
    EXPECT_GT(items[0]->GetPreviewLibrary().length(), 0);

    ondrel::Movie* preview = PreviewMovie(u"\\Previews\\shared.odv");
    ASSERT_NE(preview, nullptr);
    const auto again = Read();
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[0]->GetName(), u"Music");
    EXPECT_EQ(PreviewMovie(u"\\Previews\\shared.odv"), preview);
}

// Moves the program's own address while it lives: the layout's names resolve against the folder it names.
class MovedProgram {
public:
    explicit MovedProgram(const char16_t* address) : saved_(tarnwell::URL::GetCurrentModuleUrl().GetText()) {
        tarnwell::URL::GetCurrentModuleUrl().SetText(BString(address));
    }
    ~MovedProgram() { tarnwell::URL::GetCurrentModuleUrl().SetText(saved_); }
    MovedProgram(const MovedProgram&) = delete;
    MovedProgram& operator=(const MovedProgram&) = delete;

private:
    BString saved_;
};

TEST_F(ParvelRead, LaterRequestsFollowTheLayoutTheHostAndTheProgramsFolder) {
    // The reader keeps what the layout's names resolve to from one request to the next.
    WriteLayout({{{u"Music", u"A"}}});
    ASSERT_EQ(Read().at(0)->GetPreviewLibrary(), u"shared");

    WriteLayout({{{u"Music", u"A", u"icon_selected", u"Previews\\other.odv"}}});
    EXPECT_EQ(Read().at(0)->GetPreviewLibrary(), u"other");
    ondrel::Movie* other = PreviewMovie(u"\\Previews\\other.odv");
    ASSERT_NE(other, nullptr);

    // The host lets the package go: the next request loads and registers it again.
    ASSERT_TRUE(host_->movie().GetLibraryManager()->RemoveReferencedLibrary(other));
    ASSERT_EQ(PreviewMovie(u"\\Previews\\other.odv"), nullptr);
    EXPECT_EQ(Read().at(0)->GetPreviewLibrary(), u"other");
    EXPECT_NE(PreviewMovie(u"\\Previews\\other.odv"), nullptr);

    // The same names, once the program lives in another folder, name that folder's layout and package.
    WriteLayout({{{u"Here", u"A", u"icon_selected", u"Previews\\moved.odv"}}});
    {
        TraceCapture quiet;
        EXPECT_TRUE(Read().empty());  // no such package beside the device root's layout
    }
    MakeHostFolder("Moved/Previews");
    WriteMovie(u"\\Moved\\Previews\\moved.odv", u"Preview");
    WriteLayout({{{u"There", u"A", u"icon_selected", u"Previews\\moved.odv"}}}, "Moved/");
    {
        const MovedProgram moved(u"\\Moved\\launcher_tests");
        const auto items = Read();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->GetPagePath(), u"There");
        EXPECT_EQ(items[0]->GetPreviewLibrary(), u"moved");
    }
    // Back home, the device root's layout again; its package name is now registered with the host.
    const auto items = Read();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->GetPagePath(), u"Here");
}

TEST_F(ParvelRead, TheLayoutIsTheShellsOwnFileInTheProgramsFolder) {
    // The shell reads "parvel.xml" beside the program; the launcher's "Parvel.xml" is that same file, whatever
    // the case of its name on the disk, and no second copy is needed.
    MakeHostFolder("Windows/Previews");
    WriteMovie(u"\\Windows\\Previews\\shared.odv", u"Preview");
    WriteLayout({{{u"Music", u"A"}, {u"Clock", u"B"}}}, "Windows/", "parvel.xml");
    const MovedProgram moved(u"\\Windows\\Parvel");
    const auto items = Read();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->GetPagePath(), u"Music");
    EXPECT_EQ(items[1]->GetPagePath(), u"Clock");
}

TEST_F(ParvelRead, OnlyTheFirstPageGroupIsRead) {
    WriteLayout({{{u"Music", u"A"}}, {{u"Other", u"B", u"icon_selected", u"Previews\\other.odv"}}});
    const auto items = Read();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->GetPagePath(), u"Music");
    EXPECT_EQ(PreviewMovie(u"\\Previews\\other.odv"), nullptr);
}

TEST_F(ParvelRead, APageWithoutItsPreviewEmptiesTheList) {
    for (const char16_t* name : {u"Icon_Selected", u"icon"}) {
        WriteLayout({{{u"Music", u"A"}, {u"Home", u"B", name}}});
        TraceCapture trace;
        ClearOutput();
        EXPECT_TRUE(Read().empty());
        EXPECT_EQ(Output(), "ParvelXMLParser::ReadPreviewComponent failedParvelReader:operator(): xmlDoc.Parse failed");
        EXPECT_EQ(trace.Lines().size(), 1u);
    }
}

TEST_F(ParvelRead, AMissingLayoutOrPackageEmptiesTheList) {
    EXPECT_TRUE(Read().empty());
    EXPECT_EQ(Output(), "CheckFileExist(ParvelDeserializer): can not find " +
                            platform::Utf16ToUtf8(Bstrlib::View(ResolveLayoutPath(BString(u"Parvel.xml")).ToString())) +
                            "ParvelReader:operator(): xmlDoc.Parse failed");
    WriteLayout({{{u"Music", u"A", u"icon_selected", u"Previews\\gone.odv"}}});
    EXPECT_TRUE(Read().empty());
}

TEST_F(ParvelRead, AnItemShowsItsPreviewUnderANodeOfTheHostMovie) {
    WriteLayout({{{u"Music", u"A"}}});
    const auto items = Read();
    ASSERT_EQ(items.size(), 1u);
    ondrel::MovieClip clip;
    ondrel::ObjectContext context;
    context.movie = &host_->movie();
    ASSERT_TRUE(clip.OnAttached(context));
    auto* node = new ondrel::Node();
    ASSERT_TRUE(clip.Attach(node));
    TraceCapture quiet;
    EXPECT_FALSE(ParvelItem(BString(u"x"), 0, BString(u"Music"), BString(u"Nothing"), items[0]->GetPreviewLibrary())
                     .Attach(node));
    EXPECT_TRUE(items[0]->Attach(node));
    clip.OnDetached();
}

}  // namespace
