// The MIME reader: content in, the handler calls it makes out.

#include "RecordingMimeHandler.h"
#include "mime/MimePartReader.h"
#include "mime/ParseMimeContent.h"

#include <gtest/gtest.h>

namespace messaging_test {
namespace {

using Parvel::Services::Messaging::MimePart;
using Parvel::Services::Messaging::MimePartReader;
using Parvel::Services::Messaging::ParseMimeContent;
using Calls = std::vector<std::string>;

// Feeds MIME text to the reader and compares the handler calls, recorded as strings in order and
// indented by two blanks per nesting level. The table of cases runs once through ParseMimeContent
// and once byte by byte through MimePartReader, and both must give the same calls. The nesting
// tests build their content in code around kMaxMultipartNesting, the deepest level at which a
// multipart is still opened. The header tests look at the parsed headers the handler kept.
struct MimeCase {
    // Also becomes the name of the test once characters other than letters and digits are dropped,
    // so names must still differ after that.
    const char* name;
    std::string content;
    Calls calls;
};

Calls Read(std::string_view content) {
    RecordingMimeHandler handler;
    ParseMimeContent(handler, content);
    return handler.calls;
}

// The calls for content that is one part at the top level. The data is one entry, however many
// pieces the content was fed in.
Calls Single(const std::string& media, const std::string& data) {
    return {"headers " + media, "type " + media, "data " + data, "end " + media};
}

// Ends after its header line, without the blank line, so a case can add further headers. The two
// constants below end with the blank line and take the body directly. All three must stay above
// kCases: objects at namespace scope in one file are initialised in the order they are defined.
const std::string kPlain = "Content-Type: text/plain\r\n";
const std::string kQuotedPrintable = kPlain + "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
const std::string kBase64 = kPlain + "Content-Transfer-Encoding: base64\r\n\r\n";

// A multipart that is opened gives a "headers" call but no "type" or "end". The line break before
// a delimiter stays in the part's data, as in "one\r\n". Content that stops right after its
// headers gives no calls. The octet-stream case passes a length of 10, seven characters of "  data
// " and three bytes, because its first byte is zero and would end a plain literal. In the case
// with boundaries abc and abcd, "--abcd" closes the inner multipart and opens the next outer part,
// although it begins like the inner delimiter.
const MimeCase kCases[] = {
    {"plain part", kPlain + "\r\nhello", Single("text/plain", "hello")},
    {"no content type is text/plain", "Subject: hi\r\n\r\nhello", Single("text/plain", "hello")},
    {"no headers at all", "\r\nhello", Single("text/plain", "hello")},
    {"capitalised media type", "Content-Type: Text/HTML\r\n\r\n<b>", Single("text/html", "<b>")},
    {"ends right after its headers", kPlain + "\r\n", {}},
    {"empty content", "", {}},
    {"lone CR in a header waits for LF", "X: a\rb\r\n" + kPlain + "\r\nx", Single("text/plain", "x")},

    {"qp: hex escape", kQuotedPrintable + "=41", Single("text/plain", "A")},
    {"qp: small hex letters are not decoded", kQuotedPrintable + "=4a!", Single("text/plain", "=4a!")},
    {"qp: soft line break", kQuotedPrintable + "ab=\r\ncd", Single("text/plain", "abcd")},
    {"qp: soft line break after blanks", kQuotedPrintable + "ab= \t\r\ncd", Single("text/plain", "abcd")},
    {"qp: LF alone is no soft line break", kQuotedPrintable + "ab=\ncd", Single("text/plain", "ab=\ncd")},
    {"qp: equals sign escaped twice", kQuotedPrintable + "==41", Single("text/plain", "=A")},
    {"qp: open escape at the end is dropped", kQuotedPrintable + "ab=4", Single("text/plain", "ab")},
    {"qp: encoding without case",
     kPlain + "Content-Transfer-Encoding: Quoted-Printable\r\n\r\n=41", Single("text/plain", "A")},

    {"base64 with line breaks", kBase64 + "aGVsbG8g\r\nd29y\r\nbGQ=", Single("text/plain", "hello world")},
    {"base64: two padding signs give one byte", kBase64 + "YQ==", Single("text/plain", "a")},
    {"base64: one padding sign gives two bytes", kBase64 + "YWI=", Single("text/plain", "ab")},
    {"base64: incomplete group dropped", kBase64 + "YWJj\r\nYW", Single("text/plain", "abc")},
    {"base64: encoding without case and blanks",
     kPlain + "Content-Transfer-Encoding:  Base64 \r\n\r\nYWJj", Single("text/plain", "abc")},

    {"multipart: preamble, parts, closing delimiter, epilogue",
     "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n"
     "preamble\r\n--b1\r\nContent-Type: text/plain\r\n\r\none\r\n"
     "--b1\r\nContent-Type: text/html\r\n\r\n<b>two</b>\r\n--b1--\r\nepilogue --b1\r\nX: y\r\n\r\nz",
     {"headers multipart/alternative",
      "  headers text/plain", "  type text/plain", "  data one\r\n", "  end text/plain",
      "  headers text/html", "  type text/html", "  data <b>two</b>\r\n", "  end text/html"}},
    {"multipart: nested, with a base64 attachment",
     "Content-Type: multipart/mixed; boundary=outer\r\n\r\n"
     "--outer\r\nContent-Type: multipart/alternative; boundary=inner\r\n\r\n"
     "--inner\r\nContent-Type: text/plain\r\n\r\nplain\r\n--inner--\r\n"
     "--outer\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n\r\n"
     "AAEC\r\n--outer--\r\n",
     {"headers multipart/mixed",
      "  headers multipart/alternative",
      "    headers text/plain", "    type text/plain", "    data plain\r\n", "    end text/plain",
      "  headers application/octet-stream", "  type application/octet-stream",
      std::string("  data \x00\x01\x02", 10), "  end application/octet-stream"}},
    {"multipart: a delimiter inside a line is still a delimiter",
     "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nab--b--",
     {"headers multipart/mixed", "  headers text/plain", "  type text/plain", "  data ab", "  end text/plain"}},
    {"multipart: a partial delimiter reaches the part",
     "Content-Type: multipart/mixed; boundary=bb\r\n\r\n--bb\r\n\r\na--bc\r\n--bb--",
     {"headers multipart/mixed", "  headers text/plain", "  type text/plain", "  data a--bc\r\n",
      "  end text/plain"}},
    {"multipart: content ending inside a part ends it",
     "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nrest--",
     {"headers multipart/mixed", "  headers text/plain", "  type text/plain", "  data rest--",
      "  end text/plain"}},
    {"multipart: an inner boundary that begins the outer one",
     "Content-Type: multipart/mixed; boundary=abcd\r\n\r\n"
     "--abcd\r\nContent-Type: multipart/alternative; boundary=abc\r\n\r\n"
     "--abc\r\n\r\none\r\n--abc\r\n\r\ntwo--abc-x\r\n--abcd\r\n\r\nthree\r\n--abcd--",
     {"headers multipart/mixed",
      "  headers multipart/alternative",
      "    headers text/plain", "    type text/plain", "    data one\r\n", "    end text/plain",
      "    headers text/plain", "    type text/plain", "    data two", "    end text/plain",
      "  headers text/plain", "  type text/plain", "  data three\r\n", "  end text/plain"}},
    {"multipart: an outer delimiter ends the inner parts; dashes before a delimiter hide it",
     "Content-Type: multipart/mixed; boundary=o\r\n\r\n-\r\n--o\r\n"
     "Content-Type: multipart/alternative; boundary=i\r\n\r\n---i\r\n--i\r\n\r\na---o-i--\r\n--o\r\n\r\nb--",
     {"headers multipart/mixed",
      "  headers multipart/alternative",
      "    headers text/plain", "    type text/plain", "    data a---o-i--\r\n", "    end text/plain",
      "  headers text/plain", "  type text/plain", "  data b--", "  end text/plain"}},
    {"multipart: a nested delimiter equal to the outer one is the outer one's",
     "Content-Type: multipart/mixed; boundary=s\r\n\r\n--s\r\n"
     "Content-Type: multipart/mixed; boundary=s\r\n\r\n--s\r\n\r\nx\r\n--s--",
     {"headers multipart/mixed", "  headers text/plain", "  type text/plain", "  data x\r\n", "  end text/plain"}},
    {"multipart without boundary reads as plain",
     "Content-Type: multipart/mixed\r\n\r\n--x\r\n\r\nbody", Single("multipart/mixed", "--x\r\n\r\nbody")},
};

class MimeReaderCases : public testing::TestWithParam<MimeCase> {};

// The same content fed one byte at a time, without the readers' run loops.
Calls ReadByteByByte(std::string_view content) {
    RecordingMimeHandler handler;
    // Declared before the reader that is given it, so it is destroyed after the reader.
    MimePart root;
    MimePartReader reader(handler, root);
    for (const char byte : content) reader.Feed(byte);
    // Tells the reader that no more bytes come. Without it, a part not closed by a delimiter would
    // not get its "end" call, and a possible start of a delimiter, such as the final dashes of
    // "rest--", would not be handed over as data.
    reader.End();
    return handler.calls;
}

TEST_P(MimeReaderCases, MakesTheExpectedHandlerCalls) {
    // SCOPED_TRACE isn't needed here: the name of the case is part of the test's name.
    EXPECT_EQ(Read(GetParam().content), GetParam().calls);
    // Feeding single bytes splits delimiters, escapes and base64 groups at each possible place, so
    // a reader that relied on seeing them whole would differ here.
    EXPECT_EQ(ReadByteByByte(GetParam().content), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Content, MimeReaderCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MimeCase>& info) {
                             // Test names may hold letters and digits but no blanks or
                             // punctuation, so "qp: hex escape" becomes "qphexescape".
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 // The cast matters: isalnum is undefined for negative values,
                                 // which a plain char may have.
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// Multiparts nested `levels` deep, each opening the next as its only part, the innermost holding a text part;
// no delimiter is ever closed. Boundaries end in "x", so that none is the start of another.
std::string NestedMultiparts(std::size_t levels) {
    std::string content;
    for (std::size_t i = 0; i < levels; ++i) {
        // Without the "x", the delimiter of level 1, "--b1", would also be the start of "--b10".
        const std::string boundary = "b" + std::to_string(i) + "x";
        // The delimiter follows the blank line at once, so the headers of the next level are the
        // first thing in the part.
        content += "Content-Type: multipart/mixed; boundary=" + boundary + "\r\n\r\n--" + boundary + "\r\n";
    }
    return content + "Content-Type: text/plain\r\n\r\ndeep text";
}

// Matches the indentation the recording handler puts before a call at the given depth.
std::string Indent(std::size_t depth) { return std::string(2 * depth, ' '); }

TEST(MimeNesting, OpensEveryLevelUpToTheBound) {
    constexpr std::size_t kBound = MimePartReader::kMaxMultipartNesting;
    Calls expected;
    // The multiparts take depths 0 to kBound - 1, which leaves the text part at depth kBound.
    for (std::size_t depth = 0; depth < kBound; ++depth) expected.push_back(Indent(depth) + "headers multipart/mixed");
    for (const char* call : {"headers text/plain", "type text/plain", "data deep text", "end text/plain"}) {
        expected.push_back(Indent(kBound) + call);
    }
    // Exactly as many multiparts as may be opened; one more and the deepest would be read as text,
    // as the next test shows.
    const std::string content = NestedMultiparts(kBound);
    EXPECT_EQ(Read(content), expected);
    EXPECT_EQ(ReadByteByByte(content), expected);
}

TEST(MimeNesting, ReadsAMultipartBelowTheBoundAsTheTextOfItsPart) {
    constexpr std::size_t kBound = MimePartReader::kMaxMultipartNesting;
    // Goes 44 levels past the bound, so the multipart found at the bound still has many others
    // inside it, none of which may be opened.
    const std::string content = NestedMultiparts(kBound + 44);
    // The part at the bound is the last: its body, all the deeper parts, is its text, handed over whole.
    const std::string boundary = "b" + std::to_string(kBound) + "x";
    // The search finds the start of "boundary=". Adding the boundary's own length and 13, nine
    // characters for "boundary=" and four for the two line breaks, gives the first byte after the
    // blank line.
    const std::size_t body = content.find("boundary=" + boundary + "\r\n\r\n") + boundary.size() + 13;
    Calls expected;
    for (std::size_t depth = 0; depth < kBound; ++depth) expected.push_back(Indent(depth) + "headers multipart/mixed");
    // Unlike the opened multiparts above it, this one gets all four calls of an ordinary part,
    // under its own media type.
    for (const std::string& call : {std::string("headers multipart/mixed"), std::string("type multipart/mixed"),
                                    "data " + content.substr(body), std::string("end multipart/mixed")}) {
        expected.push_back(Indent(kBound) + call);
    }
    EXPECT_EQ(Read(content), expected);
    EXPECT_EQ(ReadByteByByte(content), expected);
}

// Multiparts nested to the bound whose boundaries all begin alike, then a long run of dashes, each of which
// could begin every delimiter: the text part gets all of them.
TEST(MimeNesting, DashesThatCouldBeginEveryDelimiterReachTheInnermostPart) {
    constexpr std::size_t kBound = MimePartReader::kMaxMultipartNesting;
    // An extra header before the first Content-Type; it belongs to the outermost multipart and
    // adds no call.
    std::string content = "To: a@b.example\r\n";
    // One level fewer than the bound, so the text part sits at depth kBound - 1.
    for (std::size_t i = 0; i < kBound - 1; ++i) {
        const std::string boundary = "n" + std::to_string(i) + "z";
        content += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n--" + boundary + "\r\n";
    }
    // A delimiter starts with two dashes, so the reader has to hold dashes back until it knows
    // that no open boundary follows, and then hand them over without losing one, including those
    // at the very end.
    const std::string dashes(10007, '-');
    content += "Content-Type: text/plain\r\n\r\n" + dashes;
    const Calls calls = Read(content);
    // One "headers" call for each of the kBound - 1 multiparts and the four calls of the text
    // part. This has to hold before the index below is used.
    ASSERT_EQ(calls.size(), kBound - 1 + 4);
    // The multiparts fill indices 0 to kBound - 2; the text part's "headers" and "type" follow at
    // kBound - 1 and kBound, so its data is at kBound + 1.
    EXPECT_EQ(calls[kBound + 1], Indent(kBound - 1) + "data " + dashes);
    EXPECT_EQ(ReadByteByByte(content), calls);
}

TEST(MimeHeaders, FoldedLinesJoinWithoutTheLineBreakAndTheFirstBlank) {
    RecordingMimeHandler handler;
    // Folds once with a blank and once with a tab. Both are dropped together with the line break
    // and nothing is put in their place, so "one" and "two" join as "onetwo".
    ParseMimeContent(handler, "To: Anna\r\n <anna@example.org>\r\nSubject: one\r\n\ttwo\r\n\r\nx");
    ASSERT_EQ(handler.headers.size(), 1u);
    // Header names are looked up in small letters, whatever their spelling in the content.
    EXPECT_EQ(handler.headers[0].at("to").value, "Anna<anna@example.org>");
    EXPECT_EQ(handler.headers[0].at("subject").value, "onetwo");
}

TEST(MimeHeaders, ContentTypeParameters) {
    RecordingMimeHandler handler;
    // Mixes the spellings a parameter list may have: a blank before the semicolon, a quoted value,
    // a tab as separator, a repeated name and a name without a value.
    ParseMimeContent(handler,
                     "CONTENT-TYPE:  text/plain ; Charset=\"KOI8-R\";\tformat=flowed; format=fixed;flag\r\n"
                     "X-Other: value with trailing blanks  \r\n\r\nx");
    ASSERT_EQ(handler.headers.size(), 1u);
    const auto& headers = handler.headers[0];
    const auto& contentType = headers.at("content-type");
    EXPECT_EQ(contentType.value, "text/plain");
    // Four parameters are written but format comes twice, so three remain.
    ASSERT_EQ(contentType.parameters.size(), 3u);
    // Names keep their spelling but are found without case; a later value replaces an earlier one.
    EXPECT_EQ(contentType.parameters.begin()->first, "Charset");
    EXPECT_EQ(contentType.parameters.at("charset"), "KOI8-R");
    EXPECT_EQ(contentType.parameters.at("format"), "fixed");
    // A parameter without an equals sign is kept, with an empty value.
    EXPECT_EQ(contentType.parameters.at("flag"), "");
    // An ordinary header keeps its trailing blanks, whereas the blank before the semicolon is cut
    // from the content type above.
    EXPECT_EQ(headers.at("x-other").value, "value with trailing blanks  ");
}

TEST(MimeHeaders, ALaterHeaderOfTheSameNameReplacesTheEarlier) {
    RecordingMimeHandler handler;
    // The two names differ in case and still count as the same header, so one entry remains with
    // the value read last.
    ParseMimeContent(handler, "To: a\r\nto: b\r\n\r\nx");
    ASSERT_EQ(handler.headers.size(), 1u);
    EXPECT_EQ(handler.headers[0].at("to").value, "b");
}

}  // namespace
}  // namespace messaging_test
