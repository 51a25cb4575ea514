// The application's soft-key operations: the current pair on the menu bar, a stack per side for saving and
// restoring pairs, and the lock that lets a modal page own the keys while changes meant for the page below
// wait for the unlock.

#include "Parvel/Application.h"

#include "platform/ShellLibrary.h"
#include "platform/Window.h"
#include "tarnwell/lua/LuaStateContext.h"

namespace Parvel {

void* Softkey::s_pvSwigType = nullptr;

void Application::SetSoftkey(int index, const Softkey& softkey) {
    std::vector<Softkey>& stack = index == kLeftSoftkey ? leftStack_ : rightStack_;
    if (softkeysLocked_) {
        // The change is for the page below the lock: it replaces what the unlock will restore.
        if (stack.empty()) {
            stack.push_back(softkey);
        } else {
            stack.back() = softkey;
        }
        return;
    }
    (index == kLeftSoftkey ? leftSoftkey_ : rightSoftkey_) = softkey;
    ShowSoftkeyText(index, softkey.text);
    savedAddress_ = Bstrlib::BString();
}

void Application::ShowSoftkeyText(int index, const Bstrlib::BString& text) {
    if (menuBar_ == nullptr) return;
    platform::TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    info.dwMask = platform::TBIF_TEXT;
    info.pszText = text.data();
    info.cchText = text.length();
    const int button = index == kLeftSoftkey ? platform::kLeftSoftKeyButton : platform::kRightSoftKeyButton;
    platform::SendMessage(menuBar_, platform::TB_SETBUTTONINFO, static_cast<platform::WPARAM>(button),
                          reinterpret_cast<platform::LPARAM>(&info));
}

void Application::SaveSoftkeyState() {
    leftStack_.push_back(leftSoftkey_);
    rightStack_.push_back(rightSoftkey_);
}

void Application::RestoreSoftkeySate() {
    if (leftStack_.empty()) {
        applicationLog_->Stream(0)->GetStream() << u"Attempted to restore a LSK that isn't in the stack!";
    } else {
        SetSoftkey(kLeftSoftkey, leftStack_.back());
        leftStack_.pop_back();
    }
    if (rightStack_.empty()) {
        applicationLog_->Stream(0)->GetStream() << u"Attempted to restore a RSK that isn't in the stack!";
    } else {
        SetSoftkey(kRightSoftkey, rightStack_.back());
        rightStack_.pop_back();
    }
}

void Application::LockSoftkeyState(const Softkey& left, const Softkey& right) {
    if (softkeysLocked_) {
        softkeysLocked_ = false;
        RestoreSoftkeySate();
    }
    SaveSoftkeyState();
    SetSoftkey(kLeftSoftkey, left);
    SetSoftkey(kRightSoftkey, right);
    softkeysLocked_ = true;
}

void Application::UnlockSoftkeyState() {
    softkeysLocked_ = false;
    RestoreSoftkeySate();
}

void Application::OnSoftkeyCommand(int index) {
    if (!inputEnabled_) return;
    const platform::HWND foreground = platform::GetForegroundWindow();
    platform::DWORD foregroundProcess = 0;
    platform::GetWindowThreadProcessId(foreground, &foregroundProcess);
    if (foreground != nullptr && foregroundProcess != platform::GetCurrentProcessId() && !GetVisibility()) {
        platform::ShowWindow(window_, platform::SW_SHOWNORMAL);
        platform::SetForegroundWindow(window_);
    }
    if (index != kLeftSoftkey && index != kRightSoftkey) return;
    // A copy: the callback may set new soft keys.
    const Softkey key = index == kLeftSoftkey ? leftSoftkey_ : rightSoftkey_;
    if (!key.connect.IsSet()) return;
    lua_State* state = key.connect.GetRecord()->GetState();
    tarnwell::LuaStateContext* context = lua_getawesomedata(state);
    if (context == nullptr) return;
    context->Push(key.connect);
    context->Push(key.context);
    context->Call(1, 0);
}

void Application::ClearSoftkeyStacks() {
    leftStack_.clear();
    rightStack_.clear();
}

}  // namespace Parvel
