// PhoneMakeCall as page scripts place calls: with a number, or a number and the called party.

#include "ShellScriptFixture.h"

#include "platform/Phone.h"

#include <string>
#include <vector>

namespace shellscript {
namespace {

class PhoneCallTest : public ShellScriptFixture {
protected:
    // The simulation is reached through free functions and not owned by the fixture, so it is
    // reset before and after each test to keep calls from carrying over.
    void SetUp() override {
        ShellScriptFixture::SetUp();
        platform::phone_simulation::Reset();
    }
    void TearDown() override {
        platform::phone_simulation::Reset();
        ShellScriptFixture::TearDown();
    }
};

// A missing party is recorded as null and a given one in quotes. The Lua number 5550100 is
// accepted too and arrives as its digits.
TEST_F(PhoneCallTest, CallsArePlacedWithTheDefaultBehaviour) {
    ASSERT_EQ(Run("PhoneMakeCall('+4912345') PhoneMakeCall('112', 'Anna') PhoneMakeCall(5550100)"), "");
    EXPECT_EQ(platform::phone_simulation::Calls(),
              (std::vector<std::u16string>{u"call +4912345 null 1", u"call 112 \"Anna\" 1", u"call 5550100 null 1"}));
}

// The script sees no error although the platform refuses, and the call is still recorded once.
TEST_F(PhoneCallTest, ARefusedCallGoesUnnoticed) {
    platform::phone_simulation::SetMakeCallResult(platform::E_INVALIDARG);
    EXPECT_EQ(Run("PhoneMakeCall('112')"), "");
    EXPECT_EQ(platform::phone_simulation::Calls().size(), 1u);
}

// The argument count is checked before anything reaches the phone, so no call is recorded.
TEST_F(PhoneCallTest, OtherArgumentCountsRaise) {
    EXPECT_TRUE(FailsWith("PhoneMakeCall()", "No matching function for overloaded 'PhoneMakeCall'"));
    EXPECT_TRUE(FailsWith("PhoneMakeCall('112', 'Anna', 'x')", "No matching function for overloaded 'PhoneMakeCall'"));
    EXPECT_TRUE(platform::phone_simulation::Calls().empty());
}

}  // namespace
}  // namespace shellscript
