// Caption measurement in a text node's font, wrapped at the node's width.

#include "LunetHelper.h"

#include "kit/HostFileCopy.h"
#include "kit/ScopedDeviceRoot.h"

#include "ondrel/FontResource.h"
#include "ondrel/GLESText.h"
#include "platform/TextDraw.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lunettest {
namespace {

using Bstrlib::BString;
using Parvel::Services::Lunet::LunetHelper;
namespace fs = std::filesystem;

TEST(LunetHelper, WrappedCaptionTakesSeveralLines) {
    testkit::ScopedDeviceRoot device;
    fs::create_directories(device.path() / "fonts");
    testkit::PlaceHostFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", device.path() / "fonts" / "serif.ttf");
    const BString caption(u"World clock with three cities");

    ondrel::GLESText node;
    node.SetSize({tarnwell::fixed::FromInt(80), tarnwell::fixed::FromInt(20)});
    // The right edge of 80 matches the node's width. The bottom may start at 0 because DT_CALCRECT
    // draws nothing and returns the rectangle the text needs.
    const platform::Rect narrow{0, 0, 80, 0};
    const platform::UINT flags = platform::DT_CALCRECT | platform::DT_WORDBREAK;
    EXPECT_EQ(LunetHelper::GetStringHeight(&node, caption),
              platform::MeasureText(nullptr, Bstrlib::View(caption), narrow, flags).bottom)
        << "no font path: the default font, as the node draws";

    node.SetFontPath(BString(u"\\fonts\\serif.ttf"));
    node.SetFontSize(16);
    // Loaded separately with the node's path and size, so the expected numbers come from measuring
    // directly and not through the helper.
    ondrel::FontResource font;
    ASSERT_TRUE(font.Load(BString(u"\\fonts\\serif.ttf"), BString(), 16, false, false, false, false));
    const platform::Rect measured = platform::MeasureText(font, Bstrlib::View(caption), narrow, flags);
    // Without DT_WORDBREAK the caption stays on one line, which gives the height to compare with.
    const platform::Rect oneLine = platform::MeasureText(font, Bstrlib::View(caption), {}, platform::DT_CALCRECT);
    EXPECT_EQ(LunetHelper::GetStringWidth(&node, caption), measured.right);
    EXPECT_EQ(LunetHelper::GetStringHeight(&node, caption), measured.bottom);
    // Makes sure the caption really wraps; if it fitted on one line, the equal heights above would
    // say nothing about the node's width being used.
    EXPECT_GE(measured.bottom, 2 * oneLine.bottom) << "wider than the node: it wraps";
    EXPECT_LE(measured.right, 80);
    // A null node is allowed and measures as 0.
    EXPECT_EQ(LunetHelper::GetStringWidth(nullptr, caption), 0);
}

}  // namespace
}  // namespace lunettest
