#pragma once
// The Lunet widget service as a simulated outside program: while a simulator lives, a thread of its own owns
// the service's two windows, of classes "LunetServiceDll" (the widget list and icons) and "LunetService" (the
// manager's commands), and records every message they take. On WM_USER+100 to "LunetServiceDll" it lays the
// described bytes into the shared area "WIDGETDATA"; on WM_USER+101 the icon bytes described for the widget
// id in wParam into "ICONDATA" (zeros for an id without icon). The service holds both areas open while it
// lives, so their contents survive between requests. It stays awake (polling its queue) for a moment after each
// message, so a client's back-to-back requests are answered without waking it.

#include "platform/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::lunet_simulation {

inline constexpr const char16_t* kListWindowClass = u"LunetServiceDll";
inline constexpr const char16_t* kCommandWindowClass = u"LunetService";
inline constexpr std::size_t kWidgetDataBytes = 5000;
inline constexpr std::size_t kIconDataBytes = 16384;

struct Description {
    std::vector<std::uint8_t> widgetData;  // laid at the start of "WIDGETDATA" (cut at its size), rest zero
    std::map<DWORD, std::vector<std::uint8_t>> icons;  // by widget id, laid at the start of "ICONDATA"
    bool hung = false;  // the windows take no message until Release()
};

struct Message {
    std::u16string_view windowClass;  // kListWindowClass or kCommandWindowClass
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WidgetService {
public:
    // Opens the windows and the shared areas on the service's thread before it returns.
    explicit WidgetService(Description description);
    // Releases a hung service, ends its thread, closes its windows and areas.
    ~WidgetService();
    WidgetService(const WidgetService&) = delete;
    WidgetService& operator=(const WidgetService&) = delete;

    // Replaces what the next requests lay into the areas.
    void Describe(Description description);
    // A hung service takes its messages from now on (those that timed out too).
    void Release();
    // The messages taken so far, in order.
    std::vector<Message> messages() const;
    void clearMessages();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace platform::lunet_simulation
