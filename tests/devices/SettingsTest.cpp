// Settings from the environment.

#include "TempRuntime.h"

#include "platform/DevicePath.h"
#include "platform/Settings.h"

#include <fstream>

namespace devicestest {
namespace {

using namespace platform;

class Settings : public TempRuntime {};

TEST_F(Settings, TheDeviceRootComesFromTheEnvironmentUnlessSet) {
    ::setenv("PARVEL_DEVICE_ROOT", base().c_str(), 1);
    SetDeviceRoot({});
    EXPECT_EQ(GetDeviceRoot(), base());
    SetDeviceRoot(base() / "explicit");
    EXPECT_EQ(GetDeviceRoot(), base() / "explicit");
    ::unsetenv("PARVEL_DEVICE_ROOT");
    SetDeviceRoot({});
    EXPECT_NE(GetDeviceRoot(), base());
}

TEST_F(Settings, OptionalSettingsAreAbsentWhenEmpty) {
    ::setenv("PARVEL_FRAME_TAP", "", 1);
    EXPECT_EQ(settings::FrameTapFolder(), std::nullopt);
    ::setenv("PARVEL_FRAME_TAP", "/x", 1);
    EXPECT_EQ(settings::FrameTapFolder(), std::filesystem::path("/x"));
    ::unsetenv("PARVEL_FRAME_TAP");
    ::setenv("PARVEL_FRAME_TAP_EACH", "yes", 1);
    EXPECT_FALSE(settings::FrameTapEveryFrame()) << "only \"1\" asks for every frame";
    ::setenv("PARVEL_FRAME_TAP_EACH", "1", 1);
    EXPECT_TRUE(settings::FrameTapEveryFrame());
    ::unsetenv("PARVEL_FRAME_TAP_EACH");
}

TEST_F(Settings, TheRuntimeFolderIsMadePrivateOrRefused) {
    ASSERT_EQ(settings::PrivateRuntimeFolder(), runtime());
    std::filesystem::remove(runtime());
    std::filesystem::create_symlink(base(), runtime());
    EXPECT_EQ(settings::PrivateRuntimeFolder(), std::nullopt) << "a link in the folder's place";
    std::filesystem::remove(runtime());
    std::ofstream(runtime()) << "not a folder";
    EXPECT_EQ(settings::PrivateRuntimeFolder(), std::nullopt);
}

}  // namespace
}  // namespace devicestest
