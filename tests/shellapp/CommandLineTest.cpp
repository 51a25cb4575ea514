// Command lines: the Windows-style splitting, the option table with its handlers and their order, and the lines
// the parser rejects as a whole.

#include "NavigationFixture.h"

#include "Parvel/CommandLine.h"

#include "Log/RemoteLogSink.h"
#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shellapp {
namespace {

using Parvel::RunCommandLine;

// A key that was never set reads as an empty string, the same as one set to an empty value.
std::string Setting(Parvel::Application& application, const char16_t* key) {
    return Utf8(application.GetStore()->GetStringValue(Parvel::Services::Lifetime_Application, BString(key)));
}

TEST(SplitWinMainTest, SplitsAsWindowsProgramsDo) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> arguments;
    };
    // Backslashes are special only in front of a quote: each pair gives one, and an odd one left
    // over makes the quote literal. So three and a quote give a backslash and a quote character,
    // while two and a quote give a backslash and open a quoted part, in which blanks do not split.
    // A quoted part may start inside a word, an empty pair is an argument of its own, and an
    // unclosed quote runs to the end.
    const std::vector<Case> cases = {
        {u"", {}},
        {u" \t ", {}},
        {u" --home ", {u"--home"}},
        {u"a  b\tc", {u"a", u"b", u"c"}},
        {u"--switchtopage \"Parvel://Home\\Two Words.page\"", {u"--switchtopage", u"Parvel://Home\\Two Words.page"}},
        {u"a\"b c\"d", {u"ab cd"}},
        {u"\"\" x", {u"", u"x"}},
        {u"x \"\"", {u"x", u""}},
        {u"\"open", {u"open"}},
        {u"a\\\\b", {u"a\\\\b"}},
        {u"a\\\"b", {u"a\"b"}},
        {u"a\\\\\"b c\"", {u"a\\b c"}},
        {u"a\\\\\\\"b", {u"a\\\"b"}},
        {u"trailing\\", {u"trailing\\"}},
        {u"\u0416\u6F22 \xD800", {u"\u0416\u6F22", u"\xD800"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(test.text));
        EXPECT_EQ(Parvel::SplitWinMain(test.text), test.arguments);
    }
}

TEST(SplitCommandTextTest, TakesExactlyTheGivenUnits) {
    // There is no terminator, and X and Y follow the command, so only the given length can end the
    // text.
    const char16_t units[] = {u'-', u'-', u'h', u'o', u'm', u'e', u'X', u'Y'};
    EXPECT_EQ(Utf8(Parvel::SplitCommandText(units, 6)), "--home");
    EXPECT_EQ(Parvel::SplitCommandText(units, 0).length(), 0);
}

class CommandLineTest : public testkit::ShellFixture {
protected:
    void Run(const char16_t* line) { RunCommandLine(BString(line)); }

    // Logging is probed by its effect: one character is written to a log while debug output is
    // captured, and any captured text means it is on.
    bool LoggingOn() {
        testkit::DebugOutputCapture output;
        application->GetLog(BString(u"probe"))->Stream(0)->GetStream() << u"x";
        return !output.text().empty();
    }
};

TEST_F(CommandLineTest, SettingsAreSplitAtTheirFirstEqualsSign) {
    // One --setting takes several words up to the next option and may be repeated. B=x=y is cut at
    // the first sign into B and x=y, and =E stores E under the empty key.
    Run(u"--setting A=1 B=x=y C --setting D= =E");
    EXPECT_EQ(Setting(*application, u"A"), "1");
    EXPECT_EQ(Setting(*application, u"B"), "x=y");
    EXPECT_EQ(Setting(*application, u"D"), "");
    EXPECT_EQ(Setting(*application, u""), "E");
    EXPECT_EQ(Setting(*application, u"C"), "");
    // The settings go to the application lifetime alone; the permanent store keeps none of them.
    EXPECT_EQ(Utf8(application->GetStore()->GetStringValue(Parvel::Services::Lifetime_Permanent, BString(u"A"))), "");
}

TEST_F(CommandLineTest, UiModeNamesCompareWithoutCase) {
    struct Case {
        const char16_t* line;
        std::int32_t mode;
    };
    const std::vector<Case> cases = {
        {u"--uimode FULLSCREEN", 2}, {u"--uimode noFrameworkUI", 1}, {u"--uimode Normal", 0},
        {u"--uimode=Fullscreen", 2}, {u"--uimode Kiosk", 0},        {u"--uim fullscreen", 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(test.line));
        // 7 is a mode that no case expects, so a result of 0 shows that the line set it, also for
        // the unknown name Kiosk.
        application->SetUIMode(7);
        Run(test.line);
        EXPECT_EQ(application->GetUIMode(), test.mode);
    }
}

TEST_F(CommandLineTest, EnablingAndDisablingTracingInOneLineLeavesItOff) {
    for (const char16_t* line : {u"--enabletrace --disabletrace", u"--disabletrace --enabletrace"}) {
        SCOPED_TRACE(platform::Utf16ToUtf8(line));
        // Logging is on beforehand, so finding it off shows that disabling ran, and ran last, in
        // both written orders.
        application->EnableLogging(true);
        Run(line);
        EXPECT_FALSE(LoggingOn());
        Run(u"--enabletrace");
        EXPECT_TRUE(LoggingOn());
    }
}

TEST_F(CommandLineTest, RootPathCloseAndTheIgnoredOptions) {
    // Two backslashes before the closing quote give one; one before a quote escapes it.
    Run(u"--setrootpath \"\\My \\\"Folder\\\\\" --hide x --show y");
    EXPECT_EQ(Utf8(application->GetApplicationFolder()), "\\My \"Folder\\");
    EXPECT_FALSE(application->IsQuitRequested());
    Run(u"--setrootpath \\Apps\\ --close");
    // Without quotes the last backslash stands before a blank, so it is kept as it is.
    EXPECT_EQ(Utf8(application->GetApplicationFolder()), "\\Apps\\");
    EXPECT_TRUE(application->IsQuitRequested());
}

TEST_F(CommandLineTest, ARejectedLineRunsNothing) {
    // Every line also holds valid options, whose effects must not appear: parsing has to finish
    // before the first handler runs. Both --s and --sett fit --setting as well as
    // --settracesocket, whereas --uim above fits one option and is accepted.
    const std::vector<const char16_t*> lines = {
        u"--setting Z=1 --bogus",                      // unknown option
        u"--setting Z=1 --s x",                        // ambiguous prefix
        u"--setting Z=1 --sett x",                     // still ambiguous
        u"--setting Z=1 --uimode a --uimode b",        // a single value given twice
        u"--setting Z=1 --close --close",              // a switch given twice
        u"--setting Z=1 --close --uimode",             // a missing value
        u"--close --enabletrace=yes --setting Z=1",    // a value for a switch
    };
    for (const char16_t* line : lines) {
        SCOPED_TRACE(platform::Utf16ToUtf8(line));
        Run(line);
        EXPECT_EQ(Setting(*application, u"Z"), "");
        EXPECT_FALSE(application->IsQuitRequested());
        EXPECT_FALSE(LoggingOn());
    }
}

TEST_F(CommandLineTest, AnEmptyLineRunsNothing) {
    // A marker value: a UI mode handler run by mistake with no name would replace it.
    application->SetUIMode(7);
    for (const char16_t* line : {u"", u"  \t "}) {
        Run(line);
        EXPECT_EQ(application->GetUIMode(), 7);
        EXPECT_FALSE(application->IsQuitRequested());
        EXPECT_FALSE(LoggingOn());
    }
}

TEST_F(CommandLineTest, WordsThatBelongToNoOptionAreLeftAlone) {
    // The parser takes them as positional arguments, which the table does not ask for.
    Run(u"stray --setting Z=1 --close");
    EXPECT_EQ(Setting(*application, u"Z"), "1");
    EXPECT_TRUE(application->IsQuitRequested());
}

TEST_F(CommandLineTest, TheTraceSocketConnectsToTheAddressAlone) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    // Allows the port to be bound again soon after an earlier run, while its old connections are
    // still timing out.
    const int reuse = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(Log::RemoteLogSink::kPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0) {
        ::close(listener);
        GTEST_SKIP() << "port 1337 of the loopback address is taken";
    }
    testkit::DebugOutputCapture output;
    // The listener waits on kPort and not on 4711, so a connection shows that the port in the
    // argument is ignored. It has to be listening before this line runs.
    Run(u"--enabletrace --settracesocket 127.0.0.1:4711");
    application->GetLog(BString(u"probe"))->Stream(0)->GetStream() << u"hello";

    pollfd waiting{listener, POLLIN, 0};
    // The time limit turns a missing connection into a failure; accept4 alone would block for
    // good.
    ASSERT_EQ(::poll(&waiting, 1, 5000), 1);
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(connection, 0);
    // One record: level, byte count, then "probe - hello" in UTF-16.
    std::uint8_t header[8] = {};
    // TCP may hand over the header in pieces, so the call waits for all eight bytes.
    ASSERT_EQ(::recv(connection, header, sizeof header, MSG_WAITALL), 8);
    // The byte count follows the four bytes of the level, low byte first: 13 characters of two
    // bytes make 26, which fits in this one byte.
    EXPECT_EQ(header[4], 2 * std::string("probe - hello").size());
    ::close(connection);
    ::close(listener);
}

class CommandLineNavigationTest : public NavigationFixture {
protected:
    void Run(const char16_t* line) { RunCommandLine(BString(line)); }
};

TEST_F(CommandLineNavigationTest, PagesFirstThenBackAndHome) {
    ASSERT_EQ(Launch(), "");
    // The address names a group, which leads to its page Weather.page.
    Run(u"--switchtopage Parvel://Home");
    Settle();
    EXPECT_EQ(CurrentPageName(), "Parvel://Home\\Weather.page");

    // The page switch runs before --home although it is written after it, so the first page is
    // where this ends.
    Run(u"--home --switchtopage Parvel://Home\\Inner\\Deep.page");
    Settle();
    EXPECT_EQ(CurrentPageName(), "Parvel://First.page");

    // Again the page option goes first: Default.page is put on the history and --back then takes
    // it off and shows it. The history is empty afterwards, so the earlier --home left no entries
    // either.
    Run(u"--back --pushontohistory Parvel://Default.page");
    Settle();
    EXPECT_EQ(CurrentPageName(), "Parvel://Default.page");
    EXPECT_TRUE(navigation().GetHistory().empty());
}

}  // namespace
}  // namespace shellapp
