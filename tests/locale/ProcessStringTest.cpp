// Expansion of [[id]] references: ids found and not found, unclosed and empty references, references that
// replacements bring in, and texts that refer to themselves, which must end with the reference in place.

#include "ondrel/Locale.h"
#include "platform/Text.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using Bstrlib::BString;
using ondrel::Locale;
using namespace std::string_literals;

std::u16string Units(const BString& text) {
    return std::u16string(text.data(), static_cast<std::size_t>(text.length()));
}

BString Text(const std::u16string& units) { return BString(units.data(), static_cast<std::int32_t>(units.size())); }

class ProcessStringTest : public testing::Test {
protected:
    void SetUp() override {
        const struct {
            const char16_t* id;
            const char16_t* text;
        } strings[] = {
            {u"greeting", u"Hello"},
            {u"user", u"friend"},
            {u"welcome", u"[[greeting]], [[user]]!"},
            {u"half", u"[[gree"},  // completed by the text after the reference
            {u"[greeting", u"bracketed"},
            {u"me", u"[[me]]"},
            {u"loop", u"x[[loop]]"},
            {u"ping", u"ping [[pong]]"},
            {u"pong", u"pong [[ping]]"},
            {u"Ключ", u"Значение"},
        };
        for (const auto& s : strings) {
            locale_.AddString(s.id, s.text);
        }
    }

    std::u16string Process(const std::u16string& text) const { return Units(locale_.ProcessString(Text(text))); }

    Locale locale_;
};

TEST_F(ProcessStringTest, ReplacesEveryReferenceIncludingThoseThatReplacementsBringIn) {
    const struct {
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {u"", u""},
        {u"no references", u"no references"},
        {u"[[greeting]]", u"Hello"},
        {u"Hello [[name]]", u"Hello name"},                    // an id no table holds: its bare name
        {u"[[welcome]]", u"Hello, friend!"},                    // nested references
        {u"<[[greeting]]|[[user]]>", u"<Hello|friend>"},
        {u"[[]]", u""},                                         // the empty id's text is empty
        {u"[[greeting", u"[[greeting"},                         // no "]]": unchanged from there on
        {u"[[user]] [[greeting", u"friend [[greeting"},
        {u"]] [[greeting]] [[", u"]] Hello [["},
        {u"[[[greeting]]]", u"bracketed]"},                     // the first "[[" and the first "]]" after it
        {u"[[half]]ting]]", u"Hello"},                          // "[[gree" + "ting]]" is a reference again
        {u"[[Ключ]] и [[ключ]]", u"Значение и ключ"},         // ids match exactly
        {u"a\0[[greeting]]\0b"s, u"a\0Hello\0b"s},              // NUL units are kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Process(c.text), c.expected) << platform::Utf16ToUtf8(c.text);
    }
}

TEST_F(ProcessStringTest, TheEmptyIdIsLookedUpLikeAnyOther) {
    Locale locale;
    boost::shared_ptr<ondrel::Language> table = boost::make_shared<ondrel::Language>();
    table->Set(u"", u"<empty id>");
    locale.Link(table);
    EXPECT_EQ(Units(locale.ProcessString(u"[[]]")), u"<empty id>");
}

TEST_F(ProcessStringTest, SelfReferringTextsEndWithTheReferenceInPlace) {
    const std::u16string levels(Locale::kMaxExpansionDepth, u'x');
    std::u16string pingPong;
    for (int level = 0; level < Locale::kMaxExpansionDepth; ++level) {
        pingPong += level % 2 == 0 ? u"ping " : u"pong ";
    }
    const struct {
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {u"[[me]]", u"[[me]]"},
        {u"[[loop]]", levels + u"[[loop]]"},
        {u"[[ping]]", pingPong + u"[[ping]]"},
        // A reference left in place does not stop the ones after it.
        {u"[[me]] [[greeting]] [[me]]", u"[[me]] Hello [[me]]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Process(c.text), c.expected) << platform::Utf16ToUtf8(c.text);
    }
}

TEST_F(ProcessStringTest, ExpansionThatKeepsGrowingStopsAtTheGrowthBound) {
    // Every level doubles the text: the depth bound alone would allow 2^16 copies of the piece. The growth
    // bound is reached after eight levels, before the depth bound.
    const std::u16string piece(8000, u'y');
    locale_.AddString(u"big", Text(piece + u"[[big]][[big]]"));

    const std::u16string text = u"<[[big]]>";
    const std::u16string result = Process(text);
    EXPECT_LE(result.size(), text.size() + static_cast<std::size_t>(Locale::kMaxExpansionGrowth));
    EXPECT_GT(result.size(), static_cast<std::size_t>(Locale::kMaxExpansionGrowth) - piece.size() - 16);
    EXPECT_NE(result.find(u"[[big]]"), std::u16string::npos);
    EXPECT_EQ(result.substr(0, 1 + piece.size()), u"<" + piece);
    EXPECT_EQ(result.back(), u'>');
}

}  // namespace
