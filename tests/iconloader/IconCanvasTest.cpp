// The icon thread's drawing objects: the bitmap pair is kept for icons of one size and made again for another.

#include "icons/IconCanvas.h"

#include "platform/Gdi.h"

#include <gtest/gtest.h>

namespace {

using Orvo::Services::Launcher::IconCanvas;
using namespace platform;

class IconCanvasTest : public testing::Test {
protected:
    void TearDown() override { gdi_simulation::Reset(); }

    // A 2 x 2 icon: red on the left, transparent on the right.
    HICON icon_ = icon_simulation::CreateIcon(2, 2, {0xFF0000, 0, 0xFF0000, 0}, {false, true, false, true});
};

TEST_F(IconCanvasTest, TheBitmapPairIsKeptForOneSizeAndMadeAgainForAnother) {
    const std::size_t before = gdi_simulation::LiveObjectCount();
    {
        IconCanvas canvas;
        const auto first = canvas.Render(icon_, 32, 32);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(gdi_simulation::LiveObjectCount(), before + 3) << "the context and two bitmaps";

        // Nothing is made for a second icon of the same size, so a failing creation goes unnoticed...
        gdi_simulation::FailCreateDIBSection();
        ASSERT_NE(canvas.Render(icon_, 32, 32), nullptr);
        // ...while another size needs a new pair: its mask bitmap fails, so does the icon.
        EXPECT_EQ(canvas.Render(icon_, 48, 48), nullptr);
        EXPECT_EQ(gdi_simulation::LiveObjectCount(), before + 1) << "a failed pair leaves nothing behind";
        gdi_simulation::FailCreateDIBSection(2);
        EXPECT_EQ(canvas.Render(icon_, 48, 48), nullptr) << "the colour bitmap fails";
        EXPECT_EQ(gdi_simulation::LiveObjectCount(), before + 1);

        const auto large = canvas.Render(icon_, 48, 48);
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(large->width, 48);
        EXPECT_EQ(large->pixels.size(), 48u * 48u);
        // Bottom-up rows: the first pixel is the bottom left (opaque red), the last the top right (transparent).
        EXPECT_EQ(large->pixels.front(), 0xFFFF0000u);
        EXPECT_EQ(large->pixels.back() >> 24, 0u);
        EXPECT_EQ(first->width, 32) << "pixels already handed out stay as they were";
    }
    EXPECT_EQ(gdi_simulation::LiveObjectCount(), before);
}

TEST_F(IconCanvasTest, NoContextNoIcon) {
    gdi_simulation::FailCreateCompatibleDC();
    IconCanvas canvas;
    EXPECT_EQ(canvas.Render(icon_, 32, 32), nullptr);
    EXPECT_EQ(canvas.Render(icon_, 0, 32), nullptr);
}

}  // namespace
