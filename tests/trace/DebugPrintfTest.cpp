/*
 * Checks the debug line formatter through captured output: how arguments are put in, the line
 * ending, and the cut at the length limit.
 */
#include "DebugPrintf.h"

#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Parvel::Services::DebugPrintf;

TEST(DebugPrintf, FormatsOneLineEndingInCrLf) {
    testkit::DebugOutputCapture capture;
    DebugPrintf(u"Melc::Hook() dwStatus = %d, m_bHooked = %d, m_dwVolume = %d", 2, true, 40u);
    EXPECT_EQ(capture.text(), u"Melc::Hook() dwStatus = 2, m_bHooked = 1, m_dwVolume = 40\r\n");
}

TEST(DebugPrintf, CutsTheMessageSoThatItAndCrLfFit256Units) {
    struct Case {
        std::size_t messageLength;
        std::size_t kept;
    };
    // CR and LF take 2 of the 256 units, leaving 254: 254 passes whole, and 255 is the first
    // length to lose a unit.
    for (const Case& c : {Case{253, 253}, Case{254, 254}, Case{255, 254}, Case{1000, 254}}) {
        testkit::DebugOutputCapture capture;
        const std::u16string message(c.messageLength, u'x');
        DebugPrintf(u"%s", message);
        EXPECT_EQ(capture.text(), std::u16string(c.kept, u'x') + u"\r\n") << c.messageLength;
    }
}

}  // namespace
