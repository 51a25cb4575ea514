/*
 * Switches debug output off and on again around a capture, checking that text sent in between is
 * lost, not held back for later.
 */
#include "kit/DebugOutputCapture.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DebugOutput, DiscardedTextReachesNoSinkUntilASinkIsSetAgain) {
    testkit::DebugOutputCapture capture;
    EXPECT_TRUE(platform::IsDebugOutputEnabled());

    // Hands over the sink in place, which the test must keep to restore it.
    platform::DebugOutputSink captureSink = platform::DiscardDebugOutput();
    EXPECT_FALSE(platform::IsDebugOutputEnabled());
    platform::OutputDebugString(u"dropped");

    platform::SetDebugOutputSink(std::move(captureSink));
    EXPECT_TRUE(platform::IsDebugOutputEnabled());
    platform::OutputDebugString(u"kept");
    EXPECT_EQ(capture.text(), u"kept");
}

}  // namespace
