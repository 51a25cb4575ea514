#pragma once
// The shell window as start-up makes it (InitInstance on the test's application), the loop run with a fake
// render step, and the window taken down again afterwards with every message it left behind.

#include "kit/ShellFixture.h"

#include "Parvel/PowerQueue.h"
#include "Parvel/RenderLoop.h"
#include "Parvel/ShellState.h"
#include "Parvel/WinMain.h"

#include "platform/Messages.h"
#include "platform/Power.h"
#include "platform/Window.h"

#include <functional>
#include <vector>

namespace shellwindow {

// Reports work pending until it has rendered `frames` frames, then posts the quit message. Like the
// application's step, it renders nothing (and reports nothing pending) when neither forced nor visible.
class FakeRenderStep {
public:
    explicit FakeRenderStep(Parvel::Application& application, int frames) : application_(application), frames_(frames) {}

    std::int32_t operator()(bool force) {
        forces.push_back(force);
        const bool renders = force || application_.GetVisibility() || application_.GetTopMost();
        if (onStep) onStep(static_cast<int>(forces.size()));
        if (renders) ++rendered;
        if (renders && rendered < frames_) return 1;
        platform::PostQuitMessage(0);
        return 0;
    }

    std::vector<bool> forces;
    int rendered = 0;
    std::function<void(int step)> onStep;

private:
    Parvel::Application& application_;
    int frames_;
};

class ShellWindowFixture : public testkit::ShellFixture {
protected:
    void SetUp() override {
        testkit::ShellFixture::SetUp();
        Parvel::ResetShellState();
        ASSERT_EQ(Parvel::InitInstance(nullptr, platform::SW_SHOWNORMAL), Parvel::WindowSetUp::Shown);
        window = Parvel::GetShellState().window;
        Parvel::OpenPowerQueue();
        Drain();
    }

    void TearDown() override {
        if (platform::IsWindow(window)) platform::DestroyWindow(window);
        platform::StopPowerNotifications(Parvel::GetShellState().powerNotification);
        platform::CloseHandle(Parvel::GetShellState().powerQueue);
        platform::UnregisterClass(u"Parvel", nullptr);
        Drain();
        Parvel::ResetShellState();
        testkit::ShellFixture::TearDown();
    }

    // Runs the loop with a fake step that renders `frames` frames; the step's record.
    int RunLoop(FakeRenderStep& step) {
        return Parvel::RunMessageLoop([&step](bool force) { return step(force); });
    }

    // Takes every waiting message of the thread, the quit message included, dispatching the rest.
    static void Drain() {
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessage(&message);
        }
    }

    platform::HWND window = nullptr;
};

}  // namespace shellwindow
