/*
 * Publishes the widget service's registry state and sends its window messages that carry no
 * arguments. Construction subscribes to the visibility source and then reports the current state.
 * Each later change reports again, and destruction unsubscribes before it decides about a last
 * report. GetAllWidgets refills the one list that its collections share and that OpenWidget takes
 * its index from, so an index counts against the latest refill.
 */
#include "LunetManager.h"

#include "Parvel/Application.h"

#include "platform/DebugOutput.h"
#include "platform/Messages.h"
#include "platform/ServiceSend.h"
#include "platform/Text.h"
#include "platform/Window.h"

#include <stdexcept>

namespace Parvel::Services::Lunet {

namespace {

using Bstrlib::BString;
using platform::UINT;

// Numbers for the "LunetService" window only: LunetServiceWrapper.cpp sends WM_USER + 100 to a
// different window with another meaning.
constexpr UINT kHardAlert = platform::WM_USER + 100;
constexpr UINT kShown = platform::WM_USER + 107;
constexpr UINT kHidden = platform::WM_USER + 108;
constexpr UINT kTryAgain = platform::WM_USER + 109;

// Managers alive: a manager that goes while another shows the widgets must not tell the service they are
// hidden.
int g_liveManagers = 0;

void Trace(const char16_t* text) { platform::OutputDebugString(text); }

// The command window is looked up at every send; a missing window makes the send do nothing.
void SendToService(UINT message) {
    platform::SendWithTimeout(platform::FindWindow(u"LunetService", nullptr), message, 0, 0);
}

// The comparison is unsigned, so 2 gives STATUS_EXCEPTION, while 3 or 0xFFFFFFFF falls back to
// STATUS_OK.
WIDGETMANAGER_STATUS ToStatus(const unsigned int& stored) {
    return stored <= STATUS_EXCEPTION ? static_cast<WIDGETMANAGER_STATUS>(stored) : STATUS_OK;
}

template <class T>
using Value = std::unique_ptr<RegistryValue<T, T>>;

template <class T>
Value<T> Watched(const boost::shared_ptr<RegistryKey>& key, const char16_t* name) {
    return std::make_unique<RegistryValue<T, T>>(key, BString(name));
}

// Both members refer to the application itself, so it must outlive each manager built from them.
ShellVisibility ApplicationVisibility() {
    Application& application = Application::Instance();
    return {application.OnVisibilityChanged, [&application] { return application.IsVisible(); }};
}

}  // namespace

LunetManager::LunetManager() : LunetManager(ApplicationVisibility()) {}

// m_key is declared first in the class and so is built first; the registry values below all take
// it.
LunetManager::LunetManager(ShellVisibility visibility)
    : m_key(new RegistryKey(platform::HKEY_LOCAL_MACHINE, BString(u"Software\\Orvo\\Parvel\\Lunet"))),
      m_widgets(std::make_shared<WidgetList>()),
      m_service(std::make_shared<LunetServiceWrapper>()),
      m_NotifyWidgets(Watched<unsigned int>(m_key, u"NotifyWidgets")),
      m_WidgetsChanged(Watched<unsigned int>(m_key, u"Changed")),
      m_Shutdown(std::make_unique<RegistryValue<unsigned int, WIDGETMANAGER_STATUS>>(m_key, BString(u"Shutdown"),
                                                                                     &ToStatus)),
      m_AlartCount(Watched<unsigned int>(m_key, u"AlartCount")),
      m_LunetPageUrl(Watched<BString>(m_key, u"LunetPageUrl")),
      m_LunetInfoUrl(Watched<BString>(m_key, u"LunetInfoUrl")),
      m_visibility(std::move(visibility)) {
    ++g_liveManagers;
    m_visibility.changed.Connect(this, &LunetManager::OnVisibilityChanged);
    OnVisibilityChanged();
}

LunetManager::~LunetManager() {
    // Disconnecting comes first, so no visibility change reaches a manager that is going away.
    m_visibility.changed.Disconnect(this, &LunetManager::OnVisibilityChanged);
    // Every manager that goes says "hidden", unless another one lives while the shell is visible: that one
    // shows the widgets, and "hidden" would stop them under the user's eyes.
    const bool anotherShows = --g_liveManagers > 0 && m_visibility.isVisible();
    // With two managers and a visible shell, the first to go leaves a count of 1 and sends
    // nothing; the second leaves 0 and sends kHidden without asking for visibility.
    if (!anotherShows) SendToService(kHidden);
}

void LunetManager::OnVisibilityChanged() { SendToService(m_visibility.isVisible() ? kShown : kHidden); }

boost::intrusive_ptr<WidgetCollection> LunetManager::GetAllWidgets() {
    // GetWidgets only appends, so without this the old widgets would stay in front. Clearing in
    // place keeps the vector that earlier collections hold.
    m_widgets->clear();
    m_service->GetWidgets(*m_widgets);
    return new WidgetCollection(m_widgets);
}

bool LunetManager::OpenWidget(int mode, std::uint32_t index) {
    Trace(u"[LunetManager] -LunetManager OpenWidget\r\n");
    if (mode != WIDGE_MODE_OPEN) {
        Trace(u"[LunetManager] -LunetManager OpenWidget end\r\n");
        return m_service->OpenWidget(mode, 0);
    }
    // Also catches index 0 on a list that is empty or was never filled.
    if (index >= m_widgets->size()) throw std::out_of_range("vector");
    // The list index is not the record number: if record 1 had no icon, index 1 holds record 2, so
    // the id comes from the widget.
    const std::uint32_t widgetId = (*m_widgets)[index]->widgetId;
    platform::OutputDebugString(
        platform::Format(u"[LunetManager] -LunetManager OpenWidget _widgetId = %d\r\n", widgetId));
    return m_service->OpenWidget(WIDGE_MODE_OPEN, widgetId);
}

void LunetManager::OpenHardAlert() { SendToService(kHardAlert); }

void LunetManager::TryAgain() {
    Trace(u"[LunetManager] -LunetManager TryAgain\r\n");
    SendToService(kTryAgain);
}

}  // namespace Parvel::Services::Lunet
