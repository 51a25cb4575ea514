// HTML reduced to text: line breaks, collapsed blanks, hidden elements, entities, trimming.

#include "PrintBString.h"
#include "body/HtmlToText.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

namespace messaging_test {
namespace {

using Bstrlib::BString;
using Parvel::Services::Messaging::HtmlToText;

std::string Convert(std::string_view html) {
    BString text;
    HtmlToText(text).Feed(html);
    return platform::Utf16ToUtf8(Bstrlib::View(text));
}

struct TextCase {
    const char* html;
    const char* text;
};

TEST(HtmlToText, BuildsReadableText) {
    const TextCase cases[] = {
        // line breaks and cells
        {"<p>a</p><p>b</p>", "a\nb"},
        {"a<br>b", "a\nb"},
        {"a<BR/><br>b", "a\nb"},
        {"<table><tr><td>1</td><td>2</td></tr><tr><th>3</th></tr></table>x", "1 2 \n3 \nx"},
        {"<div>a</div>\n\n  b", "a\nb"},
        // hidden and invisible elements
        {"<html><head><title>T</title></head><body>x</body></html>", "x"},
        {"<style>p { color: red }</style>y", "y"},
        {"<head><b>no</b></head>yes", "yes"},
        {"<html>dropped<p>kept</p></html>", "kept"},
        {"<html><head></head>\n<body>\n<span>s</span>\n</body>\n</html>", "s"},
        // whitespace
        {"a  \n\r\n  b", "a b"},
        {"a\tb", "a\tb"},
        {"  \n <p> a </p> \n ", "a"},
        // end tags: unknown ones change nothing, a known one closes what was opened inside it
        {"</p>x", "x"},
        {"<b>a</i>b</b>", "ab"},
        {"<div><style>a</div>b", "b"},
        {"<p><span>a</p>b", "a\nb"},
        // an element closed, with what was opened inside it, no longer matches a later end tag of its name
        {"<head><b><i></b></i>x</head>y", "y"},
        {"<Head><b></B></b>x</HEAD>y", "y"},
        {"<style><b><b></b>x</b>z</style>y", "y"},
        // entities
        {"&lt;b&gt; &amp; &quot;q&quot;", "<b> & \"q\""},
        {"&amp;lt;", "&lt;"},
        {"&nbsp;x&#160;&ensp;&emsp;&thinsp;y&nbsp;", "x    y"},
        {"caf&eacute; &euro;5 &image;&real;&minus;", "caf\xC3\xA9 \xE2\x82\xAC" "5 IR-"},
        {"&AMP; &#8364; &bogus; &amp", "&AMP; &#8364; &bogus; &amp"},
        {"&&lt;&;", "&<&;"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Convert(c.html), c.text) << c.html;
}

TEST(HtmlToText, CharactersSplitAcrossTheTokenizerBufferSurvive) {
    std::string cyrillic;
    for (int i = 0; i < 5000; ++i) cyrillic += "\xD0\xB6";  // U+0436, two bytes each
    EXPECT_EQ(Convert("<p>x" + cyrillic + "</p>"), "x" + cyrillic);
}

TEST(HtmlToText, AppendsToTheOutputAndTrimsTheWhole) {
    BString text(u"  before");
    HtmlToText(text).Feed("<p>&amp;lt;</p>");
    EXPECT_EQ(text, BString(u"before&lt;"));
}

}  // namespace
}  // namespace messaging_test
