// A stored message: loading, classification, body choice, read state and the actions it hands to the
// messaging program.

#include "StoreFixture.h"
#include "kit/DebugOutputCapture.h"
#include "platform/Registry.h"

namespace messaging_test {
namespace {

using Bstrlib::BString;
using Parvel::database::MailMessage;
using Parvel::database::MessageType;
using mapi::PropValue;
namespace tags = mapi::tags;

using MailMessageTest = StoreFixture;

// Checks single MailMessage objects bound to messages in a simulated store: how properties are
// loaded and kept, how class and status bits decide type and body, and what replying and
// forwarding hand to other programs. Most tests build a message with chained settings, deliver it
// and read it through the getters. Store calls are counted in a journal, while program launches
// and mail composing are recorded by platform simulations. StoredFlags reads the flags from the
// store itself, past whatever the message object has kept.
std::int32_t StoredFlags(const mapi::EntryId& entry) {
    for (const PropValue& value : store_sim::MessageProperties(entry)) {
        if (value.tag == tags::kMessageFlags) return value.number;
    }
    // Marks a message without flags; 0 would not do, as that is the stored value of an unread
    // message.
    return -1;
}

// The comparison is exact in case and length. "IPM.SMStext.SIM" is known as a whole and not by its
// prefix, since "IPM.SMStext.Other" gives Other.
TEST_F(MailMessageTest, MessageClassGivesTheTypeExactly) {
    const struct {
        const char16_t* messageClass;
        MessageType type;
    } cases[] = {{u"IPM.SMStext", MessageType::SMS}, {u"IPM.SMStext.SIM", MessageType::SMS},
                 {u"IPM.MMS", MessageType::MMS},     {u"IPM.Note", MessageType::Email},
                 {u"ipm.note", MessageType::Other},  {u"IPM.SMStext.Other", MessageType::Other},
                 {u"", MessageType::Other}};
    for (const auto& c : cases)
        EXPECT_EQ(Deliver(Sms().Class(c.messageClass))->GetMessageType(), c.type) << platform::Utf16ToUtf8(c.messageClass);
}

TEST_F(MailMessageTest, LoadsOnceUnlessARequiredPropertyIsMissing) {
    auto complete = Deliver(Sms());
    EXPECT_EQ(complete->GetSender(), u"Anna");
    EXPECT_EQ(complete->GetSubject(), u"hello");
    EXPECT_EQ(complete->GetReceiver(), u"Me");
    EXPECT_EQ(JournalCount("MessageGetProps"), 1u);

    store_sim::ClearJournal();
    auto timeless = Deliver(Sms().Without(tags::kDeliveryTime));
    EXPECT_EQ(timeless->GetSender(), u"Anna");
    EXPECT_EQ(timeless->GetSubject(), u"hello");
    EXPECT_EQ(timeless->GetTimeReceived().wYear, 0);
    // While the delivery time is missing the message does not count as loaded, so each of the
    // three getters reads the properties again. A missing time shows as year 0.
    EXPECT_EQ(JournalCount("MessageGetProps"), 3u);
    EXPECT_EQ(JournalCount("OpenEntry"), 1u);  // the opened message is kept
}

TEST_F(MailMessageTest, ReceiverIsTheLastPrimaryRecipient) {
    // Recipient type 1 is a To recipient and type 2 a Cc. "Second" wins over the copy by type and
    // over the nameless last row because that one has no name to give.
    auto message = Deliver(Sms().Recipient(2, u"Copy").Recipient(1, u"Second").Recipient(1, nullptr));
    EXPECT_EQ(message->GetReceiver(), u"Second");
    EXPECT_TRUE(Deliver(Sms().Without(tags::kSubject))->LoadProperties(false));
}

TEST_F(MailMessageTest, RawAddressAndEscapedQuotes) {
    // The address runs from the last "<" to the last ">": "a <b> c <d>" gives "d" and "<a>b>"
    // gives "a>b". If either is missing, or the last ">" comes before the last "<", the whole text
    // is returned.
    const struct {
        const char16_t* text;
        const char16_t* raw;
    } raw[] = {{u"Anna Berg <anna@example.org>", u"anna@example.org"},
               {u"anna@example.org", u"anna@example.org"},
               {u"a <b> c <d>", u"d"},
               {u"<a>b>", u"a>b"},
               {u"a > b <c", u"a > b <c"},
               {u"a <b", u"a <b"},
               {u"<>", u""},
               {u"", u""}};
    for (const auto& c : raw) EXPECT_EQ(MailMessage::GetRawAddress(c.text), c.raw) << platform::Utf16ToUtf8(c.text);

    // Each quote gets one backslash in front and other characters pass unchanged, so a backslash
    // already before a quote is followed by a second one.
    const struct {
        const char16_t* text;
        const char16_t* escaped;
    } escapes[] = {{u"plain", u"plain"}, {u"a\"b", u"a\\\"b"}, {u"\"\"", u"\\\"\\\""}, {u"a\\\"b", u"a\\\\\"b"}};
    for (const auto& c : escapes)
        EXPECT_EQ(MailMessage::EscapeQuotes(c.text), c.escaped) << platform::Utf16ToUtf8(c.text);

    EXPECT_EQ(Deliver(Sms().Sender(u"Eve", u"\"Eve\" <e@x>"))->GetSenderAddress(), u"\\\"Eve\\\" <e@x>");
}

TEST_F(MailMessageTest, SetUnreadWritesOnlyAChange) {
    auto read = Deliver(Sms().Flags(1));
    // Loads the flags first, so that SetUnread can see the message is already read and skip the
    // write.
    read->LoadProperties(false);
    store_sim::ClearJournal();
    read->SetUnread(false);
    EXPECT_EQ(JournalCount("SetProps"), 0u);

    read->SetUnread(true);
    EXPECT_EQ(JournalCount("SetProps 0E070003"), 1u);
    EXPECT_TRUE(read->GetUnread());
    EXPECT_EQ(StoredFlags(read->GetID().Bytes()), 0);
}

TEST_F(MailMessageTest, SetUnreadOpensAnUnopenedMessageAndRefreshesItsFlags) {
    const mapi::EntryId entry = store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms().Flags(0));
    // Bind makes an object for the entry without opening it, so SetUnread has to open the message
    // itself before it can write the flag.
    auto message = Bind(entry, sms_);
    message->SetUnread(false);
    EXPECT_FALSE(message->GetUnread());
    EXPECT_EQ(StoredFlags(entry), 1);
}

TEST_F(MailMessageTest, BodyFollowsTheStatusBits) {
    const std::string eml = ReadDataFile("alternative.eml");
    // 0x98000000 holds the bits of both the plain text case and the HTML case plus 0x08000000, so
    // that last bit selects the MIME content and takes precedence over the others.
    const struct {
        const char* name;
        std::int32_t status;
        const char16_t* body;
    } cases[] = {
        {"MIME content first", static_cast<std::int32_t>(0x98000000u), u"Lunch at the café on Friday? I will book a table for two.\r\n"},
        {"plain text", 0x10000000, u"plain ünïcode"},
        {"HTML", static_cast<std::int32_t>(0x80000000u), u"a\nb"},
        {"none", 0, u""},
    };
    for (const auto& c : cases) {
        // Each message carries all three streams, which leaves the status to decide. The plain
        // text literal is split before "code" because the hex escape would otherwise take in the
        // letter c.
        auto message = Deliver(Sms().Status(c.status).Stream(tags::kMimeContent, eml)
                                   .Stream(tags::kPlainBody, "plain \xC3\xBCn\xC3\xAF" "code")
                                   .Stream(tags::kHtmlBody, "<p>a</p><p>b</p>"));
        EXPECT_EQ(message->GetBody(), c.body) << c.name;
    }
    // The status promises plain text but no such stream exists. The body is then empty and nothing
    // is thrown.
    auto unreadable = Deliver(Sms().Status(0x10000000));
    EXPECT_EQ(unreadable->GetBody(), u"");
}

TEST_F(MailMessageTest, MimeReceiverIsParsedOncePerMessage) {
    const std::string eml = ReadDataFile("alternative.eml");
    auto message = Deliver(store_sim::FromEml(eml).DeliveryTime(1).Without(tags::kSubject));
    store_sim::ClearJournal();
    EXPECT_EQ(message->GetReceiver(), u"Anna Berg <anna@example.org>");
    EXPECT_EQ(message->GetReceiver(), u"Anna Berg <anna@example.org>");
    // Two calls of GetReceiver open the MIME content once, so the parsed receiver is kept in the
    // message.
    EXPECT_EQ(JournalCount("OpenProperty 81030102"), 1u);
    EXPECT_EQ(message->GetSender(), u"Bertil Hansen <bertil@example.org>");
    EXPECT_EQ(message->GetMessageType(), MessageType::Email);
}

std::vector<std::u16string> LaunchArguments() {
    const auto launches = platform::launch_simulation::Launches();
    // Any count but one gives a marker such as "<0 launches>", so the caller's comparison fails
    // with a readable reason. The digit is right up to nine launches.
    if (launches.size() != 1) return {u"<" + std::u16string(1, static_cast<char16_t>(u'0' + launches.size())) + u" launches>"};
    EXPECT_EQ(launches[0].image, u"tmail.exe");
    return platform::CommandLineToArgv(launches[0].commandLine);
}

TEST_F(MailMessageTest, ForwardOfAnSmsSendsItsTextAsOneArgument) {
    const struct {
        const char* name;
        const char16_t* subject;
        const char16_t* text;
    } cases[] = {{"subject", u"see you", u"see you"},
                 {"empty subject sends the body", u"", u"the body"},
                 {"quotes and backslashes", u"say \"hi\" \\\" -to 123 \\", u"say \"hi\" \\\" -to 123 \\"}};
    for (const auto& c : cases) {
        // LaunchArguments expects exactly one launch, so those of the previous case must go first.
        platform::launch_simulation::ClearLaunches();
        // The command line is split back into arguments for the check. Quotes, a trailing
        // backslash or an embedded "-to 123" must all come back inside the one text argument.
        Deliver(Sms().Subject(c.subject).Status(0x10000000).Stream(tags::kPlainBody, "the body"))->Forward();
        EXPECT_EQ(LaunchArguments(), (std::vector<std::u16string>{u"-service", u"SMS", u"-body", c.text})) << c.name;
    }
}

TEST_F(MailMessageTest, ForwardOfOtherKinds) {
    testkit::DebugOutputCapture output;
    Deliver(Sms().Class(u"IPM.MMS"))->Forward();
    Deliver(Sms().Class(u"IPM.Note"))->Forward();
    EXPECT_TRUE(platform::launch_simulation::Launches().empty());
    EXPECT_EQ(output.text(), u"[Parvel] Load MMSTransport.Dll failed.\r\n");
}

TEST_F(MailMessageTest, ReplyBySmsShowsTheThreadOrComposesToTheSender) {
    // Contains quotes, backslashes and something that looks like an option, which would break into
    // several arguments if it were not quoted correctly.
    const std::u16string address = u"Eve \"x\" \\\" -body evil";
    auto message = Deliver(Sms().Sender(u"Eve", address));
    message->ReplyBySMS();
    EXPECT_EQ(JournalCount("MailDisplayMessage"), 1u);
    EXPECT_TRUE(platform::launch_simulation::Launches().empty());

    // With this value set to 1 the same message is answered by starting the composer instead of
    // showing its thread.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"Software\\Microsoft\\Inbox\\Settings\\OEM",
                                              u"SMSInboxThreadingDisabled", 1),
              0);
    message->ReplyBySMS();
    EXPECT_EQ(LaunchArguments(), (std::vector<std::u16string>{u"-service", u"SMS", u"-to", address}));
}

TEST_F(MailMessageTest, ReplyByMmsNeedsTheClientsSettings) {
    auto message = Deliver(Sms());
    message->ReplyByMMS();
    EXPECT_TRUE(platform::mail_compose_simulation::Calls().empty());

    const std::u16string key = u"SOFTWARE\\ArcSoft\\ArcSoft MMS UA\\Config\\UI";
    // Until this account name exists ReplyByMMS composes nothing. The setting is looked up on each
    // call, as the same message object succeeds afterwards.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, key, u"MMSAccountName", u"MMS"), 0);
    message->ReplyByMMS();
    const auto calls = platform::mail_compose_simulation::Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find(u"RE: hello"), std::u16string::npos) << platform::Utf16ToUtf8(calls[0]);
    EXPECT_NE(calls[0].find(u"+4611111"), std::u16string::npos);

    // Capturing starts after the successful reply, so the text holds the output of the failed one
    // alone.
    testkit::DebugOutputCapture output;
    platform::mail_compose_simulation::SetResult(static_cast<platform::HRESULT>(0x80004005));
    message->ReplyByMMS();
    EXPECT_EQ(output.text(), u"[Parvel][Messaging] Fail to reply MMS.\r\n");
}

}  // namespace
}  // namespace messaging_test
