#include "items/ParvelItem.h"

#include "ondrel/Component.h"
#include "platform/Registry.h"

#include <algorithm>
#include <memory>

namespace Orvo::Services::Launcher {
namespace {

constexpr const char16_t* kCommandKey = u"\\Software\\Orvo";
constexpr const char16_t* kCommandValue = u"ParvelTestCommandline";
constexpr const char16_t* kSwitchPrefix = u"--switchtopage Parvel://";

// Whether the page name stays one plain argument of a command line.
bool IsPlainPageName(const Bstrlib::BString& page) {
    const std::u16string_view units = Bstrlib::View(page);
    return std::none_of(units.begin(), units.end(),
                        [](char16_t unit) { return unit <= u' ' || unit == u'"' || unit == 0x7F; });
}

}  // namespace

ParvelItem::ParvelItem(const Bstrlib::BString& name, std::int32_t index, const Bstrlib::BString& pagePath,
                       const Bstrlib::BString& previewCharacter, const Bstrlib::BString& previewLibrary)
    : pagePath_(pagePath), previewCharacter_(previewCharacter), previewLibrary_(previewLibrary) {
    SetName(name);
    SetIndex(index);
}

bool ParvelItem::Launch() const {
    if (!IsPlainPageName(pagePath_)) return false;
    platform::HKEY key = nullptr;
    if (platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, kCommandKey, &key, nullptr) != platform::ERROR_SUCCESS) {
        return false;
    }
    const Bstrlib::BString line = Bstrlib::BString(kSwitchPrefix) + pagePath_;
    // The text goes without its terminating zero, as the shell's watcher expects.
    const platform::LONG written = platform::RegSetValueEx(key, kCommandValue, platform::REG_SZ,
                                                           reinterpret_cast<const platform::BYTE*>(line.data()),
                                                           static_cast<platform::DWORD>(line.length()) * 2);
    // Saved before it is reported written: the line is on disk for the shell however the shell ends.
    const bool saved = written == platform::ERROR_SUCCESS && platform::RegFlushKey(key) == platform::ERROR_SUCCESS;
    platform::RegCloseKey(key);
    return saved;
}

bool ParvelItem::Attach(ondrel::Node* node) const {
    if (node == nullptr) return false;
    auto component = std::make_unique<ondrel::Component>();
    component->SetSmartComponent(true);
    component->SetIndependentNamespace(true);
    ondrel::Component* attached = component.get();
    const bool attachedOk = node->Attach(attached);
    // Once in the node's lists the node owns it, whatever its attach answered.
    if (attachedOk || attached->GetParent() != nullptr) component.release();
    if (!attachedOk) return false;
    return attached->SetComponentClipCharacter(previewLibrary_, previewCharacter_);
}

}  // namespace Orvo::Services::Launcher
