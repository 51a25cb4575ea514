#pragma once
// The icon loader's surroundings: a device root, a fake clock, the test's thread as the UI thread, a counting
// icon provider ("\none..." paths have no icon) and the debug output. Threads are the host's unless a test
// installs the manual launcher.

#include "AsyncIconLoader.h"
#include "IconLoader.h"

#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"
#include "kit/TempDeviceRoot.h"
#include "kit/UiThread.h"
#include "platform/Gdi.h"
#include "platform/ShellFiles.h"

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What OnComplete reported, in order.
struct CompletionRecorder {
    std::vector<std::pair<Parvel::IO::TaskReference, bool>> completions;
    void OnComplete(Parvel::IO::TaskReference task, bool success) { completions.emplace_back(std::move(task), success); }
};

class IconLoaderFixture : public TempDeviceRoot {
protected:
    using IconLoader = Orvo::Services::Launcher::IconLoader;
    using AsyncIconLoader = Orvo::Services::Launcher::AsyncIconLoader;
    using Task = boost::intrusive_ptr<AsyncIconLoader>;

    void SetUp() override {
        TempDeviceRoot::SetUp();
        clock_.emplace();
        output_.emplace();
        ui_.emplace();
        platform::shell_simulation::SetIconProvider([this](std::u16string_view path) -> platform::HICON {
            ++shellCalls_;
            if (path.substr(0, 5) == u"\\none") return nullptr;
            // A 2 x 2 icon: its colour tells the paths apart by length; the right column is transparent.
            const std::uint32_t colour = 0x00100000u * static_cast<std::uint32_t>(path.size() % 16);
            return platform::icon_simulation::CreateIcon(2, 2, {colour, 0, colour, 0}, {false, true, false, true});
        });
    }
    void TearDown() override {
        platform::shell_simulation::SetIconProvider({});
        platform::gdi_simulation::SetIconSize(32);
        platform::gdi_simulation::Reset();
        ui_.reset();
        output_.reset();
        clock_.reset();
        TempDeviceRoot::TearDown();
    }

    // A task held by the test, with its completions recorded.
    Task NewTask() {
        Task task(new AsyncIconLoader);
        task->OnComplete.Connect(&recorder_, &CompletionRecorder::OnComplete);
        return task;
    }

    // Settings without delays: a thread ends as soon as it finds the queue empty.
    static IconLoader::Settings Immediate() {
        IconLoader::Settings settings;
        settings.firstThreadDelay = 0;
        settings.requestPause = 0;
        settings.idleTimeout = 0;
        return settings;
    }

    int Pump() { return ui_->Pump(); }
    std::string Output() const { return output_->utf8(); }

    std::optional<testkit::FakeClock> clock_;
    std::optional<testkit::DebugOutputCapture> output_;
    std::optional<uithread::UiThread> ui_;
    CompletionRecorder recorder_;
    std::atomic<int> shellCalls_{0};
};
