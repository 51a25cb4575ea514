#pragma once
// DialogRequest: one showing of one dialog, from the script's GetDialog to its clean-up. Showing attaches the
// dialog's component into the dock "ModalDock"; the dialog's scripts find the request as the global "_dialog"
// and end it with Exit. The DialogManager owns every request and runs the hand-overs; once a request is cleaned
// up, every script handle of it raises a script error. UI thread only.

#include "Parvel/Dialog.h"
#include "Parvel/ScriptObjectInterface.h"
#include "tarnwell/URL.h"
#include "tarnwell/event.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <cstdint>
#include <memory>

namespace ondrel {
class Component;
class Node;
}  // namespace ondrel

namespace Parvel {

enum DialogExitType : std::int32_t {
    DialogExitType_OK = 0,
    DialogExitType_Cancel = 1,
    DialogExitType_Other = 2,
};

// How a dialog ended. A request that has not exited reports Cancel. Scripts borrow it from its request and lose
// it when the request is cleaned up.
class DialogResult final : public tarnwell::ScriptVisible {
public:
    std::int32_t GetExitType() const { return exitType_; }
    void SetExitType(std::int32_t exitType) { exitType_ = exitType; }
    const Bstrlib::BString& GetUserValue() const { return userValue_; }
    void SetUserValue(const Bstrlib::BString& value) { userValue_ = value; }
    // Every script handle of this result, made before or after, fails from now on.
    void Retire() { RevokeScriptHandles(); }

    static void* s_pvSwigType;

private:
    Bstrlib::BString userValue_;
    std::int32_t exitType_ = DialogExitType_Cancel;
};

class DialogManager;

class DialogRequest final : public ScriptObjectInterface, public tarnwell::ScriptVisible {
public:
    DialogRequest(DialogManager& manager, Dialog& definition, ondrel::Node& dock, tarnwell::URL address);
    ~DialogRequest() override;
    DialogRequest(const DialogRequest&) = delete;
    DialogRequest& operator=(const DialogRequest&) = delete;

    tarnwell::event<DialogRequest*> OnShow;
    tarnwell::event<DialogRequest*> OnExit;

    // Attaches the dialog (its scripts then animate it in); while dialogs are disabled the request is
    // cancelled instead; a request already shown stays as it is. Throws the page attach's exceptions when the
    // dialog's component cannot be made.
    void Show();
    // Ends the request with the type (only the first call counts).
    void Exit(std::int32_t exitType);

    tarnwell::URL GetURL() const { return address_; }
    DialogResult& GetResult() { return result_; }
    DialogType GetType() const { return definition_.GetType(); }
    Dialog& GetDialog() const { return definition_; }
    bool IsExiting() const { return exiting_; }
    // Whether Show pushed the soft keys, so the exit restores them.
    bool PushedSoftkeys() const { return pushedSoftkeys_; }
    ondrel::Component* GetComponent() const { return component_.get(); }
    // Detaches and destroys the component, if any, and retires the script handles of the request and its
    // result.
    void Cleanup();

    tarnwell::SwigScriptObject GetScriptObject() override;
    Bstrlib::BString GetScriptName() override { return Bstrlib::BString(u"_dialog"); }

    static void* s_pvSwigType;

private:
    void OnShown(tarnwell::SwigScriptObject);

    DialogManager& manager_;
    Dialog& definition_;
    ondrel::Node& dock_;
    tarnwell::URL address_;
    DialogResult result_;
    std::unique_ptr<ondrel::Component> component_;
    bool exiting_ = false;
    bool pushedSoftkeys_ = false;
};

}  // namespace Parvel
