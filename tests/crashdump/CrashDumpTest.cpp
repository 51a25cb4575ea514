// Crash dumps and top-level failures: the dump's name and lines, the codes signals map to, and whole failures in
// a child process: an exception nothing catches, an allocation failure, a fault, with dumps on and off.

#include "Parvel/CrashDump.h"
#include "Parvel/DisplayLossFailures.h"
#include "Parvel/WinMain.h"

#include "kit/DebugOutputCapture.h"
#include "kit/ShellFixture.h"
#include "kit/XvfbServer.h"

#include "platform/ThreadStart.h"
#include "platform/WallClock.h"
#include "platform/XDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace crashdump {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::filesystem::path> Dumps(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> dumps;
    if (!std::filesystem::exists(root / "OrvoLog")) return dumps;
    for (const auto& entry : std::filesystem::directory_iterator(root / "OrvoLog")) dumps.push_back(entry.path());
    return dumps;
}

TEST(CrashDumpNameTest, TakesTheLocalTimeWithTwoDigitFields) {
    EXPECT_EQ(platform::Utf16ToUtf8(Bstrlib::View(Parvel::CrashDumpFileName(2008, 3, 5, 9, 4, 7))),
              "\\OrvoLog\\Parvel_20080305_090407.dmp");
    EXPECT_EQ(platform::Utf16ToUtf8(Bstrlib::View(Parvel::CrashDumpFileName(2026, 12, 31, 23, 59, 58))),
              "\\OrvoLog\\Parvel_20261231_235958.dmp");
}

TEST(CrashDumpGuidTest, FormatsTheFieldsLittleEndian) {
    const unsigned char bytes[16] = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                                     0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    EXPECT_EQ(Parvel::FormatGuid(bytes), "{12345678-9abc-def0-0102-030405060708}");
    const unsigned char zeros[16] = {};
    EXPECT_EQ(Parvel::FormatGuid(zeros), "{00000000-0000-0000-0000-000000000000}");
}

TEST(ExceptionCodeTest, SignalsMapToThePlatformsCodes) {
    struct Case {
        int signal, code;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGSEGV, SEGV_ACCERR, 0xC0000005}, {SIGBUS, BUS_ADRALN, 0x80000002},
        {SIGBUS, BUS_ADRERR, 0xC0000006},   {SIGILL, ILL_ILLOPC, 0xC000001D},   {SIGILL, ILL_PRVOPC, 0xC0000096},
        {SIGFPE, FPE_INTDIV, 0xC0000094},   {SIGFPE, FPE_INTOVF, 0xC0000095},   {SIGFPE, FPE_FLTDIV, 0xC000008E},
        {SIGFPE, FPE_FLTOVF, 0xC0000091},   {SIGFPE, FPE_FLTUND, 0xC0000093},   {SIGFPE, FPE_FLTRES, 0xC000008F},
        {SIGFPE, FPE_FLTINV, 0xC0000090},   {SIGABRT, 0, 0x40000015},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << test.signal << " code " << test.code);
        EXPECT_EQ(Parvel::ExceptionCodeOfSignal(test.signal, test.code), test.expected);
    }
}

class CrashDumpTest : public testkit::ShellFixture {
protected:
    void TearDown() override {
        platform::wall_clock_simulation::SetNow(std::nullopt);
        testkit::ShellFixture::TearDown();
    }
};

TEST_F(CrashDumpTest, TheDumpListsThisProcessOnly) {
    platform::SYSTEMTIME when{2008, 3, 0, 5, 9, 4, 7, 0};
    platform::FILETIME local{};
    platform::FILETIME utc{};
    ASSERT_TRUE(platform::SystemTimeToFileTime(&when, &local));
    ASSERT_TRUE(platform::LocalFileTimeToFileTime(&local, &utc));
    platform::wall_clock_simulation::SetNow(utc);

    testkit::DebugOutputCapture output;
    Parvel::ExceptionPointers pointers;
    pointers.address = 0x7F0012345678;
    ASSERT_TRUE(Parvel::WriteCrashDump(Parvel::kAccessViolationCode, &pointers));

    const std::vector<std::string> lines = Lines(root() / "OrvoLog" / "Parvel_20080305_090407.dmp");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "ExceptionInfo,0xC0000005,0x00007F0012345678");
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines[1], "Thread," + std::to_string(::gettid()) + ",crashdump_tests");

    const std::regex image(R"((Process|Module),([^,]*),0x[0-9A-F]{16},\d+,0x[0-9A-F]{8},0,(\{[0-9a-f-]{36}\}),(.*))");
    std::size_t index = 2;
    std::vector<std::string> modules;
    for (; index < lines.size(); ++index) {
        std::smatch match;
        if (!std::regex_match(lines[index], match, image)) break;
        EXPECT_EQ(match[1] == "Process", index == 2) << lines[index];
        if (index == 2) {
            EXPECT_EQ(match[2], "crashdump_tests");
            EXPECT_NE(match[3], "{00000000-0000-0000-0000-000000000000}") << "the build-id";
        } else {
            modules.push_back(match[2]);
        }
    }
    EXPECT_NE(std::find(modules.begin(), modules.end(), "libc.so.6"), modules.end());
    EXPECT_NE(std::find(modules.begin(), modules.end(), "libondrel.so"), modules.end());

    std::smatch begin;
    ASSERT_LT(index, lines.size());
    ASSERT_TRUE(std::regex_match(lines[index], begin, std::regex(R"(CallStack,Begin,(\d+))")));
    const int frames = std::stoi(begin[1]);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 32);
    for (int frame = 1; frame <= frames; ++frame) {
        ASSERT_LT(index + frame, lines.size());
        EXPECT_TRUE(std::regex_match(lines[index + frame], std::regex(R"(CallStack,0x[0-9A-F]{16})"))) << lines[index + frame];
    }
    index += frames + 1;
    ASSERT_EQ(lines.size(), index + 2);
    EXPECT_EQ(lines[index], "CallStack,End");
    EXPECT_TRUE(std::regex_match(lines[index + 1], std::regex(R"(Memory,crashdump_tests,\d+,[1-9]\d*,[1-9]\d*,[1-9]\d*)")))
        << lines[index + 1];
    EXPECT_EQ(output.utf8(), lines[index + 1] + "\n");
}

TEST_F(CrashDumpTest, AFolderThatCannotBeMadeWritesNothing) {
    MakeHostFile("OrvoLog", "a file where the folder belongs");
    EXPECT_FALSE(Parvel::WriteCrashDump(Parvel::kAccessViolationCode, nullptr));
}

// Whole failures, each in a child process: it installs the handlers as the program does, turns logging on
// (the debug output is the child's stderr) and fails.
class TopLevelFailureTest : public testkit::ShellFixture {
protected:
    void SetUp() override {
        testing::FLAGS_gtest_death_test_style = "fast";
        testkit::ShellFixture::SetUp();
    }

    void Prepare(bool dumps) {
        Parvel::InstallTopLevelFailureHandlers(Parvel::FailureHandlers::ExceptionsAndFaults);
        Parvel::EnableCrashDumps(dumps);
        application->EnableLogging(true);
    }

    // The first line of the one dump written.
    std::string DumpHead() {
        const std::vector<std::filesystem::path> dumps = Dumps(root());
        if (dumps.size() != 1) return "dumps: " + std::to_string(dumps.size());
        const std::vector<std::string> lines = Lines(dumps[0]);
        return lines.empty() ? std::string() : lines[0].substr(0, lines[0].find(',', 14));
    }

    // The name in the thread line of the one dump written, and whether its id is the child's own (the main
    // thread's).
    std::pair<std::string, bool> DumpThread() {
        const std::vector<std::filesystem::path> dumps = Dumps(root());
        if (dumps.size() != 1) return {"dumps: " + std::to_string(dumps.size()), false};
        const std::vector<std::string> lines = Lines(dumps[0]);
        std::smatch match;
        if (lines.size() < 2 || !std::regex_match(lines[1], match, std::regex(R"(Thread,(\d+),(.*))"))) {
            return {"no thread line", false};
        }
        return {match[2], std::stoi(match[1]) == childProcess_};
    }

    // Notes the child's process id in a file beside the dumps, for DumpThread.
    void NoteChildProcess() { MakeHostFile("child.pid", std::to_string(::getpid())); }
    void ReadChildProcess() {
        std::ifstream in(root() / "child.pid");
        in >> childProcess_;
    }

    int childProcess_ = 0;
};

// Ends the program with an exception that nothing catches, as one leaving the entry would.
[[noreturn]] void LeaveUncaught(const std::exception_ptr& failure) noexcept { std::rethrow_exception(failure); }

TEST_F(TopLevelFailureTest, AnUncaughtExceptionIsLoggedByItsMessage) {
    EXPECT_EXIT(
        {
            Prepare(true);
            try {
                static_cast<void>(application->Launch());
            } catch (...) {
                LeaveUncaught(std::current_exception());
            }
        },
        testing::ExitedWithCode(Parvel::kTopLevelFailureExitCode),
        "Memory,crashdump_tests,.*\nparvelmain - Application::Launch could not load the configuration file\\.\n$");
    EXPECT_EQ(DumpHead(), "ExceptionInfo,0xE06D7363");
}

TEST_F(TopLevelFailureTest, AnAllocationFailureOnlyWritesBadAlloc) {
    EXPECT_EXIT(
        {
            Prepare(false);
            LeaveUncaught(std::make_exception_ptr(std::bad_alloc()));
        },
        testing::ExitedWithCode(Parvel::kTopLevelFailureExitCode), "^BadAlloc$");
    EXPECT_EQ(DumpHead(), "dumps: 0");
}

TEST_F(TopLevelFailureTest, OtherThrownValuesAreUnknownExceptions) {
    EXPECT_EXIT(
        {
            Prepare(false);
            LeaveUncaught(std::make_exception_ptr(42));
        },
        testing::ExitedWithCode(Parvel::kTopLevelFailureExitCode),
        "^parvelmain - an unknown c\\+\\+ exception was thrown\n$");
}

void TouchForbiddenPage() {
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

TEST_F(TopLevelFailureTest, AFaultIsAWin32ExceptionWithOrWithoutADump) {
    EXPECT_EXIT(
        {
            Prepare(true);
            TouchForbiddenPage();
        },
        testing::ExitedWithCode(Parvel::kTopLevelFailureExitCode), "\nparvelmain - Win32 exception thrown\n$");
    EXPECT_EQ(DumpHead(), "ExceptionInfo,0xC0000005");
    // The call stack starts at the faulting instruction, below the failure handling's own frames.
    const std::vector<std::string> lines = Lines(Dumps(root()).at(0));
    const auto begin = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.rfind("CallStack,Begin,", 0) == 0; });
    ASSERT_TRUE(begin != lines.end() && begin + 1 != lines.end());
    EXPECT_EQ(begin[1].substr(std::string("CallStack,").size()), lines[0].substr(lines[0].rfind(',') + 1));
    std::filesystem::remove_all(root() / "OrvoLog");

    EXPECT_EXIT(
        {
            Prepare(false);
            TouchForbiddenPage();
        },
        testing::ExitedWithCode(Parvel::kTopLevelFailureExitCode), "^parvelmain - Win32 exception thrown\n$");
    EXPECT_EQ(DumpHead(), "dumps: 0");
}

// Recurses until the thread's stack is gone. The depth is never negative; the test keeps the compiler from
// seeing a recursion without end.
__attribute__((noinline)) int Deeper(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) return 0;
    return Deeper(depth + 1) + frame[0];
}

// A stack overflow leaves no stack to run the handler on but the alternate one: the main thread's from the
// handlers' installation, every other thread's from its start. The dump names the thread that overflowed.
TEST_F(TopLevelFailureTest, AStackOverflowOnAnyThreadIsReportedNamingThatThread) {
    struct Case {
        const char* where;
        bool onWorker;
    };
    for (const Case& test : {Case{"main thread", false}, Case{"worker thread", true}}) {
        SCOPED_TRACE(test.where);
        EXPECT_EXIT(
            {
                Prepare(true);
                NoteChildProcess();
                if (test.onWorker) {
                    platform::StartThread([] {
                        pthread_setname_np(pthread_self(), "overflowing");
                        Deeper(0);
                    }).join();
                } else {
                    Deeper(0);
                }
            },
            testing::ExitedWithCode(Parvel::kTopLevelFailureExitCode), "\nparvelmain - Win32 exception thrown\n$");
        EXPECT_EQ(DumpHead(), "ExceptionInfo,0xC0000005");
        ReadChildProcess();
        const std::pair<std::string, bool> thread = DumpThread();
        EXPECT_EQ(thread.first, test.onWorker ? "overflowing" : "crashdump_tests");
        EXPECT_EQ(thread.second, !test.onWorker) << "the thread's id";
        std::filesystem::remove_all(root() / "OrvoLog");
    }
}

// What the display's watch does with a thread that failed on the lost display, as the shell's start sets it:
// the process ends as the display's loss.
void EndAsTheDisplaysLoss() {
    constexpr char kLine[] = "ended as the display's loss\n";
    static_cast<void>(::write(2, kLine, sizeof kLine - 1));
    ::_exit(Parvel::kDisplayLostExitCode);
}

struct DisplayFailureCase {
    const char* name;
    bool serverKilled;
    bool fault;  // a fault; else an exception nothing catches
    int exitCode;
    const char* output;
};

class DisplayLossFailureTest : public TopLevelFailureTest, public testing::WithParamInterface<DisplayFailureCase> {};

// A fault or an uncaught failure on a display whose server was killed is handed to the display's watch and ends
// the process as the display's loss; on a display that still answers it is the failure it is (4 and its line).
TEST_P(DisplayLossFailureTest, AFailureOnALostDisplayIsTheDisplaysLoss) {
    // The test's own: the child kills it (its server's end is on the connection at once, or within the
    // handlers' grace), and the test collects it.
    testkit::XvfbServer xvfb;
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    const DisplayFailureCase& failure = GetParam();
    EXPECT_EXIT(
        {
            ::setenv("DISPLAY", xvfb.display().c_str(), 1);
            if (!platform::ConnectXDisplay()) std::_Exit(100);
            Prepare(false);
            Parvel::InstallDisplayLossFailureHandlers();
            platform::SetXDriverFaultHandler(&EndAsTheDisplaysLoss);
            if (failure.serverKilled) xvfb.Kill();
            if (failure.fault) TouchForbiddenPage();
            LeaveUncaught(std::make_exception_ptr(std::runtime_error("eglInitialize failed")));
        },
        testing::ExitedWithCode(failure.exitCode), failure.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayLossFailureTest,
    testing::Values(
        DisplayFailureCase{"FaultOnALostDisplay", true, true, Parvel::kDisplayLostExitCode,
                           "^ended as the display's loss\n$"},
        DisplayFailureCase{"UncaughtOnALostDisplay", true, false, Parvel::kDisplayLostExitCode,
                           "^ended as the display's loss\n$"},
        DisplayFailureCase{"FaultOnALiveDisplay", false, true, Parvel::kTopLevelFailureExitCode,
                           "^parvelmain - Win32 exception thrown\n$"},
        DisplayFailureCase{"UncaughtOnALiveDisplay", false, false, Parvel::kTopLevelFailureExitCode,
                           "^parvelmain - eglInitialize failed\n$"}),
    [](const testing::TestParamInfo<DisplayFailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace crashdump
