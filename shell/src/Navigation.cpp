/*
 * Takes an address to a page and keeps the history and the chain of page requests. Navigate turns
 * away a repeat of the current page, lets ShellOut handle program launches, resolves the page in
 * the group tree, and only then changes the address, the history and the current request. Each new
 * request receives the one before it. Requests given to Retire wait for an update of the dock
 * before they are cleaned up. The title and tray setters store a value and then announce it.
 */
#include "Parvel/Navigation.h"

#include "Parvel/Application.h"
#include "Parvel/ConfigurationDeserializer.h"

#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/Scene.h"
#include "platform/Clock.h"
#include "platform/Launch.h"
#include "platform/Messages.h"
#include "tarnwell/lua/RunningCalls.h"

#include <stdexcept>

namespace Parvel {

using Bstrlib::BString;

void* Navigation::s_pvSwigType = nullptr;

namespace {

constexpr platform::UINT kRenderTrigger = 1933;
// Forces every frame of the render burst the navigation starts.
constexpr platform::WPARAM kForceEveryFrame = 2;

// Both pointers are null when nothing was found; otherwise the group is the one that directly
// holds the page.
struct Resolved {
    PageGroup* group = nullptr;
    Page* page = nullptr;
};

// Consumes the address segment by segment from `group` down; parameters play no part.
Resolved Resolve(PageGroup& group, tarnwell::URL& address) {
    // Each level removes one directory and descends into the group of that name; an unknown group
    // ends the search with an empty result.
    const BString directory = address.PopRootDirectory();
    if (directory.length() != 0) {
        const auto found = group.GetGroups().find(directory);
        if (found == group.GetGroups().end()) return {};
        return Resolve(*found->second, address);
    }
    const BString rest = address.ToString(tarnwell::URLParts_All);
    // An address that stops at a group means its default page: the first one in the order index
    // marked as default. Visibility is not looked at here; Navigate checks it afterwards.
    if (rest.length() == 0) {
        for (const auto& [order, page] : group.GetOrderIndex()) {
            if (page->IsDefault()) return {&group, page};
        }
        return {};
    }
    const auto found = group.GetPages().find(rest);
    if (found == group.GetPages().end()) return {};
    return {&group, found->second.get()};
}

}  // namespace

Navigation::~Navigation() {
    // The page on screen leaves first, as it would for any other navigation, so its scripts see it go.
    if (currentRequest_ != nullptr) currentRequest_->NavigateOut(NavigateDirection_Arbitrary);
    // Components live inside the root movie's dock: each request detaches its own before it goes.
    for (Request* request = currentRequest_.get(); request != nullptr; request = request->GetPreviousRequest()) {
        request->Cleanup();
    }
    if (retiredDock_ != nullptr) retiredDock_->GetOnUpdate().Disconnect(this, &Navigation::OnRetiredDue);
    // Retired requests were handed over by their owner, so the walk along the chain above does not
    // reach them.
    for (auto& request : retired_) request->Cleanup();
}

void Navigation::Retire(std::unique_ptr<Request> request, ondrel::Node& dock) {
    retired_.push_back(std::move(request));
    // One connection serves all requests retired before the next clean-up.
    if (retiredDock_ == nullptr) {
        retiredDock_ = &dock;
        dock.GetOnUpdate().Connect(this, &Navigation::OnRetiredDue);
    }
}

void Navigation::OnRetiredDue(tarnwell::SwigScriptObject) {
    // A running script may still be using a retired request. The connection is left in place, so
    // the next update tries again.
    if (tarnwell::IsAnyScriptCallRunning()) return;
    retiredDock_->GetOnUpdate().Disconnect(this, &Navigation::OnRetiredDue);
    retiredDock_ = nullptr;
    // Taken into a local first, so a request retired during the clean-up starts a fresh batch. The
    // requests in this one are destroyed only after all of them have been cleaned up.
    const std::vector<std::unique_ptr<Request>> due = std::move(retired_);
    retired_.clear();
    for (const auto& request : due) request->Cleanup();
}

void Navigation::AddConfigurationObject(std::int32_t type, BString, std::unique_ptr<IConfigurationObject> child) {
    if (type != ConfigurationType_PageGroup) return;
    topLevelGroup_.reset(static_cast<PageGroup*>(child.release()));
    // The top group has no parent to give it a path, so the root address is set here.
    topLevelGroup_->SetPath(tarnwell::URL(u"Parvel://"), 0);
}

void Navigation::Deserialize(IConfigurationDeserializer& deserializer) { deserializer.CreateChildren(*this); }

void Navigation::Write(Log::Level level, const BString& line) {
    if (log_ != nullptr) log_->Stream(level)->GetStream() << line;
}

bool Navigation::Navigate(tarnwell::URL address, bool pushOntoHistory, bool hidePrevious) {
    if (log_ != nullptr && log_->IsEnabled(0)) {
        log_->Stream(0)->GetStream() << u"[Parvel][Navigation][" << platform::GetTickCount() << u"] Navigating to "
                                     << address.ToLogString();
    }
    // Before the first navigation no page is on screen, so nothing can be the same page (an empty address
    // relates to "Parvel://" as the same location).
    if (currentAddress_.ToString().length() != 0 &&
        tarnwell::URL::GetRelationship(currentAddress_, address) == tarnwell::URLRelationships_SameLocation &&
        currentAddress_.GetParametersForSWIG() == address.GetParametersForSWIG()) {
        Write(2, BString(u"last page is equal to current page"));
        return false;
    }
    // A launch counts as handled and leaves the current page and the history untouched.
    if (ShellOut(address)) return true;

    Resolved target;
    if (topLevelGroup_ != nullptr) {
        // Resolving consumes the address; the original is still needed whole for the request and
        // the current address.
        tarnwell::URL rest = address;
        target = Resolve(*topLevelGroup_, rest);
    }
    if (target.page == nullptr) {
        BString line(u"Unable to find page to navigate to: ");
        line += address.ToLogString();
        Write(3, line);
        return false;
    }
    // A hidden page is refused without a log line, before any state changes.
    if (!target.page->GetVisibility()) return false;
    Write(0, BString(u"navigate direction: 0"));

    // The dock is found before anything changes, so a root movie without one leaves the state as it was.
    ondrel::Node& dock = GetGizmoDock();
    // The address being left is recorded, not the new one. Going from A to B with pushing on
    // leaves A in the history; the first navigation has nothing to record.
    if (pushOntoHistory && currentAddress_.ToString().length() != 0) history_.push_back(currentAddress_);
    SetCurrentAddress(address);
    Application& application = Application::Instance();
    // Without a window there is nobody to post the message to.
    if (application.GetHWND() != nullptr) {
        platform::PostMessage(application.GetHWND(), kRenderTrigger, kForceEveryFrame, 0);
    }
    // The old request is handed to the new one as its predecessor, which makes the chain that the
    // destructor walks.
    currentRequest_ = std::make_unique<Request>(*this, *target.group, *target.page, dock, address,
                                                std::move(currentRequest_), target.page->GetExternalScriptPath());
    Request& request = *currentRequest_;
    // Listeners already see the new address and request, but the request has not begun yet.
    OnNavigate.Invoke(0);
    request.Begin(hidePrevious);
    // Asked after Begin, so the title is touched only if there is a previous request at this
    // point.
    if (request.GetHasPreviousRequest()) {
        const tarnwell::URLRelationships relationship =
            tarnwell::URL::GetRelationship(request.GetURL(), request.GetPreviousRequest()->GetURL());
        // Moving up or down within one branch of addresses clears the title; moving elsewhere
        // shows the target page's own.
        const bool nested = relationship == tarnwell::URLRelationships_Ancestor ||
                            relationship == tarnwell::URLRelationships_Descendant;
        SetTitle(nested ? BString() : target.page->GetTitle());
    }
    // Every completed navigation resets the title bar and tray, overriding what was set for the
    // page before.
    SetTitlebarVisibility(true);
    SetTabTrayOpacity(tarnwell::fixed::FromInt(100));
    return true;
}

bool Navigation::ShellOut(tarnwell::URL& address) {
    BString last;
    address.GetPathWithoutParameters(last);
    // The comparison ignores case, so "Shell.Page" matches as well.
    if (last.caselessCmp(BString(u"shell.page")) != 0) return false;
    const tarnwell::URLParameters& parameters = address.GetParametersForSWIG();
    const BString command = parameters.GetParameter(BString(u"command"));
    // Without a command the address is treated as an ordinary page, and Navigate goes on to look
    // it up.
    if (command.length() == 0) return false;
    const BString commandLine = parameters.GetParameter(BString(u"parameters"));
    // The launch layer runs only mapped programs, as an argument vector; a failure is not reported.
    platform::PROCESS_INFORMATION info{};
    platform::CreateProcess(command.data(), commandLine.data(), nullptr, nullptr, false, 0, nullptr, nullptr, nullptr,
                            &info);
    Write(2, BString(u"shouldn't add a shell-out to history since by the time you back to Parvel, it's as if you "
                     u"went \"back\""));
    return true;
}

bool Navigation::NavigateBack() {
    if (history_.empty()) return false;
    // Copied before the pop, which destroys the stored entry.
    tarnwell::URL entry = history_.back();
    history_.pop_back();
    // Going back records nothing: returning from B to A does not put B into the history. The entry
    // is used up even if Navigate answers false.
    return Navigate(entry, false, false);
}

void Navigation::PushOntoHistory(const tarnwell::URL& address) { history_.push_back(address); }

void Navigation::NavigateHome() {
    bool handled = false;
    {
        // A listener that keeps the flag gets a script error once this firing is over.
        tarnwell::FiringLifetime firing;
        tarnwell::out_param<bool> flag(handled, firing);
        OnNavigateHome.Invoke(&flag);
    }
    // A listener that sets the flag replaces the default behaviour altogether, history included.
    if (handled || topLevelGroup_ == nullptr) return;
    for (const auto& [order, page] : topLevelGroup_->GetOrderIndex()) {
        if (!page->GetVisibility()) continue;
        // Cleared before navigating, and the page being left is not pushed, so there is nothing to
        // go back to from home.
        history_.clear();
        Navigate(page->GetPath(), false, true);
        return;
    }
}

// The address carries only a generated key; the object's bytes go into the application-lifetime
// store under that key. DeserializeFromURLParameter reads them back by the same parameter name.
void Navigation::SerializeToURLParameter(tarnwell::URL& address, const BString& name, IBinarySerializable& object) {
    const boost::intrusive_ptr<Services::Store> store = Application::Instance().GetStore();
    const BString key = store->CreateStoreName();
    store->GetStorageProvider(Services::Lifetime_Application)->SetBinaryValue(key, object.Serialize());
    address.GetParametersForSWIG().AddParameter(name, key);
}

bool Navigation::DeserializeFromURLParameter(tarnwell::URL& address, const BString& name,
                                             IBinarySerializable& object) {
    const BString key = address.GetParametersForSWIG().GetParameter(name);
    // An absent parameter gives an empty key, and the object is left untouched.
    if (key.length() == 0) return false;
    return object.Deserialize(Application::Instance().GetStore()->GetBinaryValue(key));
}

ondrel::Node& Navigation::GetGizmoDock() {
    ondrel::Asset* found = nullptr;
    ondrel::Scene* root = movie_ != nullptr ? movie_->GetActiveScene() : nullptr;
    ondrel::Node* dock = nullptr;
    if (root != nullptr && root->FindFirst(BString(u"GizmoDock"), found)) {
        // An asset of that name that is not a node counts as not found.
        dock = dynamic_cast<ondrel::Node*>(found);
    }
    if (dock == nullptr) {
        throw std::runtime_error("Navigation::Navigate could not find the ondrel group GizmoDock");
    }
    return *dock;
}

void Navigation::SetTitle(const BString& title) {
    // The value is stored before the event, so listeners read the new one. The setters below keep
    // the same order, and all of them fire even if the value did not change.
    title_ = title;
    OnTitleChanged.Invoke();
}

void Navigation::SetTabVisibility(bool visible) {
    tabVisibility_ = visible;
    OnTabVisibilityChanged.Invoke();
}

void Navigation::SetTitlebarVisibility(bool visible) {
    titlebarVisibility_ = visible;
    OnTitlebarVisibilityChanged.Invoke();
}

void Navigation::SetTabTrayOpacity(tarnwell::fixed opacity) {
    tabTrayOpacity_ = opacity;
    OnTabTrayOpacityChanged.Invoke();
}

void Navigation::SetMovie(ondrel::Movie* movie) { movie_ = movie; }

void Navigation::SetCurrentAddress(const tarnwell::URL& address) {
    currentAddress_ = address;
    // Navigate gets here before it creates the request, so the flag is briefly true while
    // currentRequest_ is still the old one or null.
    hasCurrentRequest_ = true;
}

}  // namespace Parvel
