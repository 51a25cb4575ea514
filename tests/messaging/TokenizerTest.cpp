// The HTML tokenizer: input in, callback events out, whatever pieces the input arrives in.

#include "ekhtml/Parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace messaging_test {
namespace {

using Events = std::vector<std::string>;

// Records "text ...", "start NAME name=value name ...", "end NAME" and "comment ..."; consecutive text pieces are
// joined, since a text run may arrive in pieces.
class Recorder {
public:
    // The callbacks capture this, so the recorder has to stay in place, uncopied, for as long as
    // the parser is fed or flushed. Each test declares it right after its parser and feeds only
    // while both are alive.
    explicit Recorder(ekhtml::Parser& parser) {
        parser.SetDataCallback([this](std::string_view text) {
            // rfind with position 0 is a starts-with test. Only the last event is looked at, so
            // text on the two sides of a tag stays two events.
            if (!events.empty() && events.back().rfind("text ", 0) == 0) {
                events.back() += text;
            } else {
                events.push_back("text " + std::string(text));
            }
        });
        parser.SetDefaultStartTagCallback([this](std::string_view name, const std::vector<ekhtml::Attribute>& attributes) {
            std::string event = "start " + std::string(name);
            for (const ekhtml::Attribute& attribute : attributes) {
                event += " " + std::string(attribute.name);
                // An attribute without a value records its bare name: ismap gives "ismap", while
                // src='a.png' gives "src=a.png".
                if (attribute.value) event += "=" + std::string(*attribute.value);
            }
            events.push_back(event);
        });
        parser.SetDefaultEndTagCallback([this](std::string_view name) { events.push_back("end " + std::string(name)); });
        parser.SetCommentCallback([this](std::string_view text) { events.push_back("comment " + std::string(text)); });
    }
    Events events;
};

// Feeds the input in pieces of the given sizes (the last repeated) and flushes at the end.
Events Tokenize(std::string_view input, std::size_t piece = std::string_view::npos) {
    // Empty input is never fed, only flushed. With the default piece the whole input goes in as
    // one Feed.
    ekhtml::Parser parser;
    Recorder recorder(parser);
    while (!input.empty()) {
        parser.Feed(input.substr(0, piece));
        // substr clamps a count past the end, but remove_prefix must not be given more than the
        // view holds, hence the min for the last short piece and for npos.
        input.remove_prefix(std::min(piece, input.size()));
    }
    parser.Flush();
    return recorder.events;
}

struct TokenizerCase {
    const char* input;
    Events events;
};

// The rows also fix the less obvious rules. Tag names come out in upper case and attribute names
// as written; a start tag's name ends at the colon ("O") while an end tag keeps all of it ("O:P");
// a ">" closes a start tag even inside a quoted value; and a tag still open at the flush, as in
// "x<a", yields no event.
const TokenizerCase kTokenizerCases[] = {
    {"a < 1 b", {"text a < 1 b"}},
    {"x <2y", {"text x <2y"}},
    {"<?xml version=\"1.0\"?><p>", {"text <?xml version=\"1.0\"?>", "start P"}},
    {"<!DOCTYPE html><p>x</p>", {"start P", "text x", "end P"}},
    {"<!-- one -- >after", {"comment  one ", "text after"}},
    {"<!-- a --x -- b --->c", {"comment  a --x -- b -", "text c"}},
    {"<!---->", {"comment "}},
    {"<o:p>x</o:p>", {"start O", "text x", "end O:P"}},
    {"</div >", {"end DIV"}},
    {"</a b>", {"end A B"}},
    {"</>x</<p>", {"end ", "text x", "end ", "start P"}},
    {"</ x>", {"text </ x>"}},
    {"<a title=\"x>y\" href=z>", {"start A title=x", "text y\" href=z>"}},
    {"<img src='a.png' alt=\"b c\" ismap width = 10 _u=a=b>",
     {"start IMG src=a.png alt=b c ismap width=10 _u=a=b"}},
    {"<Div Class=A>", {"start DIV Class=A"}},
    {"<br/><p\n>", {"start BR", "start P"}},
    {"<a href=\"x\"<b>", {"start A href=x", "start B"}},
    {"<a =x>", {"start A"}},
    {"<<a>", {"text <", "start A"}},
    {"x<!y>z", {"text xz"}},  // the declaration is passed over; the recorder joins the text around it
    {"x<a", {"text x"}},
    {"<p>caf\xC3\xA9</p>", {"start P", "text caf\xC3\xA9", "end P"}},
};

TEST(Tokenizer, ReportsTheConstructsOfTheInput) {
    for (const TokenizerCase& c : kTokenizerCases) EXPECT_EQ(Tokenize(c.input), c.events) << c.input;
}

TEST(Tokenizer, AnySplitOfTheInputGivesTheSameEvents) {
    const std::string input =
        "<!DOCTYPE html><html><head><style>p { x: 1 }</style></head>\n<body class=\"m\" id='n' hidden>"
        "a < 1 &amp; b<!-- note -- ><o:p>x</o:p><img src=a.png alt=\"q>r\">tail</div >"
        "</><?pi?><br/><table><tr><td>1</td><td>2</td></tr></table></body></html>";
    const Events whole = Tokenize(input);
    // Both pieces are non-empty for every split, and each split gets a fresh parser and recorder,
    // so no state carries over from the one before.
    for (std::size_t split = 1; split < input.size(); ++split) {
        ekhtml::Parser parser;
        Recorder recorder(parser);
        parser.Feed(std::string_view(input).substr(0, split));
        parser.Feed(std::string_view(input).substr(split));
        parser.Flush();
        ASSERT_EQ(recorder.events, whole) << "split at " << split;
    }
    EXPECT_EQ(Tokenize(input, 1), whole);
    EXPECT_EQ(Tokenize(input, 7), whole);
}

// The body spans over twenty feeds of 1000 bytes. The lone "- " before the real "-->" stays in the
// comment's text, and a comment that never closes gives no event even after the flush.
TEST(Tokenizer, AnUnterminatedCommentFarPastTheBufferWaitsAndThenEnds) {
    const std::string body(20000, 'c');
    const std::string input = "before<!--" + body + "- -->after";
    EXPECT_EQ(Tokenize(input, 1000), (Events{"text before", "comment " + body + "- ", "text after"}));
    EXPECT_EQ(Tokenize("before<!--" + body, 1000), (Events{"text before"}));
}

// The null end callback leaves end tags of A to the default, so "end A" still reaches the recorder
// while the start goes only to the tag's own callback.
TEST(Tokenizer, TagCallbacksOverrideTheDefaultsForTheirTag) {
    ekhtml::Parser parser;
    Recorder recorder(parser);
    std::vector<std::string> own;
    parser.SetTagCallbacks(
        "A", [&own](std::string_view name, const std::vector<ekhtml::Attribute>&) { own.push_back(std::string(name)); },
        nullptr);
    parser.Feed("<a>x</a><b></b>");
    parser.Flush();
    EXPECT_EQ(own, (std::vector<std::string>{"A"}));
    EXPECT_EQ(recorder.events, (Events{"text x", "end A", "start B", "end B"}));
}

// A null block is a first allocation and succeeds; any later resize returns null and leaves the
// old block untouched, as a failing realloc does.
void* GrowthFails(void* block, std::size_t size) { return block == nullptr ? fast_realloc(nullptr, size) : nullptr; }

// The 5000-byte comment outgrows the first block, and the refused growth to 8192 bytes is the one
// reported. The comment and the text after it give no events.
TEST(Tokenizer, AFailedGrowthReportsItsLineAndKeepsTheTextBuiltSoFar) {
    ekhtml::Parser parser(GrowthFails);
    Recorder recorder(parser);
    testing::internal::CaptureStderr();
    parser.Feed("kept text <!--" + std::string(5000, 'c') + "-->dropped");
    parser.Flush();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "BAD! Can't allocate 8192 bytes in ekhtml_buffer_grow\n");
    EXPECT_EQ(recorder.events, (Events{"text kept text "}));
}

}  // namespace
}  // namespace messaging_test
