// The widget service client against the simulated service: the messages it sends, the widgets it builds,
// a missing or hung service.

#include "OpenMessage.h"
#include "WidgetDataBuilder.h"

#include "LunetServiceWrapper.h"

#include "kit/AdvanceWhileAsleep.h"
#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"

#include "platform/FastAlloc.h"
#include "platform/FileMapping.h"
#include "platform/LunetServiceSimulator.h"
#include "platform/Messages.h"
#include "platform/ServiceSend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace lunettest {
namespace {

using namespace platform;
using Parvel::Services::Lunet::LunetServiceWrapper;
using Parvel::Services::Lunet::WidgetList;
namespace sim = platform::lunet_simulation;

constexpr UINT kBeginList = WM_USER + 105;
constexpr UINT kFillWidgetData = WM_USER + 100;
constexpr UINT kFillIcon = WM_USER + 101;
constexpr UINT kEndList = WM_USER + 106;

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Sent& other) const {
        return message == other.message && wParam == other.wParam && lParam == other.lParam;
    }
};

std::vector<Sent> SentTo(const sim::WidgetService& service, const char16_t* windowClass) {
    std::vector<Sent> sent;
    for (const sim::Message& m : service.messages()) {
        if (m.windowClass == windowClass) sent.push_back({m.message, m.wParam, m.lParam});
    }
    return sent;
}

// An icon whose top row (as the service stores it, first) starts with a marked pixel.
std::vector<std::uint8_t> MarkedIcon(std::uint8_t mark) {
    std::vector<std::uint8_t> icon(sim::kIconDataBytes, 0);
    icon[0] = mark;
    icon[1] = 2;
    icon[2] = 3;
    icon[3] = 4;
    return icon;
}

// The first pixel of the image's top and bottom rows (bytes as stored), through the engine's BMP encoder.
std::array<std::uint32_t, 2> CornerPixels(const ondrel::Image& image) {
    unsigned char* data = nullptr;
    unsigned long length = 0;
    EXPECT_TRUE(image.SaveMemory(&data, &length, ondrel::Image::BMP));
    std::array<std::uint32_t, 2> corners{};
    if (data == nullptr) return corners;
    std::uint32_t offset = 0;
    std::int32_t width = 0, height = 0;
    std::memcpy(&offset, data + 10, 4);
    std::memcpy(&width, data + 18, 4);
    std::memcpy(&height, data + 22, 4);
    std::memcpy(&corners[0], data + offset + static_cast<std::size_t>(height - 1) * width * 4, 4);
    std::memcpy(&corners[1], data + offset, 4);
    fast_free(data);
    return corners;
}

// Every send to the simulated service waits on the manual clock, so a busy machine that holds the service's
// thread back for seconds cannot make one time out; only the hung service's test moves the clock on.
class LunetServiceWrapperTest : public testing::Test {
protected:
    testkit::FakeClock clock_;
};

TEST_F(LunetServiceWrapperTest, BuildsWidgetsFromTheAreas) {
    sim::WidgetService service({WidgetDataBuilder().word(2).record(40, u"Clock").record(41, u"Weather").bytes(),
                                {{40, MarkedIcon(1)}, {41, MarkedIcon(9)}}});
    testkit::DebugOutputCapture output;
    WidgetList list;
    EXPECT_EQ(LunetServiceWrapper().GetWidgets(list), 0);

    const std::vector<Sent> expected = {{kBeginList, 0, 0}, {kFillWidgetData, 0, 0}, {kFillIcon, 40, 0},
                                        {kFillIcon, 41, 0}, {kEndList, 0, 0}};
    EXPECT_EQ(SentTo(service, sim::kListWindowClass), expected);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->position, 1);
    EXPECT_EQ(list[1]->widgetId, 41u);
    ASSERT_NE(list[1]->icon, nullptr);
    EXPECT_EQ(list[1]->icon->GetWidth(), 64);
    EXPECT_EQ(list[1]->icon->GetDepth(), 32);
    // The service's first row is the picture's top row.
    EXPECT_EQ(CornerPixels(*list[1]->icon), (std::array<std::uint32_t, 2>{0x04030209u, 0u}));
    EXPECT_NE(output.text().find(u"Name: Weather\nWidge ID: 41\n"), std::u16string::npos) << output.utf8();
    EXPECT_NE(output.text().find(u"[LunetServiceWrapper] -WidgetsClass.m_nWidgetId = 40\r\n"),
              std::u16string::npos);
}

TEST_F(LunetServiceWrapperTest, EmptyListStillEndsTheRequest) {
    sim::WidgetService service({WidgetDataBuilder().word(0).bytes(), {}});
    WidgetList list;
    LunetServiceWrapper().GetWidgets(list);
    EXPECT_TRUE(list.empty());
    const std::vector<Sent> expected = {{kBeginList, 0, 0}, {kFillWidgetData, 0, 0}, {kEndList, 0, 0}};
    EXPECT_EQ(SentTo(service, sim::kListWindowClass), expected);
}

TEST_F(LunetServiceWrapperTest, IconAreaThatFailsLeavesAGap) {
    sim::WidgetService service(
        {WidgetDataBuilder().word(3).record(1, u"a").record(2, u"b").record(3, u"c").bytes(), {}});
    WidgetList list;
    file_mapping_simulation::FailCreate(3);  // "WIDGETDATA", the first icon, then the second icon fails
    LunetServiceWrapper().GetWidgets(list);
    file_mapping_simulation::Reset();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->position, 0);
    EXPECT_EQ(list[1]->position, 2) << "the widget after the gap keeps its record position";
    EXPECT_EQ(list[1]->widgetId, 3u);
    EXPECT_EQ(file_mapping_simulation::OpenViewCount(), 2u) << "only the service's own views stay open";
}

TEST_F(LunetServiceWrapperTest, WidgetDataThatFailsGivesAnEmptyList) {
    sim::WidgetService service({WidgetDataBuilder().word(1).record(1, u"a").bytes(), {}});
    WidgetList list;
    file_mapping_simulation::FailMap(1);
    LunetServiceWrapper().GetWidgets(list);
    file_mapping_simulation::Reset();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(SentTo(service, sim::kListWindowClass).back(), (Sent{kEndList, 0, 0}));
}

TEST_F(LunetServiceWrapperTest, OpenWidgetSendsTheModeAndForOpenTheId) {
    sim::WidgetService service({});
    testkit::DebugOutputCapture output;
    LunetServiceWrapper client;
    EXPECT_TRUE(client.OpenWidget(0, 77));
    EXPECT_TRUE(client.OpenWidget(3, 77));
    EXPECT_TRUE(client.OpenWidget(5, 77)) << "an unknown mode sends nothing and still succeeds";
    const std::vector<Sent> expected = {{kOpen, 0, 0}, {kOpen, 3, 77}};
    EXPECT_EQ(SentTo(service, sim::kListWindowClass), expected);
    EXPECT_NE(output.text().find(u"[LunetServiceWrapper] -OpenWidget MODE_OPEN nIndex = 77\r\n"),
              std::u16string::npos);
}

TEST_F(LunetServiceWrapperTest, NoServiceWindow) {
    testkit::DebugOutputCapture output;
    WidgetList list;
    LunetServiceWrapper client;
    EXPECT_EQ(client.GetWidgets(list), 0);
    EXPECT_TRUE(list.empty()) << "a fresh area reads as no widgets";
    EXPECT_TRUE(client.OpenWidget(3, 1));
    EXPECT_EQ(output.text(), u"[LunetServiceWrapper] -start\r\n[LunetServiceWrapper] -OpenWidget Not found Window\r\n"
                             u"[LunetServiceWrapper] -OpenWidget MODE_OPEN nIndex = 1\r\n");
}

TEST_F(LunetServiceWrapperTest, HungServiceCostsOneTimeOut) {
    sim::WidgetService service(
        {WidgetDataBuilder().word(2).record(1, u"a").record(2, u"b").bytes(), {}, /*hung=*/true});
    // Time passes in small steps and only while the call waits: the time it saw is what its sends waited,
    // however long a busy machine holds this thread or the call's back.
    const std::int64_t start = clock_.Counter();
    WidgetList list;
    testkit::AdvanceWhileAsleep(clock_, 10, [&list] { LunetServiceWrapper().GetWidgets(list); });
    const std::int64_t waited = clock_.Counter() - start;
    EXPECT_TRUE(list.empty());
    EXPECT_GE(waited, MillisecondsToTicks(kServiceSendTimeoutMilliseconds));
    EXPECT_LT(waited, MillisecondsToTicks(2 * kServiceSendTimeoutMilliseconds)) << "one send gave up, no more sent";
    service.Release();
}

}  // namespace
}  // namespace lunettest
