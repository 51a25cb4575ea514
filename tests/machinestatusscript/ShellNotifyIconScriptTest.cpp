// "shellnotifyicon_svc" in a fresh state: the class, its images as counted engine images, its event handle and
// what a nil object or a wrong index does.

#include "ScriptState.h"

#include "kit/ShellProxy.h"

#include "platform/Gdi.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class ShellNotifyIconScriptTest : public msscript::ScriptState {
protected:
    ShellNotifyIconScriptTest() {
        // The icon is a single pixel, so the 32 by 32 images seen by the tests cannot owe their
        // size to the source. The fixture owns it and destroys it at the end.
        icon_ = icon_simulation::CreateIcon(1, 1, {0x00FF0000}, {false});
        EXPECT_EQ(Run("require 'shellnotifyicon_svc'"), "");
    }
    ~ShellNotifyIconScriptTest() override { DestroyIcon(icon_); }

    testkit::ShellProxy proxy_;
    testkit::RecordingWindow owner_;
    HICON icon_;
};

TEST_F(ShellNotifyIconScriptTest, OnUpdateThenAnImage) {
    // The handler is connected before Initialize, so that the first refresh is counted too.
    // Initialize does not fill the slots at once: an image asked for straight afterwards is nil.
    ASSERT_EQ(Run(R"(
        local expect = require 'expect'
        tray = CShellNotifyIcon()
        updates = 0
        tray.OnUpdate:connect(function() updates = updates + 1 end)
        tray:Initialize()
        expect.eq(tray:GetIconImage(0), nil, "nothing before the first refresh")
    )"), "");
    ui_.Settle();
    // One record is published and the other three slots are empty, so only index 0 can have an
    // image.
    proxy_.Publish({testkit::TrayRecord{0, owner_.hwnd(), 5, 0x2, 0x8005, icon_}, std::nullopt, std::nullopt,
                    std::nullopt});
    ui_.Settle();
    // The count covers both settles together. Indices 1, 4 and -1 give nil: the first is an empty
    // slot, the others lie outside the four. SendEvent takes the same index, and calling it with 4
    // must be harmless.
    EXPECT_EQ(Run(R"(
        local expect = require 'expect'
        expect.eq(updates, 2)
        local image = tray:GetIconImage(0)
        expect.eq(swig_type(image), "ondrel::Image *")
        expect.eq(image:GetWidth(), 32)
        expect.eq(image.Height, 32)
        expect.eq(tray:GetIconImage(1), nil)
        expect.eq(tray:GetIconImage(4), nil)
        expect.eq(tray:GetIconImage(-1), nil)
        tray:SendEvent(0)
        tray:SendEvent(4)
    )"), "");
    // The messages reach the owner window through the queue, so they are pumped before being read.
    ui_.Pump();
    // Exactly one message is expected, with the record's callback number and its id 5.
    // SendEvent(4) must not have added another.
    EXPECT_EQ(owner_.messages(0x8005), (std::vector<testkit::RecordingWindow::Message>{{0x8005, 5, 513}}));
}

TEST_F(ShellNotifyIconScriptTest, AnImageHandleOutlivesTheMirror) {
    // Here the record is published before the object exists, so the first refresh already finds
    // it.
    proxy_.Publish({testkit::TrayRecord{1, owner_.hwnd(), 5, 0x2, 0x8005, icon_}, std::nullopt, std::nullopt,
                    std::nullopt});
    ASSERT_EQ(Run("tray = CShellNotifyIcon() tray:Initialize()"), "");
    ui_.Settle();
    // Leaves only the image and the event handle. Two collections give the tray's finaliser the
    // chance to run before the next chunk uses them.
    ASSERT_EQ(Run("image = tray:GetIconImage(0) event = tray.OnUpdate tray = nil collectgarbage() collectgarbage()"),
              "");
    // The image is read again after the event handle has gone too, so it must not borrow its life
    // from either.
    EXPECT_EQ(Run(R"(
        local expect = require 'expect'
        expect.eq(image:GetWidth(), 32)
        event:connect(function() end)
        event = nil
        collectgarbage() collectgarbage()
        expect.eq(image.Depth, 32)
    )"), "");
}

TEST_F(ShellNotifyIconScriptTest, ANilOrForeignObjectIsArgumentOne) {
    // The receiver may be nil, a number or an object of another class such as Image; each is
    // reported as argument 1. The methods are taken from a real tray, so the lookup itself
    // succeeds.
    EXPECT_EQ(Run(R"(
        local expect = require 'expect'
        local tray = CShellNotifyIcon()
        local methods = getmetatable(tray).__index
        expect.raises("Invalid argument 1", tray.GetIconImage, nil, 0)
        expect.raises("Invalid argument 1", tray.SendEvent, nil, 0)
        expect.raises("Invalid argument 1", tray.Initialize, 12)
        expect.raises("Invalid argument 1", tray.GetIconImage, Image(), 0)
    )"), "");
}

}  // namespace
