// The ending signals against an ending decided elsewhere: the first signal after a close is only noted (the
// close's 0 stands and its teardown goes on), a second one takes its default action, and a signal's code stands
// against the display's loss after it. Each runs in a child process of its own, whose threads all block the
// signals as the shell's do.

#include "kit/DebugOutputCapture.h"

#include "Parvel/ShellEnding.h"
#include "Parvel/TerminationSignals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace shellwindow {
namespace {

// Waits for the condition; false after a guard that only stops a hung test.
bool WaitFor(const std::function<bool()>& condition) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > guard) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class EndingSignalsTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EndingSignalsTest, ASignalAfterACloseIsNotedAndOnlyASecondOneEndsTheProcess) {
    EXPECT_EXIT(
        {
            Parvel::BlockTerminationSignals();
            testkit::DebugOutputCapture output;
            const Parvel::TerminationSignalWatch watch;
            Parvel::DecideShellEnding(0);
            ::kill(::getpid(), SIGTERM);
            const std::string noted = "Parvel: signal 15 (SIGTERM) noted; the shell is already ending\n";
            if (!WaitFor([&] { return output.utf8().find(noted) != std::string::npos; })) std::_Exit(2);
            // Still here: the teardown goes on, with the close's code.
            if (Parvel::DecidedShellEnding() != 0 || Count(output.utf8(), "ended by signal") != 0) std::_Exit(3);
            std::fputs(output.utf8().c_str(), stderr);
            ::kill(::getpid(), SIGTERM);
            WaitFor([] { return false; });
            std::_Exit(4);
        },
        testing::KilledBySignal(SIGTERM), "noted; the shell is already ending");
}

TEST_F(EndingSignalsTest, ASignalsEndingStandsAgainstTheDisplaysLossAfterIt) {
    EXPECT_EXIT(
        {
            Parvel::BlockTerminationSignals();
            testkit::DebugOutputCapture output;
            const Parvel::TerminationSignalWatch watch;
            ::kill(::getpid(), SIGTERM);
            // The signal's line is written after its decision: waiting for the line sees both.
            const std::string signalLine = "Parvel: ended by signal 15 (SIGTERM)\n";
            if (!WaitFor([&] { return output.utf8().find(signalLine) != std::string::npos; })) std::_Exit(2);
            const bool displayDecided = Parvel::DecideShellEnding(7, "the display went away");
            const std::string text = output.utf8();
            std::fputs(text.c_str(), stderr);
            const bool one = Count(text, signalLine) == 1 &&
                             Count(text, "display went away") == 0;
            std::_Exit(!displayDecided && one && Parvel::DecidedShellEnding() == 143 ? 0 : 3);
        },
        testing::ExitedWithCode(0), "ended by signal 15 \\(SIGTERM\\)");
}

}  // namespace
}  // namespace shellwindow
