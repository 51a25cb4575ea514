// Character sets of message bodies: the charset an HTML body declares, and bytes of each charset decoded through
// both the HTML-body path and the MIME path.

#include "PrintBString.h"
#include "body/CharsetConversion.h"
#include "body/HtmlBody.h"
#include "body/MailBodyMimeHandler.h"
#include "kit/DebugOutputCapture.h"
#include "kit/FailingIconvOpen.h"
#include "kit/IconvReference.h"
#include "mime/ParseMimeContent.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <new>
#include <optional>
#include <system_error>

namespace messaging_test {
namespace {

using Bstrlib::BString;
using namespace Parvel::Services::Messaging;

// Runs encoded bytes through the two ways a message body becomes text, HtmlBodyToText for a bare
// HTML body and ParseMimeContent with a MailBodyMimeHandler for a MIME message, and compares the
// UTF-16 results. The charset lookups are checked on their own first, then one table of encoded
// texts goes through both paths, and a longer list of names is measured against iconv itself. The
// rest covers what happens without a usable charset, which part and which To header are taken, and
// converters that fail to open. The handler writes through the pointers it is given, so tests seed
// those strings to see whether they were overwritten or left alone.
TEST(HtmlCharset, IsFoundByTheDeclaration) {
    const struct {
        const char* html;
        // Expected in lower case whatever the case in the HTML, so CHARSET=KOI8-R comes back as
        // koi8-r; empty means that no charset was found.
        const char* charset;
    } cases[] = {
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=KOI8-R\">", "koi8-r"},
        {"<meta http-equiv='content-type' content='text/html; charset=windows-1251'>", "windows-1251"},
        {"<meta http-equiv=content-type content=text/html;charset=big5>x", "big5"},
        {"content-type <meta charset=\"euc-jp\">", "euc-jp"},
        {"content-type: text/html; charset = 'shift_jis';", "shift_jis"},
        {"Content-Type: text/html; charset=gb18030", "gb18030"},
        {"content-type charset=utf-8 x", "utf-8"},
        {"<meta charset=\"koi8-r\">", ""},  // no "content-type"
        {"<meta http-equiv=\"Content-Type\" content=\"text/html\">", ""},
        {"content-type charset", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SniffHtmlCharset(c.html), c.charset) << c.html;
}

// Several charsets share one number: koi8-r gives 1251 just as windows-1251 does, and euc-jp gives
// the 932 of Shift_JIS. The code page therefore does not tell how the bytes are encoded, and a
// decoder needs the charset name as well. Zero stands for a name that is not known, the empty name
// included.
TEST(CharsetToCodePage, GivesTheFamilyCodePage) {
    const struct {
        const char* name;
        platform::CodePage codePage;
    } cases[] = {
        {"UTF-8", 65001}, {"koi8-r", 1251}, {"KOI8-U", 1251}, {"windows-1251", 1251}, {"iso-2022-jp", 932},
        {"euc-jp", 932}, {"Shift_JIS", 932}, {"gb18030", 54936}, {"big5", 950}, {"iso-8859-2", 28592},
        {"x-unknown", 0}, {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CharsetToCodePage(c.name), c.codePage) << c.name;
}

struct EncodedText {
    const char* charset;
    // Filled from a literal without a length, so a row whose bytes contained a zero would be cut
    // short at it.
    std::string bytes;
    const char16_t* text;
};

// Shared by the HTML and the MIME test, so a new row is checked on both paths. Bytes, characters
// and UTF-16 units differ in number: the gb18030 row has two bytes for each of the two ideographs
// and four for the emoji, 8 bytes in all, and gives 4 units because the emoji is a surrogate pair.
const EncodedText kEncodedTexts[] = {
    {"koi8-r", "\xf0\xd2\xc9\xd7\xc5\xd4\x2c\x20\xcd\xc9\xd2", u"Привет, мир"},
    {"koi8-u", "\xbd\xc1\xce\xcf\xcb\x20\xa6\x20\xa7\xd6\xc1\xcb", u"Ґанок і їжак"},
    {"iso-2022-jp", "\x1b\x24\x42\x46\x7c\x4b\x5c\x38\x6c\x24\x4e\x25\x46\x25\x2d\x25\x39\x25\x48\x1b\x28\x42",
     u"日本語のテキスト"},
    {"euc-jp", "\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xca\xb8\xbe\xcf", u"日本語の文章"},
    {"shift_jis", "\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67", u"日本語テキスト"},
    {"windows-1251", "\xd1\xfa\xe5\xf8\xfc\x20\xe6\xe5\x20\xe5\xf9\xb8", u"Съешь же ещё"},
    {"gb18030", "\xd6\xd0\xce\xc4\x94\x39\xfc\x36", u"中文😀"},
    {"big5", "\xc1\x63\xc5\xe9\xa4\xa4\xa4\xe5", u"繁體中文"},
    // Charsets of their own code page, and names of the variants other than those the re-encoding was first
    // written for: each is decoded by its standard table (through its family's code page for the variants).
    {"iso-8859-13", "A\xE8i\xFB R\xEEga \xA1x\xFF", u"A\u010Di\u016B R\u012Bga \u201Dx\u2019"},
    {"Latin7", "\xD0\xF0", u"\u0160\u0161"},
    {"iso-8859-16", "\xAAtiin\xFE\xE3 \xA4", u"\u0218tiin\u021B\u0103 \u20AC"},
    {"utf-7", "Hi Mom -+Jjo--! +ZeVnLIqe-", u"Hi Mom -\u263A-! \u65E5\u672C\u8A9E"},
    {"cskoi8r", "\xF0\xD2\xC9\xD7\xC5\xD4", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"koi8", "\xB3\xA3", u"\u0401\u0451"},
    {"koi8-ru", "\xA4\xAE\xBE", u"\u0454\u045E\u040E"},
    {"x-euc-jp", "\xC6\xFC\xCB\xDC", u"\u65E5\u672C"},
    {"cseucpkdfmtjapanese", "\xC6\xFC\xCB\xDC", u"\u65E5\u672C"},
};

TEST(HtmlBody, DecodesEachCharsetToItsText) {
    const testkit::DebugOutputCapture quiet;
    for (const EncodedText& e : kEncodedTexts) {
        // The closing tags follow the encoded bytes directly, so a charset with shift states has
        // to be back in ASCII by then or the tags would be read as text. The iso-2022-jp row ends
        // with ESC ( B, and the utf-7 row closes its last base64 run with a minus sign.
        const std::string html = std::string("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                             "charset=") + e.charset + "\"></head><body><p>" + e.bytes +
                                 "</p></body></html>";
        EXPECT_EQ(HtmlBodyToText(html), BString(e.text)) << e.charset;
    }
}

TEST(HtmlBody, ReadsAsUtf8WithoutAKnownCharsetAndWritesItsCodePage) {
    testkit::DebugOutputCapture debug;
    EXPECT_EQ(HtmlBodyToText("<p>caf\xC3\xA9</p>"), BString(u"café"));
    // A declared but unknown name is treated like a missing one: the two bytes C3 A9 are read as
    // UTF-8 and give one é.
    EXPECT_EQ(HtmlBodyToText("<meta content-type charset=x-unknown><p>caf\xC3\xA9</p>"), BString(u"café"));
    // The trace below shows 1251 for this call, yet the bytes are decoded as KOI8-R: F0 is П
    // there, while in Windows-1251 it would be р. The number written is the family's, not that of
    // the table used.
    EXPECT_EQ(HtmlBodyToText("<meta content-type charset=koi8-r><p>\xf0\xd2\xc9\xd7\xc5\xd4</p>"), BString(u"Привет"));
    // The capture collects from its construction on, so the calls above must stay in this order,
    // one line for each; another conversion added to this test needs its own line here.
    EXPECT_EQ(debug.utf8(), ">>[MailMessage]Parvel::string MailMessage::GetBody() - CodePage : 65001\r\n"
                            ">>[MailMessage]Parvel::string MailMessage::GetBody() - CodePage : 65001\r\n"
                            ">>[MailMessage]Parvel::string MailMessage::GetBody() - CodePage : 1251\r\n");
}

TEST(HtmlBody, EndsAtTheFirstZeroByte) {
    const testkit::DebugOutputCapture quiet;
    // The length is passed because a string built from the bare literal would stop at the zero
    // byte and the test would prove nothing. It counts 8 characters, the zero and 8 more, 17 in
    // all; the second paragraph is in the input but must not reach the text.
    EXPECT_EQ(HtmlBodyToText(std::string("<p>a</p>\0<p>b</p>", 17)), BString(u"a"));
}

// Gives the body text that the handler collects, with a null receiver because the To header is not
// wanted here. The string starts empty and is what comes back when the message has no text part.
BString MimeBody(const std::string& content) {
    const testkit::DebugOutputCapture quiet;
    BString body;
    MailBodyMimeHandler handler(nullptr, &body);
    ParseMimeContent(handler, content);
    return body;
}

TEST(MimeBody, DecodesEachCharsetToItsText) {
    for (const EncodedText& e : kEncodedTexts) {
        // The blank line ends the header, and the bytes run to the end of the content with no line
        // break after them, so the body must equal the row's text exactly. The charset is quoted
        // here; the iconv comparison further down passes it without quotes.
        const std::string content =
            std::string("Content-Type: text/plain; charset=\"") + e.charset + "\"\r\n\r\n" + e.bytes;
        EXPECT_EQ(MimeBody(content), BString(e.text)) << e.charset;
    }
}

// Charset names found in mail, those the code-page table lacks and the table's own: text in each, as bytes iconv
// writes under the name (or, for names iconv lacks, under the charset's name there), reads as iconv reads those
// bytes, through both the MIME and the HTML path.
TEST(Charsets, NamesDecodeAsIconvDecodes) {
    const testkit::DebugOutputCapture quiet;
    const char16_t* const cyrillic = u"Привет, мир! Съешь же ещё";
    const char16_t* const latin2 = u"Zażółć gęślą jaźń";
    const struct {
        const char* name;
        const char* iconvName;  // null: the name itself
        const char16_t* text;
    } cases[] = {
        // Names the table lacked (each was read as Windows-1252).
        {"cp1251", nullptr, cyrillic},
        {"iso_8859-2", nullptr, latin2},
        {"ibm866", nullptr, cyrillic},
        {"cp866", nullptr, cyrillic},
        {"iso-8859-10", nullptr, u"Þórður Ægir Øst ŋ ĸ"},
        {"iso-8859-14", nullptr, u"Ḃḃ Ḋḋ Ẁẁ Ŵŵ Ŷŷ"},
        {"macintosh", nullptr, u"Café naïve – “quoted” ©"},
        {"x-mac-cyrillic", "MAC-CYRILLIC", cyrillic},
        {"koi8-t", nullptr, u"Ӯҳҷ ӣ"},
        {"cp850", nullptr, u"Ñandú ÆØÅ ½"},
        {"iso-8859-11", nullptr, u"ภาษาไทย"},
        {"iso-8859-8-i", "ISO-8859-8", u"שלום"},
        {"big5-hkscs", nullptr, u"繁體中文"},
        {"iso-2022-kr", nullptr, u"한국어"},
        {"ISO_8859-5", nullptr, cyrillic},
        // The table's own, one name of each row and a few other spellings.
        {"utf-8", nullptr, u"Grüße 😀"},
        {"utf-7", nullptr, u"Hi Mom ☺ 日本語"},
        {"us-ascii", nullptr, u"plain text"},
        {"windows-1250", nullptr, latin2},
        {"windows-1251", nullptr, cyrillic},
        {"windows-1252", nullptr, u"Café € Ÿ"},
        {"windows-1253", nullptr, u"Καλημέρα"},
        {"windows-1254", nullptr, u"Günaydın ğış"},
        {"windows-1255", nullptr, u"שלום"},
        {"windows-1256", nullptr, u"مرحبا"},
        {"windows-1257", nullptr, u"Ąčęėįšųūž"},
        {"windows-1258", nullptr, u"Đư"},
        {"iso-8859-1", nullptr, u"Café ñ"},
        {"latin2", nullptr, latin2},
        {"iso-8859-3", nullptr, u"Ħĥ Ŭŭ"},
        {"iso-8859-4", nullptr, u"ĸ Ŋ ķ"},
        {"iso-8859-5", nullptr, cyrillic},
        {"iso-8859-6", nullptr, u"مرحبا"},
        {"iso-8859-7", nullptr, u"Καλημέρα"},
        {"iso-8859-8", nullptr, u"שלום"},
        {"iso-8859-9", nullptr, u"Günaydın ğış"},
        {"iso-8859-13", nullptr, u"Ąčęėįšųūž"},
        {"iso-8859-15", nullptr, u"€ Œœ Ÿ"},
        {"iso-8859-16", nullptr, u"Știință €"},
        {"shift_jis", nullptr, u"日本語テキスト"},
        {"iso-2022-jp", nullptr, u"日本語のテキスト"},
        {"csiso2022jp", nullptr, u"日本語"},
        {"euc-jp", nullptr, u"日本語の文章"},
        {"gb2312", nullptr, u"中文"},
        {"gbk", nullptr, u"中文"},
        {"gb18030", nullptr, u"中文😀"},
        {"ks_c_5601-1987", "CP949", u"한국어"},
        {"euc-kr", nullptr, u"한국어"},
        {"big5", nullptr, u"繁體中文"},
        {"koi8-r", nullptr, cyrillic},
        {"koi8-u", nullptr, u"Ґанок і їжак"},
        {"koi8-ru", nullptr, u"Ґанок і їжак ў"},
        {"tis-620", nullptr, u"ภาษาไทย"},
        {"windows-874", nullptr, u"ภาษาไทย"},
    };
    for (const auto& c : cases) {
        const char* reference = c.iconvName != nullptr ? c.iconvName : c.name;
        const std::u16string text(c.text);
        // Naming the byte order keeps iconv from writing or expecting a byte order mark. The
        // length is in bytes, two for each char16_t, and the cast takes the units as they lie in
        // memory, which matches UTF-16LE on a little-endian host only.
        const auto bytes = testkit::IconvConvert(reference, "UTF-16LE",
                                        {reinterpret_cast<const char*>(text.data()), text.size() * 2});
        // The optional is dereferenced below, so a name that iconv cannot convert ends the whole
        // test here, and the rows after it are not run.
        ASSERT_TRUE(bytes.has_value()) << c.name;
        // The expected text is read back from the bytes instead of being taken from the row, so
        // the comparison still holds for a charset whose table does not return exactly the
        // characters that were written.
        const auto read = testkit::IconvConvert("UTF-16LE", reference, *bytes);
        ASSERT_TRUE(read.has_value()) << c.name;
        // BString takes a count of UTF-16 units, so the byte count is halved: 中文😀 comes back as 8
        // bytes and makes 4 units.
        const BString expected(reinterpret_cast<const char16_t*>(read->data()),
                               static_cast<std::int32_t>(read->size() / 2));
        EXPECT_EQ(MimeBody(std::string("Content-Type: text/plain; charset=") + c.name + "\r\n\r\n" + *bytes),
                  expected)
            << c.name;
        // The same bytes now go through the HTML path, where the name has to be found in the meta
        // element first; a name that only one of the two paths knows fails just one of these
        // checks.
        EXPECT_EQ(HtmlBodyToText(std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
                                 c.name + "\"><p>" + *bytes + "</p>"),
                  expected)
            << c.name;
    }
}

TEST(MimeBody, ReadsLatin1WithoutAKnownCharset) {
    // Unlike an HTML body, a part without a charset, or with one the device does not know, reads as the device's
    // ANSI code page.
    EXPECT_EQ(MimeBody("Content-Type: text/plain\r\n\r\ncaf\xE9"), BString(u"café"));
    EXPECT_EQ(MimeBody("Content-Type: text/plain; charset=x-unknown\r\n\r\ncaf\xE9"), BString(u"café"));
    // An HTML part follows the MIME rule too. E9 before a tag is not well-formed UTF-8, so getting
    // é shows that the UTF-8 default of a bare HTML body does not apply inside a MIME message.
    EXPECT_EQ(MimeBody("Content-Type: text/html; charset=x-unknown\r\n\r\n<p>caf\xE9</p>"), BString(u"café"));
}

TEST(MimeBody, TakesTheFirstTextPart) {
    // The type is written Text/Plain in the first part, so this also needs media types to be
    // compared without regard to case.
    const std::string plainFirst =
        "Content-Type: multipart/alternative; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: Text/Plain\r\n\r\nplain\r\n"
        "--b\r\nContent-Type: text/html\r\n\r\n<p>html</p>\r\n--b--\r\n";
    // Plain text keeps the line break that stands before the next boundary, and the HTML
    // alternative adds nothing to it.
    EXPECT_EQ(MimeBody(plainFirst), BString(u"plain\r\n"));
    const std::string htmlFirst =
        "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: image/png\r\n\r\npng\r\n"
        "--b\r\nContent-Type: text/html\r\n\r\n<p>a&amp;lt;</p>\r\n"
        "--b\r\nContent-Type: text/plain\r\n\r\nplain\r\n--b--\r\n";
    // The image part is passed over and the later plain part ignored. Entities are decoded once,
    // so &amp;lt; becomes &lt; and not a bare less-than sign, and the line break after the
    // paragraph is trimmed, unlike that of plain text.
    EXPECT_EQ(MimeBody(htmlFirst), BString(u"a&lt;"));
    // MIME reads a part without a content type as plain text.
    EXPECT_EQ(MimeBody("Subject: note\r\n\r\nplain"), BString(u"plain"));
    // With no text part at all the body stays empty, and the image's bytes are not taken for text.
    EXPECT_EQ(MimeBody("Content-Type: image/png\r\n\r\npng"), BString());
}

TEST(MimeBody, TakesTheReceiverFromTheTopLevelPartOnly) {
    const std::string content =
        "To: Anna <anna@example.org>\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nTo: someone else\r\n\r\nbody\r\n--b--";
    // The old value shows that the header replaces the string instead of being appended to it.
    BString receiver(u"old");
    BString body;
    // Either pointer may be null when that half is not wanted; here the receiver has to be found
    // without a body to fill.
    MailBodyMimeHandler receiverOnly(&receiver, nullptr);
    ParseMimeContent(receiverOnly, content);
    EXPECT_EQ(receiver, BString(u"Anna <anna@example.org>"));

    MailBodyMimeHandler both(&receiver, &body);
    // Seeded again, since the first parse already left the right address here and the check below
    // would pass even if this handler never wrote it.
    receiver = u"old";
    ParseMimeContent(both, content);
    EXPECT_EQ(receiver, BString(u"Anna <anna@example.org>"));
    // The nested part has a To header and no content type: the header must not replace the
    // receiver, and the part still counts as plain text.
    EXPECT_EQ(body, BString(u"body\r\n"));
}

TEST(MimeBody, KeepsAReceiverWithBytesThatAreNotUtf8) {
    // Each ill-formed sequence (its longest start that could still have been UTF-8) becomes one U+FFFD; the
    // rest of the header stays.
    const struct {
        // A hex escape in a literal goes on for as long as hex digits follow, so the character
        // after each one must not be such a digit; the blank, the r and the less-than sign are
        // not.
        const char* to;
        // E2 82 is the start of a possible three-byte character, so the pair gives one U+FFFD. C0
        // can begin no character and AF cannot stand alone, so those two bytes give two.
        const char16_t* receiver;
    } cases[] = {
        {"Ren\xE9 Dupont <rene@example.org>", u"Ren\uFFFD Dupont <rene@example.org>"},
        {"J\xC3\xBCrgen <j@example.org>", u"J\u00FCrgen <j@example.org>"},
        {"a\xE2\x82 <a@example.org>", u"a\uFFFD <a@example.org>"},
        {"\xC0\xAF<b@example.org>", u"\uFFFD\uFFFD<b@example.org>"},
    };
    for (const auto& c : cases) {
        BString receiver(u"old");
        MailBodyMimeHandler handler(&receiver, nullptr);
        ParseMimeContent(handler, std::string("To: ") + c.to + "\r\nContent-Type: text/plain\r\n\r\nbody");
        EXPECT_EQ(receiver, BString(c.receiver)) << c.to;
    }
}

// Without memory to open a converter, or with a converter module that would not load (glibc says "unknown
// encoding" then), the body is not read, rather than read in another charset or dropped.
TEST(Charsets, AFailureToOpenAConverterFailsTheCallInsteadOfChangingTheText) {
    const testkit::DebugOutputCapture quiet;
    const std::string koi8 = "\xF0\xD2\xC9\xD7\xC5\xD4";
    const std::string html = "<meta http-equiv=content-type content='text/html; charset=koi8-r'><p>" + koi8;
    // The seed makes a body that was emptied or partly written distinguishable from one that was
    // not touched.
    BString body(u"before");
    MailBodyMimeHandler handler(nullptr, &body);
    {
        // Opening fails only within this block, so the conversion after it can show that the
        // failure is not remembered.
        const testkit::FailingIconvOpen moduleNotLoaded(EINVAL);
        EXPECT_THROW(ParseMimeContent(handler, "Content-Type: text/plain; charset=koi8-r\r\n\r\n" + koi8),
                     std::system_error);
        EXPECT_THROW(HtmlBodyToText(html), std::system_error);
    }
    EXPECT_EQ(body, BString(u"before"));
    // The same HTML decodes once a converter can be opened again. Its paragraph is never closed,
    // so the end of the input has to complete the text as well.
    EXPECT_EQ(HtmlBodyToText(html), BString(u"\u041F\u0440\u0438\u0432\u0435\u0442"));
}

TEST(Charsets, AFailedAllocationFailsTheCallInsteadOfChangingTheText) {
    const testkit::DebugOutputCapture quiet;
    const std::string cyrillic = "\xCF\xF0\xE8\xE2\xE5\xF2";
    BString body(u"before");
    MailBodyMimeHandler handler(nullptr, &body);
    {
        // ENOMEM must surface as std::bad_alloc, while the EINVAL above surfaces as
        // std::system_error. Neither type derives from the other, so a caller that handles both
        // has to catch both.
        const testkit::FailingIconvOpen outOfMemory(ENOMEM);
        EXPECT_THROW(ParseMimeContent(handler, "Content-Type: text/plain; charset=windows-1251\r\n\r\n" + cyrillic),
                     std::bad_alloc);
        EXPECT_THROW(HtmlBodyToText("<meta http-equiv=content-type content='text/html; charset=windows-1251'><p>" +
                                    cyrillic),
                     std::bad_alloc);
    }
    EXPECT_EQ(body, BString(u"before"));
    // The bytes are valid Windows-1251, so once opening works again the same call gives the word,
    // and the exception above came from the converter alone.
    EXPECT_EQ(HtmlBodyToText("<meta http-equiv=content-type content='text/html; charset=windows-1251'><p>" + cyrillic),
              BString(u"\u041F\u0440\u0438\u0432\u0435\u0442"));
}

}  // namespace
}  // namespace messaging_test
