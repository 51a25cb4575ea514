// Logging: the sinks that EnableLogging switches, the trace file's place and the engine's trace lines.

#include "kit/DebugOutputCapture.h"
#include "kit/ShellFixture.h"
#include "kit/Utf16ByteString.h"

#include "Log/Logger.h"
#include "ondrel/Debug.h"

#include <gtest/gtest.h>

namespace shellapp {
namespace {

using Bstrlib::BString;

// Each test sets the trace file, switches logging and writes through Say, then compares whole
// files, so a missing or extra line fails as well. Say writes to the log named "application",
// which gives its lines their prefix.
class LoggingTest : public testkit::ShellFixture {
protected:
    void Say(const char16_t* text) { application->GetLog(BString(u"application"))->Stream(0)->GetStream() << text; }
};

TEST_F(LoggingTest, ARelativeTraceFileLiesInTheApplicationFolderWithOneSeparator) {
    struct Case {
        const char16_t* folder;
        const char16_t* path;
        const char* hostFile;
    };
    // A folder with or without a trailing backslash gives the same file, and a path that starts
    // with a backslash ignores the folder.
    const std::vector<Case> cases = {
        {u"\\", u"trace.log", "trace.log"},
        {u"\\Logs\\", u"trace.log", "Logs/trace.log"},
        {u"\\Logs", u"trace.log", "Logs/trace.log"},
        {u"\\Logs\\", u"\\Other\\abs.log", "Other/abs.log"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.hostFile);
        TearDown();
        ASSERT_NO_FATAL_FAILURE(SetUp());
        MakeHostFolder("Logs");
        MakeHostFolder("Other");
        application->SetApplicationFolder(BString(test.folder));
        application->SetTraceFile(BString(test.path));
        application->EnableLogging(true);
        Say(u"hello");
        // The file holds UTF-16 text with CRLF line ends, so it is compared as bytes.
        EXPECT_EQ(HostContent(test.hostFile), testkit::Utf16ByteString(u"application - hello\r\n"));
    }
}

TEST_F(LoggingTest, LoggingSwitchesTheDebugOutputTheTraceFileAndEngineTraces) {
    testkit::DebugOutputCapture output;
    application->SetTraceFile(BString(u"first.log"));
    Say(u"before");
    application->EnableLogging(true);
    Say(u"during");
    ondrel::Debug::Trace(u"engine %d", 5);
    // The file changes while logging is on: later lines go to the new file and the first keeps
    // what it has.
    application->SetTraceFile(BString(u"second.log"));
    Say(u"moved");
    application->EnableLogging(false);
    Say(u"after");
    ondrel::Debug::Trace(u"unheard");

    EXPECT_EQ(HostContent("first.log"), testkit::Utf16ByteString(u"application - during\r\nondrel - engine 5\r\n"));
    EXPECT_EQ(HostContent("second.log"), testkit::Utf16ByteString(u"application - moved\r\n"));
    // The debug output follows only the logging switch, so it has the lines of both files, ended
    // by a bare line feed.
    EXPECT_EQ(output.utf8(), "application - during\nondrel - engine 5\napplication - moved\n");
}

}  // namespace
}  // namespace shellapp
