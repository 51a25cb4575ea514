#include "audio/CommandMailbox.h"
#include "audio/Melc.h"
#include "kit/DebugOutputCapture.h"
#include "kit/FreshProcess.h"
#include "kit/TempRegistry.h"

#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

namespace {

using namespace Parvel::Services::Media;

platform::DWORD CommandWordNow() {
    platform::DWORD word = 0xDEADBEEF;
    platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"command", &word);
    return word;
}

// The sequence counter is the process's: the story runs in a process of its own, whatever ran before it here.
TEST(Mailbox, TheProcesssFirstCommandCarriesSequenceZero) {
    testkit::InFreshProcess([] {
        testkit::TempRegistry registry;
        testkit::DebugOutputCapture capture;
        platform::HKEY key = nullptr;
        ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, kInformationKey, &key, nullptr), 0);
        platform::RegCloseKey(key);
        platform::RegistrySetDWORD(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"status", 5);

        Melc melc;
        ASSERT_TRUE(melc.StartPlay());  // paused: play
        EXPECT_EQ(CommandWordNow(), 0x00000001u);
        melc.Stop();
        EXPECT_EQ(CommandWordNow(), 0x00010004u);
    });
}

}  // namespace
