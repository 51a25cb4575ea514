#pragma once
// The widget page's manager: the registry state the widget service publishes, the shared widget list, and
// the commands to the service's window of class "LunetService". It tells the service whether the shell is
// visible; a manager that goes tells the service the widgets are hidden, unless another live manager shows
// them (the shell is visible). UI thread only.

#include "LunetServiceWrapper.h"
#include "WidgetCollection.h"

#include "Bstrlib/BString.h"
#include "Registry/RegistryKey.h"
#include "Registry/RegistryValue.h"
#include "tarnwell/event.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>

namespace Parvel::Services::Lunet {

// The service's own state as published in "Shutdown".
enum WIDGETMANAGER_STATUS : int {
    STATUS_OK = 0,
    STATUS_SHUTDOWN = 1,
    STATUS_EXCEPTION = 2,
};

// Where a manager learns whether the shell is visible: the application's event and question.
struct ShellVisibility {
    tarnwell::event<>& changed;
    std::function<bool()> isVisible;
};

class LunetManager {
public:
    // Follows the application's visibility.
    LunetManager();
    // Connects to the visibility source and tells the service the current state at once.
    explicit LunetManager(ShellVisibility visibility);
    // Disconnects and tells the service the widgets are hidden, unless another live manager shows them.
    ~LunetManager();
    LunetManager(const LunetManager&) = delete;
    LunetManager& operator=(const LunetManager&) = delete;

    // Refills the shared list from the service and returns a new collection on it.
    boost::intrusive_ptr<WidgetCollection> GetAllWidgets();
    // Mode WIDGE_MODE_OPEN opens the widget at the list index (std::out_of_range "vector" past the end,
    // nothing sent); other modes open that screen. Answers the client's result.
    bool OpenWidget(int mode, std::uint32_t index);
    void OpenHardAlert();
    void TryAgain();

    RegistryValue<unsigned int, unsigned int>& NotifyWidgets() { return *m_NotifyWidgets; }
    RegistryValue<unsigned int, unsigned int>& WidgetsChanged() { return *m_WidgetsChanged; }
    RegistryValue<unsigned int, WIDGETMANAGER_STATUS>& Shutdown() { return *m_Shutdown; }
    RegistryValue<unsigned int, unsigned int>& AlartCount() { return *m_AlartCount; }
    RegistryValue<Bstrlib::BString, Bstrlib::BString>& LunetPageUrl() { return *m_LunetPageUrl; }
    RegistryValue<Bstrlib::BString, Bstrlib::BString>& LunetInfoUrl() { return *m_LunetInfoUrl; }

private:
    void OnVisibilityChanged();

    const boost::shared_ptr<RegistryKey> m_key;
    const std::shared_ptr<WidgetList> m_widgets;
    const std::shared_ptr<LunetServiceWrapper> m_service;
    std::unique_ptr<RegistryValue<unsigned int, unsigned int>> m_NotifyWidgets;
    std::unique_ptr<RegistryValue<unsigned int, unsigned int>> m_WidgetsChanged;
    std::unique_ptr<RegistryValue<unsigned int, WIDGETMANAGER_STATUS>> m_Shutdown;
    std::unique_ptr<RegistryValue<unsigned int, unsigned int>> m_AlartCount;
    std::unique_ptr<RegistryValue<Bstrlib::BString, Bstrlib::BString>> m_LunetPageUrl;
    std::unique_ptr<RegistryValue<Bstrlib::BString, Bstrlib::BString>> m_LunetInfoUrl;
    ShellVisibility m_visibility;
};

}  // namespace Parvel::Services::Lunet
