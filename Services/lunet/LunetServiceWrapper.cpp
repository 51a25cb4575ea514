#include "LunetServiceWrapper.h"

#include "WidgetData.h"

#include "platform/DebugOutput.h"
#include "platform/FileMapping.h"
#include "platform/Handles.h"
#include "platform/Messages.h"
#include "platform/ServiceSend.h"
#include "platform/Text.h"
#include "platform/Window.h"

#include <array>
#include <cstring>

namespace Parvel::Services::Lunet {

namespace {

using namespace platform;

constexpr UINT kBeginList = WM_USER + 105;
constexpr UINT kFillWidgetData = WM_USER + 100;
constexpr UINT kFillIcon = WM_USER + 101;
constexpr UINT kOpen = WM_USER + 102;
constexpr UINT kEndList = WM_USER + 106;

constexpr int kIconSide = 64;
constexpr std::size_t kIconDataSize = kIconSide * kIconSide * 4;

// Formats nothing while debug output is discarded.
template <class... Args>
void Trace(const char16_t* format, const Args&... args) {
    if (!IsDebugOutputEnabled()) return;
    OutputDebugString(Format(format, args...));
}

// The service window of one call. A send that times out means the service hangs: the call sends it nothing
// more, so one hung service costs the UI thread a single time-out, not one per widget.
class ServiceWindow {
public:
    ServiceWindow() : window_(FindWindow(u"LunetServiceDll", nullptr)) {}

    bool found() const { return window_ != nullptr; }
    bool hung() const { return hung_; }

    void send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        if (window_ == nullptr || hung_) return;
        if (!SendWithTimeout(window_, message, wParam, lParam) && IsWindow(window_)) hung_ = true;
    }

private:
    HWND window_;
    bool hung_ = false;
};

// A named paging-file area mapped whole with full access; empty when either step fails.
class SharedArea {
public:
    SharedArea(const char16_t* name, std::size_t size)
        : mapping_(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size),
                                     name)) {
        if (mapping_ != nullptr) view_ = MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, size);
    }
    ~SharedArea() {
        if (view_ != nullptr) UnmapViewOfFile(view_);
        if (mapping_ != nullptr) CloseHandle(mapping_);
    }
    SharedArea(const SharedArea&) = delete;
    SharedArea& operator=(const SharedArea&) = delete;

    const std::uint8_t* bytes() const { return static_cast<const std::uint8_t*>(view_); }

private:
    HANDLE mapping_;
    void* view_ = nullptr;
};

// The widget's icon as the service left it in "ICONDATA", or null when the area cannot be opened. The
// service stores the rows top first, the engine's raw load takes them bottom first. The area is copied out
// whole before the load: the service's thread has just written it, and one long copy streams its bytes
// across, where the load's row-by-row reads would wait on each one.
boost::intrusive_ptr<ondrel::Image> ReadIcon() {
    std::array<std::uint8_t, kIconDataSize> pixels;
    {
        const SharedArea area(u"ICONDATA", kIconDataSize);
        if (area.bytes() == nullptr) return nullptr;
        std::memcpy(pixels.data(), area.bytes(), kIconDataSize);
    }
    boost::intrusive_ptr<ondrel::Image> icon(new ondrel::Image);
    icon->LoadMemory(pixels.data(), kIconSide, kIconSide, 32);
    icon->FlipVertical();
    return icon;
}

}  // namespace

int LunetServiceWrapper::GetWidgets(WidgetList& list) {
    ServiceWindow service;
    service.send(kBeginList, 0);
    service.send(kFillWidgetData, 0);
    if (service.hung()) return 0;

    std::vector<WidgetsClass> records;
    {
        const SharedArea area(u"WIDGETDATA", kWidgetDataSize);
        if (area.bytes() != nullptr) {
            std::array<std::uint8_t, kWidgetDataSize> copy;
            std::memcpy(copy.data(), area.bytes(), kWidgetDataSize);
            records = ParseWidgetData(copy.data(), copy.size());
        }
    }
    for (const WidgetsClass& record : records) {
        Trace(u"Name: %s\n", record.name().c_str());
        Trace(u"Widge ID: %d\n", record.m_nWidgetId);
    }

    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::uint32_t id = records[i].m_nWidgetId;
        service.send(kFillIcon, id);
        if (service.hung()) return 0;
        boost::intrusive_ptr<ondrel::Image> icon = ReadIcon();
        if (icon == nullptr) continue;
        Trace(u"[LunetServiceWrapper] -WidgetsClass.m_nWidgetId = %i\r\n", id);
        list.push_back(std::make_shared<Widget>(std::move(icon), static_cast<std::int32_t>(i), id));
    }
    service.send(kEndList, 0);
    return 0;
}

bool LunetServiceWrapper::OpenWidget(int mode, std::uint32_t id) {
    Trace(u"[LunetServiceWrapper] -start\r\n");
    ServiceWindow service;
    if (!service.found()) Trace(u"[LunetServiceWrapper] -OpenWidget Not found Window\r\n");
    switch (mode) {
        case WIDGE_MODE_GALLERY:
        case WIDGE_MODE_MANAGER:
        case WIDGE_MODE_SETTINGS:
            service.send(kOpen, static_cast<WPARAM>(mode));
            break;
        case WIDGE_MODE_OPEN:
            Trace(u"[LunetServiceWrapper] -OpenWidget MODE_OPEN nIndex = %d\r\n", id);
            service.send(kOpen, WIDGE_MODE_OPEN, static_cast<LPARAM>(id));
            break;
        default:
            break;
    }
    return true;
}

}  // namespace Parvel::Services::Lunet
