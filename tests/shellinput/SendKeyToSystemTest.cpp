// Passing keys to the system through the keyboard driver.

#include "Parvel/SendKeyToSystem.h"

#include "kit/DebugOutputCapture.h"
#include "platform/DeviceIo.h"

#include <gtest/gtest.h>

namespace shellinput {
namespace {

namespace keyboard_simulation = platform::keyboard_simulation;

// Sends keys through a simulated keyboard driver and compares the control bytes it receives or the
// text reported on failure. The simulation is shared state, so it is reset on both sides of a
// test.
class SendKeyToSystemTest : public testing::Test {
protected:
    void SetUp() override { keyboard_simulation::Reset(); }
    void TearDown() override { keyboard_simulation::Reset(); }
};

TEST_F(SendKeyToSystemTest, TheKeyGoesInTheHighHalfAndTheFlagInTheLowHalf) {
    EXPECT_TRUE(Parvel::SendKeyToSystem(114, 1));
    EXPECT_TRUE(Parvel::SendKeyToSystem(115, 0));
    // Two 16-bit halves with the low byte first: key 114 is 0x72 and lands in the third byte, flag
    // 1 in the first.
    const std::vector<keyboard_simulation::Control> expected = {
        {0xB201C, {0x01, 0x00, 0x72, 0x00}},
        {0xB201C, {0x00, 0x00, 0x73, 0x00}},
    };
    EXPECT_EQ(keyboard_simulation::Controls(), expected);
}

// Opening the driver and sending the control fail separately, each with its own text and a false
// result.
TEST_F(SendKeyToSystemTest, FailuresAreReportedOnTheDebugOutput) {
    struct Case {
        bool available, accepts;
        std::string output;
    };
    const std::vector<Case> cases = {
        {false, true, "Error: Cannot open KBD1:\r\n"},
        {true, false, "Error: KBD1 ioctl failed\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.output);
        keyboard_simulation::Reset();
        keyboard_simulation::SetAvailable(test.available);
        keyboard_simulation::SetAcceptsControls(test.accepts);
        // Created anew for each case, so it holds that case's output alone.
        testkit::DebugOutputCapture output;
        EXPECT_FALSE(Parvel::SendKeyToSystem(114, 1));
        EXPECT_EQ(output.utf8(), test.output);
    }
}

}  // namespace
}  // namespace shellinput
