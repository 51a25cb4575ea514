/*
 * Carries one dialog from Show to Cleanup. Show switches input off, saves the softkeys and
 * attaches a component to the dock; that component's first update raises OnShow. Exit records the
 * result and passes control to the manager, which later calls Cleanup and destroys the request.
 */
#include "Parvel/DialogRequest.h"

#include "Parvel/Application.h"
#include "Parvel/DialogManager.h"
#include "Parvel/Page.h"

#include "ondrel/Component.h"
#include "ondrel/Node.h"
#include "platform/Clock.h"

#include <stdexcept>

namespace Parvel {

using Bstrlib::BString;

void* DialogResult::s_pvSwigType = nullptr;
void* DialogRequest::s_pvSwigType = nullptr;

namespace {

// Show and Cleanup must look up the same name, or the component attached by one would not be
// detached by the other.
const BString kDialogReference(u"dialogItem");

// At tick 5000 the line starts "[Parvel][Navigation][5000] Showing dialog: " and ends with the
// address in its log form.
BString Timed(const char16_t* what, tarnwell::URL& address) {
    BString line;
    line.format(u"[Parvel][Navigation][%u] ", static_cast<unsigned>(platform::GetTickCount()));
    line += what;
    line += address.ToLogString();
    return line;
}

}  // namespace

DialogRequest::DialogRequest(DialogManager& manager, Dialog& definition, ondrel::Node& dock, tarnwell::URL address)
    : manager_(manager), definition_(definition), dock_(dock), address_(std::move(address)) {}

DialogRequest::~DialogRequest() = default;

void DialogRequest::Show() {
    // Shown once: showing again would replace the component while the dock still holds the first one.
    if (component_ != nullptr) return;
    // A disabled manager still gives the caller a result, through the ordinary exit path as a
    // cancel. No softkeys have been saved at this point, so none are restored.
    if (!manager_.IsEnabled()) {
        if (!exiting_) Exit(DialogExitType_Cancel);
        DialogManager::Log(BString(u"Got a request to show a dialog while dialogs are disabled"));
        return;
    }
    DialogManager::Log(Timed(u"Showing dialog: ", address_));
    Application& application = Application::Instance();
    application.AllowInputProcessing(false);
    application.SaveSoftkeyState();
    // DialogOutComplete reads this to decide whether to restore the softkeys.
    pushedSoftkeys_ = true;
    ComponentReference* reference = definition_.FindComponentReference(kDialogReference);
    if (reference == nullptr) {
        throw std::runtime_error("DialogRequest::Show could not find the dialog's component reference dialogItem");
    }
    // The reference's own parameters join those of the request before the component is attached.
    address_.GetParametersForSWIG().AppendParameters(reference->GetPath().GetParametersForSWIG());
    component_ = std::make_unique<ondrel::Component>();
    Page::Attach(*reference, *component_, dock_, true, this);
    component_->GetOnUpdate().Connect(this, &DialogRequest::OnShown);
}

void DialogRequest::OnShown(tarnwell::SwigScriptObject) {
    DialogManager::Log(Timed(u"Finished showing dialog: ", address_));
    // Disconnected before listeners run, so OnShow fires once and not on each update.
    component_->GetOnUpdate().Disconnect(this, &DialogRequest::OnShown);
    OnShow.Invoke(this);
}

void DialogRequest::Exit(std::int32_t exitType) {
    // The first exit type stands; a later call cannot overwrite it.
    if (exiting_) return;
    // Set before the manager is told, because it may run listeners at once and they may call Exit
    // again.
    exiting_ = true;
    result_.SetExitType(exitType);
    manager_.OnExitRequest(this);
}

void DialogRequest::Cleanup() {
    if (component_ == nullptr) {
        DialogManager::Log(BString(u"Cleaning up a dialog that was never shown"));
    } else {
        if (ComponentReference* reference = definition_.FindComponentReference(kDialogReference)) {
            // The component has to leave the dock before it is destroyed below.
            reference->Detach(*component_, dock_, this);
        }
        component_.reset();
        DialogManager::Log(BString(u"Cleaning up a dialog"));
    }
    // Done for requests that were never shown too, as scripts may hold handles to them as well.
    RevokeScriptHandles();
    result_.Retire();
}

tarnwell::SwigScriptObject DialogRequest::GetScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace Parvel
