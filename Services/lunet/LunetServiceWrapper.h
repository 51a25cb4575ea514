#pragma once
// The home screen's client of the running Lunet widget service. It keeps no state: every call finds the
// service window of class "LunetServiceDll" again and opens and closes the shared areas itself. Each send
// gives up after platform::kServiceSendTimeoutMilliseconds, so a hung service cannot block the UI thread.
// UI thread only.

#include "Widget.h"

namespace Parvel::Services::Lunet {

// The screens the service can open.
enum WIDGET_Mode : int {
    WIDGE_MODE_GALLERY = 0,
    WIDGE_MODE_MANAGER = 1,
    WIDGE_MODE_SETTINGS = 2,
    WIDGE_MODE_OPEN = 3,
};

class LunetServiceWrapper {
public:
    // Asks the service for its list and each widget's icon and appends one Widget per widget whose icon area
    // opened, in record order (positions keep gaps for those left out). Returns 0 in every case.
    int GetWidgets(WidgetList& list);
    // Asks the service to open a screen; id is used only with WIDGE_MODE_OPEN, an unknown mode sends
    // nothing. Returns true in every case.
    bool OpenWidget(int mode, std::uint32_t id);
};

}  // namespace Parvel::Services::Lunet
