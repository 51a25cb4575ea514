// A launcher page item switches the running shell to its page through the watched command-line value, each
// time it is launched: the shell deletes the value once it ran a line, so the same line written again is a
// change. The shell's window procedure answers the watch's message, as in the running shell.

#include "NavigationFixture.h"

#include "Parvel/ShellMessages.h"
#include "Parvel/WndProc.h"
#include "items/ParvelItem.h"
#include "platform/Messages.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

namespace shellapp {
namespace {

class LauncherPageSwitch : public NavigationFixture {
protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        window.setHandler([this](platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) -> std::optional<platform::LRESULT> {
            if (message != Parvel::WM_COMMANDLINE_CHANGED) return std::nullopt;
            return Parvel::WndProc(window.hwnd(), message, wParam, lParam);
        });
        ASSERT_EQ(platform::RegistryNotifyWindow(platform::HKEY_CURRENT_USER, u"Software\\Orvo",
                                                 u"ParvelTestCommandLine", window.hwnd(),
                                                 Parvel::WM_COMMANDLINE_CHANGED, 0, &watch),
                  platform::S_OK);
    }

    void TearDown() override {
        platform::RegistryCloseNotification(watch);
        window.setHandler(nullptr);
        NavigationFixture::TearDown();
    }

    // Launches the item and lets the shell take the watch's message, then settles the hand-over.
    void LaunchAndSettle(const Orvo::Services::Launcher::ParvelItem& item) {
        ASSERT_TRUE(item.Launch());
        platform::WaitForRegistryNotifications();
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessage(&message);
        }
        Settle();
    }

    platform::HREGNOTIFY watch = nullptr;
};

TEST_F(LauncherPageSwitch, APageLaunchedLeftAndLaunchedAgainIsShownBothTimes) {
    ASSERT_EQ(Launch(), "");
    ASSERT_TRUE(Navigate(u"Parvel://"));
    Settle();
    ASSERT_EQ(CurrentPageName(), "Parvel://Default.page");
    const Orvo::Services::Launcher::ParvelItem music(BString(u"Music"), 0, BString(u"First.page"), BString(u"icon"),
                                                     BString(u"lib"));

    LaunchAndSettle(music);
    EXPECT_EQ(CurrentPageName(), "Parvel://First.page");

    ASSERT_TRUE(Navigate(u"Parvel://Default.page"));
    Settle();
    ASSERT_EQ(CurrentPageName(), "Parvel://Default.page");

    LaunchAndSettle(music);
    EXPECT_EQ(CurrentPageName(), "Parvel://First.page");
    EXPECT_EQ(navigation().GetHistory().size(), 3u);  // home, the page, home
}

}  // namespace
}  // namespace shellapp
