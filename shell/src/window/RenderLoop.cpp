#include "Parvel/RenderLoop.h"

#include "Parvel/Application.h"
#include "Parvel/PowerQueue.h"
#include "Parvel/ShellEnding.h"
#include "Parvel/ShellMessages.h"
#include "Parvel/ShellState.h"

#include "platform/FrameTap.h"
#include "platform/Window.h"

namespace Parvel {

namespace {

bool Forced(platform::WPARAM flags) {
    return (flags & (RenderTrigger::ForceNext | RenderTrigger::ForceBurst)) != 0;
}

void Dispatch(const platform::MSG& message) {
    platform::TranslateMessage(&message);
    platform::DispatchMessage(&message);
}

enum class BurstEnd { Done, Quit };

bool Ending() { return DecidedShellEnding().has_value(); }

// Renders from the trigger's flags until nothing is pending; messages that arrive meanwhile are handled
// between the steps, pointer moves straight by the movie, further triggers merged into the flags. An ending
// decided meanwhile (by the message in hand, or by another thread) ends it after that message or step.
BurstEnd RunBurst(platform::WPARAM flags, const RenderStep& render, platform::MSG& message) {
    Application& application = Application::Instance();
    ShellState& shell = GetShellState();
    PollPowerQueue();
    if (Ending()) return BurstEnd::Quit;
    if (ondrel::Movie* movie = application.GetRootMovie()) movie->UpdateReset();
    bool more = true;
    while (more) {
        if (!platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            const bool force = Forced(flags);
            flags &= ~RenderTrigger::ForceNext;
            more = render(force) != 0;
            message.message = platform::WM_NULL;
        } else if (message.message == WM_RENDER_TRIGGER) {
            flags |= message.wParam;
        } else if (message.message == platform::WM_MOUSEMOVE) {
            ondrel::Movie* movie = application.GetRootMovie();
            if (application.IsInputProcessingAllowed() && movie != nullptr) {
                movie->ProcessMouseEvent(ondrel::MouseEvent::Move, platform::GET_X_LPARAM(message.lParam),
                                         platform::GET_Y_LPARAM(message.lParam));
            }
            more = render(false) != 0;
        } else {
            Dispatch(message);
        }
        if (Ending()) return BurstEnd::Quit;
        if (shell.destroyed) break;
        if (PollPowerQueue()) more = true;
        if (Ending()) return BurstEnd::Quit;
        if (shell.destroyed) break;
        if (message.message == platform::WM_QUIT) return BurstEnd::Quit;
    }
    platform::frame_tap::EndOfBurst();
    return BurstEnd::Done;
}

}  // namespace

int RunMessageLoop() {
    return RunMessageLoop([](bool force) { return Application::Instance().UpdateAndRender(force); });
}

int RunMessageLoop(const RenderStep& render) {
    // Registered before the first look at the decision: an ending decided from now on wakes this thread.
    const ShellEndingWakeTarget wakeTarget;
    platform::MSG message{};
    while (!Ending() && platform::GetMessage(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_RENDER_TRIGGER && !GetShellState().destroyed) {
            const platform::WPARAM flags = message.wParam;
            Application& application = Application::Instance();
            if (Forced(flags) || application.GetVisibility() || application.GetTopMost()) {
                if (RunBurst(flags, render, message) == BurstEnd::Quit) break;
                continue;
            }
        }
        Dispatch(message);
    }
    // A quit message nobody decided (posted straight to the thread) ends the loop with its own code.
    return DecidedShellEnding().value_or(static_cast<int>(message.wParam));
}

}  // namespace Parvel
