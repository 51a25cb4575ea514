#pragma once
// Request: one navigation in progress and, once it has finished, the record of the page on screen. It runs
// the hand-over between two pages: the previous page navigates out (its scripts animate it away and report
// completion), the new page's component is attached into the dock and navigates in, and only then is the
// previous page's component detached and destroyed. Page scripts see the request as the global "_request";
// once it is cleaned up, every script handle of it (and of its URL) raises a script error. UI thread only.

#include "Parvel/RequestURL.h"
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

class ComponentReference;
class Navigation;
class Page;
class PageGroup;

enum NavigateDirection : std::int32_t {
    NavigateDirection_None = 0,
    NavigateDirection_Refresh = 1,
    NavigateDirection_Left = 2,
    NavigateDirection_Right = 3,
    NavigateDirection_Front = 4,
    NavigateDirection_Back = 5,
    NavigateDirection_Arbitrary = 6,
};

// The direction the previous page leaves in when a page arrives from `direction`.
NavigateDirection OppositeDirection(std::int32_t direction);

class Request final : public ScriptObjectInterface, public tarnwell::ScriptVisible {
public:
    // The previous request (may be null) becomes owned by this one. Every request starts with the direction
    // None: the previous page always navigates out before the new one loads.
    Request(Navigation& navigation, PageGroup& group, Page& page, ondrel::Node& dock, tarnwell::URL address,
            std::unique_ptr<Request> previous, tarnwell::URL externalScript);
    // Destroys the previous request too; components are not detached here (Cleanup comes first).
    ~Request() override;
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    tarnwell::event<std::int32_t> NavigateInFrom;
    tarnwell::event<std::int32_t> NavigateOutTo;

    // Starts the hand-over: dialogs cancelled and refused, input off, then either the page loads at once (no
    // previous request) or the previous page navigates out first. `hidePrevious` hides the previous page now.
    void Begin(bool hidePrevious);
    // The page's scripts report the end of their in or out animation; completes after the dock's next update.
    void NavigateComplete();
    // The page leaves in the direction: NavigateOutTo's listeners animate it and report through
    // NavigateComplete; without listeners it completes after the dock's next update.
    void NavigateOut(std::int32_t direction);
    // Detaches and destroys the component, if any, asks for an allocator compaction and retires the request's
    // script handles and those of its URL.
    void Cleanup();

    PageGroup* GetPageGroup() const { return group_; }
    Page* GetPage() const { return page_; }
    tarnwell::URL GetURL() const { return address_; }
    // The request's own address, which scripts borrow as its URL.
    RequestURL& GetScriptURL() { return address_; }
    Request* GetPreviousRequest() const { return previous_.get(); }
    bool GetHasPreviousRequest() const { return previous_ != nullptr; }
    NavigateDirection GetDirection() const { return direction_; }
    ondrel::Component* GetComponent() const { return component_.get(); }

    tarnwell::SwigScriptObject GetScriptObject() override;
    Bstrlib::BString GetScriptName() override { return Bstrlib::BString(u"_request"); }

    static void* s_pvSwigType;

private:
    void LoadPage();
    void OnNavigatedIn(tarnwell::SwigScriptObject);
    void OnExternalScript(tarnwell::SwigScriptObject);
    void OnNavigateInComplete(tarnwell::SwigScriptObject);
    void OnNavigateOutComplete(tarnwell::SwigScriptObject);
    // Cleans up and destroys the previous request; while a script runs, hands it to the navigation to be
    // cleaned up later instead.
    void DestroyPrevious();
    // Takes this request out of the hand-over: its completions no longer run and its page is hidden.
    void Withdraw();
    void Log(const Bstrlib::BString& line);

    Navigation& navigation_;
    PageGroup* group_;
    Page* page_;
    ondrel::Node& dock_;
    RequestURL address_;
    NavigateDirection direction_ = NavigateDirection_None;
    std::unique_ptr<Request> previous_;
    std::unique_ptr<ondrel::Component> component_;
    // The page's reference the component was attached through; set together with the component.
    ComponentReference* pageReference_ = nullptr;
    tarnwell::URL externalScript_;
    // Fired when this request has navigated out; the next request's page loading waits on it.
    tarnwell::event<> navigatedOut_;
    bool navigatingOut_ = false;
    std::uint32_t beginTime_ = 0;
};

}  // namespace Parvel
