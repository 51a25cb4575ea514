// A movie's locale: loading it with the movie document, switching the language, look-ups through the own
// and the linked tables, and the paths of language files.

#include "LocaleFixture.h"

#include "ondrel/Binary.h"
#include "ondrel/DocumentSchema.h"
#include "ondrel/Locale.h"
#include "ondrel/XmlDeserializer.h"
#include "platform/Text.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Bstrlib::BString;
using ondrel::DeserializerNodePtr;
using ondrel::Language;
using ondrel::Locale;
namespace schema = ondrel::schema;

// Writes small movie documents beside the copied string files, opens them again as deserializer
// nodes and loads a Locale from them, then checks what GetString gives after changes of language,
// table and links. A look-up that finds nothing returns the id itself, so a result equal to the id
// is how these tests recognise a missing string. Load has to come before Set and the short form of
// GetLanguagePath, which rely on the directory and movie path it stored. Utf8 converts results so
// that Cyrillic and Japanese text can be compared with narrow literals.
std::string Utf8(const BString& text) {
    return platform::Utf16ToUtf8(std::u16string(text.data(), static_cast<std::size_t>(text.length())));
}

class LocaleTest : public LocaleFixture {
protected:
    // The "Movie" node of a document written in both forms next to the data's string files; describe adds
    // the node's entries.
    std::vector<DeserializerNodePtr> MovieNodes(const std::function<void(testkit::DocumentNode&)>& describe) {
        testkit::DocumentBuilder builder;
        // The entries must be added before the writes below, as both files are made from this one
        // builder.
        describe(builder.Node(schema::movie::kNode.name));
        EXPECT_TRUE(builder.WriteBinary(u"\\Movies\\Home\\home.ondrel"));
        EXPECT_TRUE(builder.WriteXml(u"\\Movies\\Home\\home.odv"));
        // Both documents are local, so callers use the returned nodes after the documents are
        // destroyed; a node must not depend on its document object staying alive.
        ondrel::BinaryDeserializerDocument binary;
        ondrel::XmlDeserializerDocument xml;
        // Index 0 is the binary form and index 1 the XML form; tests that need one node pick it by
        // that index.
        std::vector<DeserializerNodePtr> nodes(2);
        // A failed open skips GetNode and leaves the pointer empty. The expectation does not stop
        // the function, so the looping tests assert the node before using it.
        EXPECT_TRUE(binary.Open(u"\\Movies\\Home\\home.ondrel") && binary.GetNode(schema::movie::kNode.hash, nodes[0]));
        EXPECT_TRUE(xml.Open(u"\\Movies\\Home\\home.odv") && xml.GetNode(schema::movie::kNode.hash, nodes[1]));
        return nodes;
    }
};

TEST_F(LocaleTest, LoadReadsTheDirectoryFromTheDocumentAndSelectsTheLanguage) {
    // Both spellings lead to the same folder under \Movies\Home\, with and without the leading
    // dot. With two document forms for each, the body runs four times.
    for (const char16_t* directory : {u".\\locales\\", u"locales\\"}) {
        for (const DeserializerNodePtr& node : MovieNodes([directory](testkit::DocumentNode& movie) {
                 movie.Child(u"Locale").Child(u"Directory").String(u"Value", directory);
             })) {
            ASSERT_TRUE(node);
            Locale locale;
            EXPECT_TRUE(locale.Load(node.get(), u"ru-ru", kMoviePath));
            // The directory is kept exactly as the document spells it; the leading dot is not
            // normalised away.
            EXPECT_EQ(locale.GetDirectory(), directory);
            EXPECT_EQ(locale.GetCode(), u"ru-ru");
            EXPECT_EQ(Utf8(locale.GetString(u"greeting")), "Привет");
        }
    }
}

TEST_F(LocaleTest, LoadWithoutTheDirectoryEntryLoadsNothing) {
    // Each case ends the path Locale, Directory, Value one level later; the last has a Directory
    // entry whose attribute is Path instead of Value.
    const struct {
        const char* name;
        std::function<void(testkit::DocumentNode&)> describe;
    } cases[] = {
        {"no Locale", [](testkit::DocumentNode&) {}},
        {"no Directory", [](testkit::DocumentNode& movie) { movie.Child(u"Locale"); }},
        {"no Value",
         [](testkit::DocumentNode& movie) { movie.Child(u"Locale").Child(u"Directory").String(u"Path", u"x\\"); }},
    };
    for (const auto& c : cases) {
        for (const DeserializerNodePtr& node : MovieNodes(c.describe)) {
            ASSERT_TRUE(node) << c.name;
            Locale locale;
            EXPECT_FALSE(locale.Load(node.get(), u"en-us", kMoviePath)) << c.name;
            // The default directory stays in place but is not used as a substitute: it does hold
            // an en-us file, yet the greeting comes back as its id.
            EXPECT_EQ(locale.GetDirectory(), u".\\locales\\") << c.name;
            EXPECT_EQ(locale.GetString(u"greeting"), u"greeting") << c.name;
        }
    }

    const DeserializerNodePtr node = MovieNodes([](testkit::DocumentNode& movie) {
        movie.Child(u"Locale").Child(u"Directory").String(u"Value", u".\\locales\\");
    })[0];
    Locale locale;
    // Each of the three arguments is null in turn while the others are usable, so each refusal has
    // one cause.
    EXPECT_FALSE(locale.Load(nullptr, u"en-us", kMoviePath));
    EXPECT_FALSE(locale.Load(node.get(), nullptr, kMoviePath));
    EXPECT_FALSE(locale.Load(node.get(), u"en-us", nullptr));
    // A language without a file: the locale has no strings.
    EXPECT_FALSE(locale.Load(node.get(), u"de-de", kMoviePath));
    // The code is taken over even though the load failed, so GetCode tells the language asked for,
    // not one whose strings are present.
    EXPECT_EQ(locale.GetCode(), u"de-de");
    EXPECT_EQ(locale.GetString(u"greeting"), u"greeting");
}

TEST_F(LocaleTest, SetSwitchesTheLanguageAndAFailedSwitchLeavesNoStrings) {
    Locale locale;
    const DeserializerNodePtr node = MovieNodes([](testkit::DocumentNode& movie) {
        movie.Child(u"Locale").Child(u"Directory").String(u"Value", u".\\locales\\");
    })[1];
    ASSERT_TRUE(locale.Load(node.get(), u"en-us", kMoviePath));
    EXPECT_EQ(locale.GetString(u"greeting"), u"Hello");

    ASSERT_TRUE(locale.Set(u"ja-jp"));
    EXPECT_EQ(locale.GetCode(), u"ja-jp");
    EXPECT_EQ(Utf8(locale.GetString(u"greeting")), "こんにちは");
    EXPECT_EQ(locale.GetString(u"Title"), u"Title");  // English-only ids are gone
    // The argument may point into the very text that Set replaces, so Set has to finish with it,
    // or copy it, before overwriting the code.
    ASSERT_TRUE(locale.Set(locale.GetCode().data()));  // reloading with the locale's own code text
    EXPECT_EQ(Utf8(locale.GetString(u"greeting")), "こんにちは");

    // The data has no fi-fl file. The Japanese strings are dropped all the same, so a failed
    // switch does not leave the previous language showing.
    EXPECT_FALSE(locale.Set(u"fi-fl"));
    EXPECT_EQ(locale.GetCode(), u"fi-fl");
    EXPECT_EQ(locale.GetString(u"greeting"), u"greeting");

    // Null is refused before the code is touched, unlike a language whose file is missing.
    EXPECT_FALSE(locale.Set(nullptr));
    EXPECT_EQ(locale.GetCode(), u"fi-fl");
}

TEST_F(LocaleTest, GetStringTriesTheOwnTableThenTheLinksInOrderThenGivesTheId) {
    Locale locale;
    locale.AddString(u"shared", u"own");
    const boost::shared_ptr<Language> first = boost::make_shared<Language>();
    first->Set(u"shared", u"first");
    first->Set(u"both", u"first");
    const boost::shared_ptr<Language> second = boost::make_shared<Language>();
    second->Set(u"both", u"second");
    second->Set(u"last", u"second");
    EXPECT_TRUE(locale.Link(first));
    EXPECT_TRUE(locale.Link(second));
    EXPECT_TRUE(locale.Link(first));  // already linked: stays first

    // "shared" is in the own table and in first, and the own table wins. "both" is in first and
    // second and gives "first"; had linking first again moved it to the end, the answer would be
    // "second".
    const struct {
        const char16_t* id;
        const char16_t* text;
    } cases[] = {
        {u"shared", u"own"}, {u"both", u"first"}, {u"last", u"second"}, {u"nowhere", u"nowhere"}, {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(locale.GetString(c.id), c.text) << Utf8(c.id);
    }
}

TEST_F(LocaleTest, LinksDoNotKeepTablesAliveAndFollowTheLinkedLocale) {
    Locale locale;
    boost::shared_ptr<Language> gone = boost::make_shared<Language>();
    gone->Set(u"ok", u"from a table that goes away");
    locale.Link(gone);
    // The weak pointer shows that the link holds no ownership: dropping the one shared pointer
    // destroys the table, and the look-up then passes over the dead link.
    const boost::weak_ptr<Language> watch = gone;
    gone.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(locale.GetString(u"ok"), u"ok");

    // Another locale's own table, linked live: switching that locale's language shows through the link.
    auto other = std::make_unique<Locale>();
    other->AddString(u"ok", u"OK");
    EXPECT_FALSE(locale.Link(static_cast<const Locale*>(nullptr)));
    EXPECT_TRUE(locale.Link(other.get()));
    EXPECT_EQ(locale.GetString(u"ok"), u"OK");
    // Clear has to empty the table in place. If it put a new table in its stead, the link would
    // still refer to the old one and "Okay" would not be found.
    other->Clear();
    other->AddString(u"ok", u"Okay");
    EXPECT_EQ(locale.GetString(u"ok"), u"Okay");
    // The linked locale takes its table with it, which ends the link without any call to unlink.
    other.reset();
    EXPECT_EQ(locale.GetString(u"ok"), u"ok");

    // A table made from a language file of the movie's folder.
    const DeserializerNodePtr node = MovieNodes([](testkit::DocumentNode& movie) {
        movie.Child(u"Locale").Child(u"Directory").String(u"Value", u".\\locales\\");
    })[0];
    ASSERT_TRUE(locale.Load(node.get(), u"ru-ru", kMoviePath));
    // The short form fills in the loaded language, giving
    // \Movies\Home\.\locales\ru-ru\common.ru-ru.xml. The result must be held in a variable,
    // because the link alone would let the table go at once.
    const boost::shared_ptr<Language> common = Language::Create(locale.GetLanguagePath(u"common").data());
    EXPECT_TRUE(locale.Link(common));
    EXPECT_EQ(Utf8(locale.GetString(u"cancel")), "Отмена");
    EXPECT_EQ(Utf8(locale.GetString(u"greeting")), "Привет");
}

TEST_F(LocaleTest, AddStringClearAndCopiesShareTheOwnTable) {
    Locale locale;
    // An empty id is refused here, although a string file can fill it through a unit without an
    // id.
    EXPECT_FALSE(locale.AddString(u"", u"refused"));
    EXPECT_EQ(locale.GetString(u""), u"");
    EXPECT_TRUE(locale.AddString(u"a", u"one"));
    EXPECT_TRUE(locale.AddString(u"a", u"two"));
    EXPECT_EQ(locale.GetString(u"a"), u"two");

    const boost::shared_ptr<Language> linked = boost::make_shared<Language>();
    linked->Set(u"b", u"linked");
    locale.Link(linked);

    // The copy refers to the same table object, so a string added through either shows in both; it
    // also takes over the links present at this moment.
    Locale copy = locale;
    copy.AddString(u"c", u"added to the copy");
    EXPECT_EQ(locale.GetString(u"c"), u"added to the copy");
    EXPECT_EQ(copy.GetString(u"b"), u"linked");

    Locale moved = std::move(copy);
    EXPECT_EQ(copy.GetString(u"a"), u"two");  // a moved-from locale keeps its table
    EXPECT_EQ(moved.GetString(u"a"), u"two");

    // Clear reaches further for strings than for links: the table is shared with the other
    // locales, while the list of links is this locale's own.
    locale.Clear();
    EXPECT_EQ(locale.GetString(u"a"), u"a");
    EXPECT_EQ(locale.GetString(u"b"), u"b");
    EXPECT_EQ(moved.GetString(u"a"), u"a");       // the shared table is empty
    EXPECT_EQ(moved.GetString(u"b"), u"linked");  // its own links stay
}

TEST_F(LocaleTest, LanguagePathsNameTheFileUnderTheMoviesFolder) {
    Locale locale;
    const struct {
        const char16_t* moviePath;
        const char16_t* path;
    } cases[] = {
        {u"\\Movies\\Home\\home.ondrel", u"\\Movies\\Home\\.\\locales\\de-de\\home.de-de.xml"},
        {u"C:\\Movies\\clock.odv", u"C:\\Movies\\.\\locales\\de-de\\clock.de-de.xml"},
        {u"/Movies/Home/home.ondrel", u"/Movies/Home/.\\locales\\de-de\\home.de-de.xml"},
        {u"home", u".\\locales\\de-de\\home.de-de.xml"},
    };
    for (const auto& c : cases) {
        BString out;
        EXPECT_TRUE(locale.GetLanguagePath(u"de-de", c.moviePath, out));
        EXPECT_EQ(out, c.path) << Utf8(c.moviePath);
    }
    // A refused call must leave the output argument as it was.
    BString untouched(u"as before");
    EXPECT_FALSE(locale.GetLanguagePath(nullptr, kMoviePath, untouched));
    EXPECT_FALSE(locale.GetLanguagePath(u"de-de", nullptr, untouched));
    EXPECT_EQ(untouched, u"as before");

    const DeserializerNodePtr node = MovieNodes([](testkit::DocumentNode& movie) {
        movie.Child(u"Locale").Child(u"Directory").String(u"Value", u"strings\\");
    })[0];
    // The result is not checked, as the paths below need just the directory, language and movie
    // path that Load stores.
    locale.Load(node.get(), u"sv-se", kMoviePath);
    EXPECT_EQ(locale.GetLanguagePath(u"common"), u"\\Movies\\Home\\strings\\sv-se\\common.sv-se.xml");
    // A null name stands for the movie's own base name, here home.
    EXPECT_EQ(locale.GetLanguagePath(nullptr), u"\\Movies\\Home\\strings\\sv-se\\home.sv-se.xml");
}

}  // namespace
