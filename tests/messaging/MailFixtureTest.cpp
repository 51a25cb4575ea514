// Whole mails of our own (.eml files in data/) give the receiver and the body a message page shows.

#include "PrintBString.h"
#include "body/MailBodyMimeHandler.h"
#include "kit/DebugOutputCapture.h"
#include "mime/ParseMimeContent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace messaging_test {
namespace {

using Bstrlib::BString;
using namespace Parvel::Services::Messaging;

std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(PARVEL_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct MailCase {
    const char* file;
    const char16_t* receiver;
    const char16_t* body;
};

TEST(MailFixtures, GiveTheirReceiverAndBody) {
    const MailCase cases[] = {
        // The first text part of an alternative; a delimiter's line break belongs to the part before it.
        {"alternative.eml", u"Anna Berg <anna@example.org>",
         u"Lunch at the café on Friday? I will book a table for two.\r\n"},
        // HTML in base64 and Windows-1251 inside an alternative inside a mixed mail with two attachments.
        {"mixed-attachments.eml", u"Anna Berg <anna@example.org>, David <david@example.org>",
         u"Привет!\nФото во вложении."},
        {"quoted-printable.eml", u"Frans <frans@example.org>",
         u"La réunion est déplacée à jeudi = 14h. \r\nMerci et à bientôt, Eva\r\n"},
        // Encoding and charset written in capitals.
        {"base64-html.eml", u"Hanna <hanna@example.org>", u"Отчёт готов \nГлеб & Ко"},
        {"latin1-8bit.eml", u"Jon <jon@example.org>", u"Smörgåsbord för två, 25 EUR? Nej: 25 £.\r\n"},
        // Folded lines join without their line break and first blank; the boundary sits on a folded line.
        {"folded-headers.eml", u"Lena Lind<lena@example.org>,Mats <mats@example.org>",
         u"Folded headers are joined.\r\n"},
    };
    testkit::DebugOutputCapture debug;
    for (const MailCase& c : cases) {
        BString receiver;
        BString body;
        MailBodyMimeHandler handler(&receiver, &body);
        ParseMimeContent(handler, ReadFixture(c.file));
        EXPECT_EQ(receiver, BString(c.receiver)) << c.file;
        EXPECT_EQ(body, BString(c.body)) << c.file;
    }
}

}  // namespace
}  // namespace messaging_test
