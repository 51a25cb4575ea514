/*
 * Carries out one page change while holding the request it replaces. Begin turns off dialogs and
 * input and sends the previous page out; that request's navigatedOut_ event then starts LoadPage,
 * which attaches the new page at zero opacity. The component's next update shows the page and
 * starts its way in, and a dock update after NavigateComplete finishes the change and destroys the
 * previous request. Listeners of NavigateInFrom and NavigateOutTo take over the animation, so the
 * change goes on only once NavigateComplete is called; without listeners the request calls it
 * itself.
 */
#include "Parvel/Request.h"

#include "Parvel/Application.h"
#include "Parvel/Navigation.h"
#include "Parvel/Page.h"

#include "ondrel/Component.h"
#include "ondrel/LuaBind.h"
#include "ondrel/Movie.h"
#include "ondrel/MovieClip.h"
#include "ondrel/Node.h"
#include "platform/Clock.h"
#include "tarnwell/lua/RunningCalls.h"

#include <lua.hpp>

#include <stdexcept>

namespace Parvel {

using Bstrlib::BString;

void* Request::s_pvSwigType = nullptr;
void* RequestURL::s_pvSwigType = nullptr;

namespace {

const BString kPageReference(u"page");

}  // namespace

// Mirrors the direction for the page that leaves: if the new page uses Left, the old one gets
// Right. None and Refresh map to themselves, and values without a case become Arbitrary.
NavigateDirection OppositeDirection(std::int32_t direction) {
    switch (direction) {
        case NavigateDirection_None: return NavigateDirection_None;
        case NavigateDirection_Refresh: return NavigateDirection_Refresh;
        case NavigateDirection_Left: return NavigateDirection_Right;
        case NavigateDirection_Right: return NavigateDirection_Left;
        case NavigateDirection_Front: return NavigateDirection_Back;
        case NavigateDirection_Back: return NavigateDirection_Front;
        default: return NavigateDirection_Arbitrary;
    }
}

// Takes ownership of the previous request. The dock is still used in the destructor, so it must
// outlive this object.
Request::Request(Navigation& navigation, PageGroup& group, Page& page, ondrel::Node& dock, tarnwell::URL address,
                 std::unique_ptr<Request> previous, tarnwell::URL externalScript)
    : navigation_(navigation),
      group_(&group),
      page_(&page),
      dock_(dock),
      address_(std::move(address)),
      previous_(std::move(previous)),
      externalScript_(std::move(externalScript)) {}

Request::~Request() {
    // A request overtaken before its page loaded still waits on the previous one.
    if (previous_ != nullptr) previous_->navigatedOut_.Disconnect(this, &Request::LoadPage);
    // Either callback may still be waiting, and a dock update after destruction would call into a
    // freed request.
    dock_.GetOnUpdate().Disconnect(this, &Request::OnNavigateInComplete);
    dock_.GetOnUpdate().Disconnect(this, &Request::OnNavigateOutComplete);
}

void Request::Log(const BString& line) {
    if (Log::ScopedLogPtr log = navigation_.GetLog()) log->Stream(0)->GetStream() << line;
}

void Request::Begin(bool hidePrevious) {
    beginTime_ = platform::GetTickCount();
    Log(BString(u"Beginning request"));
    Log(BString(u"Canceling current dialogs and disabling new ones"));
    Application& application = Application::Instance();
    if (DialogManager* dialogs = application.GetDialogManager()) {
        dialogs->CancelCurrentRequests();
        dialogs->SetEnabled(false);
    }
    // Input and dialogs stay off until OnNavigatedIn runs for the request that is current by then.
    application.AllowInputProcessing(false);
    application.ClearSoftkeyStacks();
    // The steps of the change wait for update events, so updates stay forced until the current
    // request has finished its way in.
    if (ondrel::Movie* movie = dock_.GetMovie()) movie->ForceUpdateEnable(true);
    if (previous_ == nullptr) {
        LoadPage();
        return;
    }
    // Keeps the chain short: if C begins while B still holds A, A is dropped here and only B has
    // to leave.
    if (previous_->previous_ != nullptr) {
        previous_->DestroyPrevious();
    }
    if (hidePrevious && previous_->component_ != nullptr) {
        previous_->component_->SetOpacity(tarnwell::fixed());
        previous_->component_->SetVisible(false);
    }
    // Connected before the previous request starts to leave, so the end of its way out cannot be
    // missed.
    previous_->navigatedOut_.Connect(this, &Request::LoadPage);
    previous_->NavigateOut(OppositeDirection(direction_));
}

void Request::DestroyPrevious() {
    if (!tarnwell::IsAnyScriptCallRunning()) {
        // Cleanup must come first: it detaches the page through its reference, while the
        // destructor only drops event connections.
        previous_->Cleanup();
        previous_.reset();
        return;
    }
    // A script is running, perhaps one of the previous page's own (a press on the leaving page whose handler
    // navigates): destroying its page now would close the state under it. The page leaves the hand-over and
    // the screen now and goes once no script runs.
    std::unique_ptr<Request> overtaken = std::move(previous_);
    // The overtaken request lives on for a while, and its navigatedOut_ event must no longer load
    // this request's page.
    overtaken->navigatedOut_.Disconnect(this, &Request::LoadPage);
    overtaken->Withdraw();
    navigation_.Retire(std::move(overtaken), dock_);
}

// Stops the pending completion callbacks and hides the page, but leaves it attached; Cleanup does
// the detaching later.
void Request::Withdraw() {
    dock_.GetOnUpdate().Disconnect(this, &Request::OnNavigateInComplete);
    dock_.GetOnUpdate().Disconnect(this, &Request::OnNavigateOutComplete);
    if (component_ != nullptr) {
        component_->SetOpacity(tarnwell::fixed());
        component_->SetVisible(false);
    }
}

void Request::NavigateOut(std::int32_t direction) {
    // Set before the listeners run, because NavigateComplete reads it to tell the way out from the
    // way in.
    navigatingOut_ = true;
    if (NavigateOutTo.GetListenerCount() != 0) {
        NavigateOutTo.Invoke(direction);
    } else {
        NavigateComplete();
    }
}

void Request::LoadPage() {
    // Makes the load happen once, however often the previous request reports that it is out.
    if (previous_ != nullptr) previous_->navigatedOut_.Disconnect(this, &Request::LoadPage);
    ComponentReference* reference = page_->FindComponentReference(kPageReference);
    if (reference == nullptr) {
        throw std::runtime_error("Request could not find the page's component reference named page");
    }
    address_.GetParametersForSWIG().AppendParameters(reference->GetPath().GetParametersForSWIG());
    component_ = std::make_unique<ondrel::Component>();
    // Stored together with component_, so whenever Cleanup finds a component it also has the
    // reference to detach it with.
    pageReference_ = reference;
    page_->Attach(*reference, *component_, dock_, true, this);
    navigation_.SetTitle(page_->GetTitle());
    // The page stays unseen until its first update, when OnNavigatedIn raises the opacity to 100.
    component_->SetOpacity(tarnwell::fixed());
    component_->GetOnUpdate().Connect(this, &Request::OnNavigatedIn);
    if (externalScript_.GetText().length() != 0) {
        component_->GetOnLoad_Script().Connect(this, &Request::OnExternalScript);
    }
}

void Request::OnExternalScript(tarnwell::SwigScriptObject) {
    // Runs the script for one load event only.
    component_->GetOnLoad_Script().Disconnect(this, &Request::OnExternalScript);
    ondrel::MovieClip* clip = component_->GetComponentClip();
    lua_State* state = clip != nullptr ? clip->GetLUAState() : nullptr;
    if (state == nullptr) return;
    // A script that does not load is skipped; one that fails is reported and the hand-over goes on.
    if (!ondrel::LuaLoadFile(state, externalScript_.GetText().data())) return;
    // The chunk gets no arguments and its results are discarded; a nonzero return means a Lua
    // error.
    if (lua_pcall(state, 0, 0, 0) != 0) ondrel::LuaError(state);
}

void Request::OnNavigatedIn(tarnwell::SwigScriptObject) {
    component_->SetOpacity(tarnwell::fixed::FromInt(100));
    component_->GetOnUpdate().Disconnect(this, &Request::OnNavigatedIn);
    // An overtaken request must not turn input back on, as the newer one has switched it off for
    // its own change.
    if (navigation_.GetCurrentRequest() == this) {
        BString line;
        // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 it
        // gives 32.
        line.format(u"Current request has navigated in (%u), enabling dialogs\n",
                    static_cast<unsigned>(platform::GetTickCount() - beginTime_));
        Log(line);
        Application& application = Application::Instance();
        if (DialogManager* dialogs = application.GetDialogManager()) dialogs->SetEnabled(true);
        application.AllowInputProcessing(true);
    }
    navigatingOut_ = false;
    if (NavigateInFrom.GetListenerCount() != 0) {
        if (navigation_.OnBackgroundAnimate.GetListenerCount() != 0) navigation_.OnBackgroundAnimate.Invoke(direction_);
        NavigateInFrom.Invoke(direction_);
    } else {
        NavigateComplete();
    }
}

void Request::NavigateComplete() {
    if (navigatingOut_) {
        // Finishing is left to the next dock update, so the listener that calls this has returned
        // before pages are destroyed or loaded.
        dock_.GetOnUpdate().Connect(this, &Request::OnNavigateOutComplete);
        return;
    }
    if (ondrel::Movie* movie = dock_.GetMovie()) movie->UpdateReset();
    dock_.GetOnUpdate().Connect(this, &Request::OnNavigateInComplete);
}

void Request::OnNavigateInComplete(tarnwell::SwigScriptObject) {
    dock_.GetOnUpdate().Disconnect(this, &Request::OnNavigateInComplete);
    BString line(u"Navigate in complete: ");
    line += address_.ToLogString();
    Log(line);
    if (previous_ != nullptr) DestroyPrevious();
    ondrel::Movie* movie = dock_.GetMovie();
    if (movie != nullptr) movie->UpdateReset();
    // If a newer request is current, it still depends on forced updates, so they are left on.
    if (navigation_.GetCurrentRequest() == this && movie != nullptr) movie->ForceUpdateEnable(false);
}

void Request::OnNavigateOutComplete(tarnwell::SwigScriptObject) {
    dock_.GetOnUpdate().Disconnect(this, &Request::OnNavigateOutComplete);
    BString line(u"Navigate out complete: ");
    line += address_.ToLogString();
    Log(line);
    if (navigatedOut_.GetListenerCount() != 0) navigatedOut_.Invoke();
}

// Without a component there is nothing to detach, so only the shared steps at the end run. That
// covers a request overtaken before LoadPage and a second call after the component is gone.
void Request::Cleanup() {
    if (component_ == nullptr) {
        Log(BString(u"Cleaned up a request that was never begun"));
    } else {
        dock_.GetOnUpdate().Disconnect(this, &Request::OnNavigateInComplete);
        dock_.GetOnUpdate().Disconnect(this, &Request::OnNavigateOutComplete);
        // Detached through the reference it was attached with: the clean-up also runs at the process's exit,
        // when no name can be looked up any more.
        pageReference_->Detach(*component_, dock_, this);
        component_.reset();
        Log(BString(u"Finished cleaning up a request"));
    }
    Application::Instance().RequestCompact();
    RevokeScriptHandles();
    address_.Retire();
}

// The handle points at this request itself, and Cleanup revokes such handles before the request is
// deleted.
tarnwell::SwigScriptObject Request::GetScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace Parvel
