// What the GL driver leaves for the leak checker at the end of a test process: no thread of its own that could
// still be ending there, and its module still loaded, so what its statics hold stays reachable.

#include "kit/FreshProcess.h"
#include "kit/HeadlessStage.h"
#include "ondrel/GLESStage.h"
#include "platform/Window.h"

#include <gtest/gtest.h>
#include <link.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

std::ptrdiff_t TaskCount() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
}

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
    const std::ptrdiff_t before = TaskCount();
    {
        testkit::HeadlessStage headless(64, 64);
        ASSERT_TRUE(headless.initialized());
        headless.RenderFrame([] {});
        headless.ReadPixels();
        EXPECT_EQ(TaskCount(), before);
    }
    EXPECT_EQ(TaskCount(), before);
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
