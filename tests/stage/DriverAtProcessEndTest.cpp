// What the GL driver leaves for the leak checker at the end of a test process: no thread of its own that could
// still be ending there, and its module still loaded, so what its statics hold stays reachable.

#include "kit/FreshProcess.h"
#include "kit/HeadlessStage.h"
#include "kit/ThreadCount.h"
#include "ondrel/GLESStage.h"
#include "platform/Window.h"

#include <gtest/gtest.h>
#include <link.h>

#include <cstddef>
#include <string>

namespace {

bool DriverLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* result) {
            const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (path.find("/dri/") != std::string::npos) *static_cast<bool*>(result) = true;
            return 0;
        },
        &found);
    return found;
}

TEST(DriverAtProcessEndTest, AStageThatDrewStartsNoThreadOfTheDriver) {
    const std::size_t before = testkit::Threads();
    {
        testkit::HeadlessStage headless(64, 64);
        ASSERT_TRUE(headless.initialized());
        headless.RenderFrame([] {});
        headless.ReadPixels();
        EXPECT_EQ(testkit::Threads(), before);
    }
    EXPECT_EQ(testkit::Threads(), before);
}

TEST(DriverAtProcessEndTest, TheDriverStaysLoadedAfterTheOnlyStageOfAProcessEnds) {
    testkit::InFreshProcess([] {
        platform::WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &platform::DefWindowProc;
        windowClass.lpszClassName = u"DriverAtProcessEndWindow";
        ASSERT_NE(platform::RegisterClass(&windowClass), 0);
        const platform::HWND window = platform::CreateWindow(u"DriverAtProcessEndWindow", u"", 0, 0, 0, 8, 8,
                                                             nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        {
            ondrel::GLESStage::SetOutput(ondrel::StageOutput::Offscreen);
            ondrel::GLESStage stage;
            ASSERT_TRUE(stage.Initialize(window));
        }
        platform::DestroyWindow(window);
        EXPECT_TRUE(DriverLoaded());
    });
}

}  // namespace
