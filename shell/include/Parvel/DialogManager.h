#pragma once
// DialogManager: the dialogs read from "parvel.xml" (the root dialog group, with an empty address) and the
// dialog requests alive, newest first; the newest is the top dialog. It runs each request's hand-overs: in
// (the dialog's scripts animate and report DialogInComplete) and out (DialogOutComplete), then the clean-up
// one dock update later. Page navigations switch dialogs off while they run. UI thread only.

#include "Parvel/ConfigurationObject.h"
#include "Parvel/DialogGroup.h"
#include "Parvel/DialogRequest.h"
#include "tarnwell/URL.h"
#include "tarnwell/event.h"

#include "ondrel/Movie.h"

#include <boost/intrusive_ptr.hpp>

#include <list>
#include <memory>

namespace ondrel {
class Node;
}  // namespace ondrel

namespace Parvel {

class DialogManager final : public IConfigurationObject {
public:
    DialogManager();
    // Destroys the requests still alive (their components are detached first).
    ~DialogManager() override;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    tarnwell::event<> OnTopDialogIn;
    tarnwell::event<> OnTopDialogOut;
    tarnwell::event<DialogRequest*> OnDialogIn;
    tarnwell::event<DialogRequest*> OnDialogOut;

    // A dialog group child becomes the root group (replacing one before); others are destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    // A new request, the new top, for the dialog at the address (parameters kept). Throws
    // std::runtime_error when no dialog has that address or the root movie has no "ModalDock".
    DialogRequest& GetDialog(tarnwell::URL address);
    // The item tree of a simple dialog; throws std::runtime_error for any other dialog.
    static DialogItem& GetDialogTree(Dialog& dialog);
    // Every request not yet exiting ends with Cancel, newest first.
    void CancelCurrentRequests();
    bool CurrentlyShowingDialog() const { return !requests_.empty(); }
    // Reported by the dialog's scripts when their in animation has finished.
    void DialogInComplete(DialogRequest* request);
    // Reported by the dialog's scripts when their out animation has finished; a request no longer listed
    // (already reported, or unknown) is ignored.
    void DialogOutComplete(DialogRequest* request);
    // The group named "ModalDock" in the root movie. Throws std::runtime_error when there is none.
    ondrel::Node& GetDialogDock();

    // A request ended (Exit or a cancel): starts its out hand-over.
    void OnExitRequest(DialogRequest* request);

    DialogGroup* GetRootGroup() const { return rootGroup_.get(); }
    // The request on top; null when none.
    DialogRequest* GetTopRequest() const { return requests_.empty() ? nullptr : requests_.front().get(); }
    void SetMovie(ondrel::Movie* movie);
    ondrel::Movie* GetMovie() const { return movie_.get(); }

    // Whether new dialogs may show; off while a page hand-over runs.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // The line on the navigation's channel, at level 0.
    static void Log(const Bstrlib::BString& line);

private:
    void OnShowRequest(DialogRequest* request);
    // Runs on the dock's update after requests went out: cleans them up and destroys them.
    void OnRetiredDue(tarnwell::SwigScriptObject);

    std::unique_ptr<DialogGroup> rootGroup_;
    boost::intrusive_ptr<ondrel::Movie> movie_;
    // Newest first.
    std::list<std::unique_ptr<DialogRequest>> requests_;
    // Gone out, waiting for the dock's next update to be cleaned up.
    std::list<std::unique_ptr<DialogRequest>> retired_;
    ondrel::Node* retiredDock_ = nullptr;
    bool enabled_ = true;
};

}  // namespace Parvel
