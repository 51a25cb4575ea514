/*
 * Finds dialog definitions by address and runs the requests made for them. GetDialog puts a new
 * request at the front of the list, which makes it the top one. The request reports when it is
 * shown and when it exits; listeners may animate either step and then call the matching complete
 * method, and without listeners the manager completes the step itself. A finished request moves to
 * a retired list and is cleaned up at a later update of the dock.
 */
#include "Parvel/DialogManager.h"

#include "Parvel/Application.h"
#include "Parvel/ConfigurationDeserializer.h"

#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Parvel {

using Bstrlib::BString;

namespace {

// Consumes the address directory by directory; no group has a default dialog.
Dialog* Resolve(DialogGroup& group, tarnwell::URL& address) {
    // Each level takes one directory off the address and descends into the group of that name.
    // Once no directory is left, the rest is looked up among that group's dialogs.
    const BString directory = address.PopRootDirectory();
    if (directory.length() != 0) {
        const auto found = group.GetGroups().find(directory);
        return found == group.GetGroups().end() ? nullptr : Resolve(*found->second, address);
    }
    const auto found = group.GetDialogs().find(address.ToString(tarnwell::URLParts_All));
    return found == group.GetDialogs().end() ? nullptr : found->second.get();
}

}  // namespace

DialogManager::DialogManager() = default;

DialogManager::~DialogManager() {
    // Without this the dock would keep a callback into a destroyed manager.
    if (retiredDock_ != nullptr) retiredDock_->GetOnUpdate().Disconnect(this, &DialogManager::OnRetiredDue);
    for (auto& request : requests_) request->Cleanup();
    for (auto& request : retired_) request->Cleanup();
}

void DialogManager::AddConfigurationObject(std::int32_t type, BString, std::unique_ptr<IConfigurationObject> child) {
    if (type != ConfigurationType_DialogGroup) return;
    // A second group replaces and destroys the first.
    rootGroup_.reset(static_cast<DialogGroup*>(child.release()));
}

void DialogManager::Deserialize(IConfigurationDeserializer& deserializer) { deserializer.CreateChildren(*this); }

// Null is accepted here, but looking up the dialog dock then throws.
void DialogManager::SetMovie(ondrel::Movie* movie) { movie_ = movie; }

void DialogManager::Log(const BString& line) {
    // The application, its navigation and the log may each be absent; the line is then dropped.
    if (Application* application = Application::Find()) {
        if (Navigation* navigation = application->GetNavigation()) {
            if (const Log::ScopedLogPtr& log = navigation->GetLog()) log->Stream(0)->GetStream() << line;
        }
    }
}

DialogRequest& DialogManager::GetDialog(tarnwell::URL address) {
    Dialog* definition = nullptr;
    if (rootGroup_ != nullptr) {
        // Resolving consumes the address, so it works on a copy and the request still gets the
        // whole one.
        tarnwell::URL rest = address;
        definition = Resolve(*rootGroup_, rest);
    }
    if (definition == nullptr) throw std::runtime_error("DialogManager::GetDialog Cannot find dialog");
    // The definition answers with the address it was asked for, parameters included, until asked again.
    definition->SetPath(address);
    // Looked up before the request is listed, so a missing dock throws without leaving an entry
    // behind.
    ondrel::Node& dock = GetDialogDock();
    // The manager owns the request; the returned reference is good until the request has been
    // retired and cleaned up.
    requests_.push_front(std::make_unique<DialogRequest>(*this, *definition, dock, address));
    DialogRequest& request = *requests_.front();
    request.OnShow.Connect(this, &DialogManager::OnShowRequest);
    return request;
}

DialogItem& DialogManager::GetDialogTree(Dialog& dialog) {
    // The type is checked before the downcast; a simple dialog without a root item ends in the
    // same exception.
    auto* simple = dialog.GetType() == DialogType_Simple ? static_cast<SimpleDialog*>(&dialog) : nullptr;
    if (simple == nullptr || simple->GetRootItem() == nullptr) {
        throw std::runtime_error("Dialog passed is not a SimpleDialog.");
    }
    return *simple->GetRootItem();
}

void DialogManager::CancelCurrentRequests() {
    // Exiting may unlink requests: walk a snapshot.
    std::vector<DialogRequest*> showing;
    for (const auto& request : requests_) showing.push_back(request.get());
    for (DialogRequest* request : showing) {
        // The pointer is only compared until it is found in the list again, because an earlier
        // Exit may have removed this request.
        const bool listed = std::any_of(requests_.begin(), requests_.end(),
                                        [request](const auto& entry) { return entry.get() == request; });
        if (listed && !request->IsExiting()) request->Exit(DialogExitType_Cancel);
    }
}

void DialogManager::OnShowRequest(DialogRequest* request) {
    Log(BString(u"Animating a dialog in"));
    OnTopDialogIn.Invoke();
    // A listener takes over the duty to call DialogInComplete. Until then input stays as Show left
    // it, switched off.
    if (OnDialogIn.GetListenerCount() != 0) {
        OnDialogIn.Invoke(request);
    } else {
        DialogInComplete(request);
    }
}

void DialogManager::DialogInComplete(DialogRequest* request) {
    Log(BString(u"Finished animating dialog in"));
    // A request covered by a newer one does not switch input on, since the newer dialog may still
    // be animating.
    if (request != nullptr && request == GetTopRequest()) Application::Instance().AllowInputProcessing(true);
}

void DialogManager::OnExitRequest(DialogRequest* request) {
    Log(BString(u"Got a dialog exit request"));
    if (request == GetTopRequest()) Application::Instance().AllowInputProcessing(false);
    if (OnDialogOut.GetListenerCount() != 0) {
        OnDialogOut.Invoke(request);
    } else {
        DialogOutComplete(request);
    }
}

void DialogManager::DialogOutComplete(DialogRequest* request) {
    Log(BString(u"Dialog finished animating out"));
    if (request == nullptr) {
        Log(BString(u"Why is pDialog NULL here?"));
        return;
    }
    // Searching by pointer makes a second completion of the same request harmless: it is no longer
    // listed, so nothing is fired or restored twice.
    const auto listed = std::find_if(requests_.begin(), requests_.end(),
                                     [request](const auto& entry) { return entry.get() == request; });
    if (listed == requests_.end()) return;
    // Must be worked out before the erase, which invalidates the iterator.
    const bool wasTop = listed == requests_.begin();
    // The request is kept alive, not destroyed, because its own Exit may still be running further
    // up the stack when no listener animates the exit.
    retired_.push_back(std::move(*listed));
    requests_.erase(listed);
    if (wasTop) OnTopDialogOut.Invoke();
    // Only the keys this request pushed go back: another dialog's or the page's stay where they are.
    if (request->PushedSoftkeys()) Application::Instance().RestoreSoftkeySate();
    request->OnExit.Invoke(request);
    ondrel::Node& dock = GetDialogDock();
    // One connection serves the whole batch: if two dialogs finish before the next update, both
    // wait in retired_ and a single OnRetiredDue cleans up both.
    if (retiredDock_ == nullptr) {
        retiredDock_ = &dock;
        dock.GetOnUpdate().Connect(this, &DialogManager::OnRetiredDue);
    }
}

void DialogManager::OnRetiredDue(tarnwell::SwigScriptObject) {
    retiredDock_->GetOnUpdate().Disconnect(this, &DialogManager::OnRetiredDue);
    retiredDock_ = nullptr;
    // The batch is moved out and the dock pointer cleared first, so a request retired during this
    // loop starts a new batch with its own connection.
    std::list<std::unique_ptr<DialogRequest>> due = std::move(retired_);
    retired_.clear();
    for (auto& request : due) {
        request->Cleanup();
        // Runs once for each retired request, whether or not it was ever shown.
        Application::Instance().AllowInputProcessing(true);
    }
}

ondrel::Node& DialogManager::GetDialogDock() {
    ondrel::Asset* found = nullptr;
    ondrel::Scene* root = movie_ != nullptr ? movie_->GetActiveScene() : nullptr;
    ondrel::Node* dock = nullptr;
    // An asset of that name that is not a node leaves dock null and is reported like a missing
    // one.
    if (root != nullptr && root->FindFirst(BString(u"ModalDock"), found)) dock = dynamic_cast<ondrel::Node*>(found);
    if (dock == nullptr) {
        throw std::runtime_error("DialogManager::GetDialogDock could not find the ondrel group ModalDock");
    }
    return *dock;
}

}  // namespace Parvel
