// The tray-icon mirror: the records the shell proxy publishes, packed into entries with their images and
// debug lines; taps passed back to the owners; failures of the shared memory and of drawing.

#include "CShellNotifyIcon.h"
#include "MachineStatusFixture.h"

#include "kit/DebugOutputCapture.h"
#include "kit/RecordingWindow.h"
#include "kit/ShellProxy.h"

#include "platform/FileMapping.h"
#include "platform/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Parvel::Services::ShellNotifyIcon::CShellNotifyIcon;
using testkit::TrayRecord;
using namespace platform;

// Drives the tray mirror from both ends: a shell proxy publishes four record slots, and a
// recording window stands for the owner of the icons. InitializeShareMemory starts the watch and
// queues a first refresh; each later Publish leads to another once the UI thread is settled, and
// OnUpdate tells listeners. The tests then look at the entries through GetIconImage, tap them
// through SendEvent and read the window's messages. Debug output is compared as well, since it
// shows the order in which slots were visited.
struct UpdateCounter {
    void OnUpdate() { ++count; }
    int count = 0;
};

class NotifyIconTest : public machinetest::MachineStatusFixture {
protected:
    NotifyIconTest() {
        icon_ = icon_simulation::CreateIcon(2, 2, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF},
                                            {false, true, false, true});
    }
    // The tray under test is a local of the test body and is gone by now, so the icon can be
    // destroyed and the simulated failures cleared.
    ~NotifyIconTest() override {
        DestroyIcon(icon_);
        file_mapping_simulation::Reset();
        gdi_simulation::Reset();
    }

    // The debug lines written so far, without their CR LF.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string text = debug_.utf8();
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(text.substr(start, end - start));
        }
        // The loop leaves start just after the last CR LF. A tail without one would be missing
        // from the result, so it is reported here.
        EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
        return lines;
    }
    static std::string Hex(HICON icon) {
        char text[32];
        // The handle is cut to an unsigned and printed in lower-case hex without padding, because
        // the debug lines it is compared with spell it that way.
        std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(icon)));
        return text;
    }
    // Flag 0x2 marks the icon field as filled in; a record with another flag is not shown even if
    // it carries an icon.
    TrayRecord Icon(DWORD message, UINT identifier, UINT callback) const {
        return TrayRecord{message, owner_.hwnd(), identifier, 0x2, callback, icon_};
    }

    testkit::ShellProxy proxy_;
    testkit::RecordingWindow owner_;
    HICON icon_;
    testkit::DebugOutputCapture debug_;
};

TEST_F(NotifyIconTest, UsableRecordsArePackedToTheFrontWithTheirDebugLinesInSlotOrder) {
    CShellNotifyIcon tray;
    UpdateCounter updates;
    tray.OnUpdate.Connect(&updates, &UpdateCounter::OnUpdate);
    tray.InitializeShareMemory();
    ui_.Settle();
    EXPECT_EQ(updates.count, 1) << "the first refresh follows at once";
    // The constructor and the first refresh have written lines already; clearing them makes the
    // list below start with the notice for Publish.
    debug_.clear();

    // Slots 0 and 2 are usable, slot 1 is empty and slot 3 carries message 2. Two entries result,
    // 0 from slot 0 and 1 from slot 2. Slot 3 is logged but gets no "Get image" line, as its icon
    // is not drawn.
    proxy_.Publish({Icon(0, 7, 0x8001), std::nullopt, Icon(0, 9, 0x8002), Icon(2, 11, 0x8003)});
    ui_.Settle();
    EXPECT_EQ(updates.count, 2);
    const std::string prefix = ">> [CShellNotifyIcon::GetAPIHookInfo()] - ";
    const std::string icon = Hex(icon_);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           ">> [CShellNotifyIcon::NotifyCallbackProcedure()] - Done",
                           prefix + "(0) - dwMessage(0), hIcon(" + icon + ") ",
                           prefix + "(0)Get image",
                           prefix + "(1)No Data",
                           prefix + "(2) - dwMessage(0), hIcon(" + icon + ") ",
                           prefix + "(2)Get image",
                           prefix + "(3) - dwMessage(2), hIcon(" + icon + ") ",
                           prefix + "Done",
                       }));
    const auto first = tray.GetIconImage(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 32);
    EXPECT_EQ(first->GetHeight(), 32);
    // One reference belongs to the entry and one to first, so the image outlives a refresh that
    // replaces the entry.
    EXPECT_GE(first->GetReferenceCount(), 2) << "the caller holds its own reference";
    EXPECT_NE(tray.GetIconImage(1), nullptr);
    EXPECT_EQ(tray.GetIconImage(2), nullptr);
    EXPECT_EQ(tray.GetIconImage(3), nullptr);

    // Entry 1 came from slot 2: its tap goes with slot 2's identifier and message.
    owner_.clear();
    tray.SendEvent(1);
    ui_.Pump();
    EXPECT_EQ(owner_.messages(0x8002), (std::vector<testkit::RecordingWindow::Message>{{0x8002, 9, 513}}));
}

TEST_F(NotifyIconTest, RecordsWithoutAnIconOrWithADeleteAreNotShown) {
    CShellNotifyIcon tray;
    tray.InitializeShareMemory();
    // The first two records each miss one half of the condition: noFlag has an icon without the
    // flag, noIcon has the flag without an icon.
    TrayRecord noFlag = Icon(1, 1, 0x8001);
    noFlag.flags = 0x1;
    TrayRecord noIcon = Icon(0, 2, 0x8001);
    noIcon.icon = nullptr;
    proxy_.Publish({noFlag, noIcon, Icon(2, 3, 0x8001), Icon(3, 4, 0x8001)});
    ui_.Settle();
    for (int index = 0; index < 4; ++index) EXPECT_EQ(tray.GetIconImage(index), nullptr) << index;
    // The usable record sits in the last slot and still lands in entry 0, since packing skips the
    // three empty slots.
    proxy_.Publish({std::nullopt, std::nullopt, std::nullopt, Icon(1, 5, 0x8001)});
    ui_.Settle();
    EXPECT_NE(tray.GetIconImage(0), nullptr) << "a modified record with its icon is shown";
}

TEST_F(NotifyIconTest, IndexesOutsideTheFourEntriesGiveNothing) {
    CShellNotifyIcon tray;
    tray.InitializeShareMemory();
    // With all four slots filled, index 3 is a real entry, so the nulls for 4 and -1 come from the
    // bounds and not from an empty place.
    proxy_.Publish({Icon(0, 1, 0x8001), Icon(0, 2, 0x8001), Icon(0, 3, 0x8001), Icon(0, 4, 0x8001)});
    ui_.Settle();
    EXPECT_NE(tray.GetIconImage(3), nullptr);
    EXPECT_EQ(tray.GetIconImage(4), nullptr);
    EXPECT_EQ(tray.GetIconImage(-1), nullptr);
    owner_.clear();
    tray.SendEvent(4);
    tray.SendEvent(-1);
    ui_.Pump();
    EXPECT_TRUE(owner_.messages(0x8001).empty());
}

TEST_F(NotifyIconTest, OneTapPostsExactlyOneMessage) {
    CShellNotifyIcon tray;
    tray.InitializeShareMemory();
    proxy_.Publish({Icon(0, 42, 0x8123), std::nullopt, std::nullopt, std::nullopt});
    ui_.Settle();
    owner_.clear();
    tray.SendEvent(0);
    ui_.Pump();
    // The whole message list is compared, not just one callback number, so an extra message of
    // another kind would fail too.
    EXPECT_EQ(owner_.messages(), (std::vector<testkit::RecordingWindow::Message>{{0x8123, 42, 513}}));
}

TEST_F(NotifyIconTest, AnIconThatCannotBeDrawnKeepsItsEntryButNoTap) {
    CShellNotifyIcon tray;
    tray.InitializeShareMemory();
    // The first refresh is finished before the failure is armed, so the failed drawing belongs to
    // the records published next.
    ui_.Settle();
    gdi_simulation::FailCreateDIBSection(1);
    proxy_.Publish({Icon(0, 1, 0x8001), Icon(0, 2, 0x8002), std::nullopt, std::nullopt});
    ui_.Settle();
    EXPECT_EQ(tray.GetIconImage(0), nullptr);
    EXPECT_NE(tray.GetIconImage(1), nullptr) << "the second record still takes entry 1";
    owner_.clear();
    // The record has a valid owner and callback; the missing image alone is what stops the tap.
    tray.SendEvent(0);
    ui_.Pump();
    EXPECT_TRUE(owner_.messages(0x8001).empty());
}

TEST_F(NotifyIconTest, DestructionDropsAQueuedRefreshAndReleasesTheSharedMemory) {
    // Views are counted from a baseline, so those already open do not matter: the tray adds two
    // and has to give both back.
    const std::size_t views = file_mapping_simulation::OpenViewCount();
    UpdateCounter updates;
    {
        CShellNotifyIcon tray;
        tray.OnUpdate.Connect(&updates, &UpdateCounter::OnUpdate);
        tray.InitializeShareMemory();
        EXPECT_EQ(file_mapping_simulation::OpenViewCount(), views + 2);
        // The refresh must be in the queue before the block ends, or there would be nothing for
        // Pump to take and drop.
        WaitForRegistryNotifications();
    }
    EXPECT_EQ(ui_.Pump(), 1) << "the first refresh is taken and dropped";
    EXPECT_EQ(updates.count, 0);
    EXPECT_EQ(file_mapping_simulation::OpenViewCount(), views);
    const std::vector<std::string> lines = Lines();
    // The size is checked first because size() - 2 would wrap around on a shorter list.
    ASSERT_GE(lines.size(), 2u);
    // The shared memory is released from within the destructor, so its line comes just before the
    // destructor's own.
    EXPECT_EQ(lines[lines.size() - 2], ">> [CShellNotifyIcon::DeInitShareMemory()] - Done");
    EXPECT_EQ(lines.back(), ">> [CShellNotifyIcon::~CShellNotifyIcon()] - Done");
    // The proxy's later notices reach nobody.
    proxy_.Publish({Icon(0, 1, 0x8001), std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(ui_.Settle(), 0);
}

TEST_F(NotifyIconTest, SharedMemoryThatCannotBeHadLeavesAnObjectThatShowsNothing) {
    for (const bool failMapping : {true, false}) {
        // Each pass starts with an empty capture, which makes lines[0] the constructor's line of
        // this tray.
        debug_.clear();
        if (failMapping) {
            file_mapping_simulation::FailCreate(2);
        } else {
            file_mapping_simulation::FailMap(1);
        }
        CShellNotifyIcon tray;
        UpdateCounter updates;
        tray.OnUpdate.Connect(&updates, &UpdateCounter::OnUpdate);
        tray.InitializeShareMemory();
        proxy_.Publish({Icon(0, 1, 0x8001), std::nullopt, std::nullopt, std::nullopt});
        ui_.Settle();
        EXPECT_EQ(updates.count, 0) << "no watch, no refresh";
        EXPECT_EQ(tray.GetIconImage(0), nullptr);
        tray.SendEvent(0);
        const std::vector<std::string> lines = Lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], ">> [CShellNotifyIcon::CShellNotifyIcon()] - Done(iIconWidth : 32, iIconHeight : 32)");
        EXPECT_EQ(lines[1], ">> [CShellNotifyIcon::InitializeShareMemory()] - Initialize share memory error");
        // The refresh is called directly, as no watch will do it. With no records to read it must
        // still run through to its last line.
        tray.GetAPIHookInfo();
        EXPECT_EQ(Lines().back(), ">> [CShellNotifyIcon::GetAPIHookInfo()] - Done");
    }
}

TEST_F(NotifyIconTest, ASecondInitializeIsIgnored) {
    CShellNotifyIcon tray;
    tray.InitializeShareMemory();
    const std::size_t views = file_mapping_simulation::OpenViewCount();
    tray.InitializeShareMemory();
    EXPECT_EQ(file_mapping_simulation::OpenViewCount(), views);
    // The second call neither opens views nor queues another refresh, so a single entry is
    // waiting.
    EXPECT_EQ(ui_.Settle(), 1) << "one first refresh";
}

}  // namespace
