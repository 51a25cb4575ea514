#pragma once
// Navigation: owner of the page tree read from "parvel.xml" and of the shell's navigation state. It resolves
// "Parvel://" addresses to pages, keeps the history for going back, starts the Request that hands one page
// over to the next, and holds the chrome state the shell's scripts watch (title, tabs, title bar). A
// "shell.page" address with a "command" starts a program instead of showing a page. UI thread only.

#include "Registry/BinarySerializable.h"
#include "Parvel/ConfigurationObject.h"
#include "Parvel/PageGroup.h"
#include "Parvel/Request.h"
#include "Log/ScopedLog.h"
#include "tarnwell/URL.h"
#include "tarnwell/event.h"
#include "tarnwell/fixed.h"
#include "tarnwell/out_param.h"

#include "ondrel/lists/ListHookArguments.h"
#include "ondrel/Movie.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <vector>

namespace ondrel {
class Node;
}  // namespace ondrel

namespace Parvel {

class Navigation final : public IConfigurationObject {
public:
    Navigation() = default;
    // Cleans up every request still alive, so no page component outlives its request.
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Fired with 0 once per navigation that starts a request.
    tarnwell::event<std::int32_t> OnNavigate;
    tarnwell::event<> OnTabVisibilityChanged;
    tarnwell::event<> OnTabTrayOpacityChanged;
    tarnwell::event<> OnTitleChanged;
    tarnwell::event<> OnTitlebarVisibilityChanged;
    // A listener that sets the flag to true cancels the home navigation.
    tarnwell::event<tarnwell::out_param<bool>*> OnNavigateHome;
    // Fired with the direction of a request that navigates in.
    tarnwell::event<std::int32_t> OnBackgroundAnimate;

    // The child becomes the top-level page group (the previous one is destroyed) and the tree gets its
    // addresses from "Parvel://" at level 0. A child that is no page group is destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    // Shows the page at `address` through a new request. False (and nothing changed) for the page on screen
    // with the same parameters, an address that names no page, and a hidden page. A "shell.page" address
    // with a "command" starts that program and answers true without touching history or request.
    bool Navigate(tarnwell::URL address, bool pushOntoHistory = true, bool hidePrevious = false);
    // Navigates to the newest history entry, which is removed either way; false with an empty history.
    bool NavigateBack();
    void PushOntoHistory(const tarnwell::URL& address);
    // Unless a listener of OnNavigateHome handles it: clears the history and shows the first visible page of
    // the top-level group, hiding the old page at once. Nothing happens without a visible page.
    void NavigateHome();

    // Stores the object's bytes in the memory store under a new "store_<n>" key and sets the address's
    // parameter `name` to that key.
    static void SerializeToURLParameter(tarnwell::URL& address, const Bstrlib::BString& name,
                                        IBinarySerializable& object);
    // Hands the bytes stored under the key in the address's parameter `name` to the object; false when the
    // parameter is missing or empty, else the object's answer.
    static bool DeserializeFromURLParameter(tarnwell::URL& address, const Bstrlib::BString& name,
                                            IBinarySerializable& object);

    // The group named "GizmoDock" in the root movie, which every page is attached into. Throws
    // std::runtime_error when the root movie has none.
    ondrel::Node& GetGizmoDock();

    PageGroup* GetTopLevelPageGroup() const { return topLevelGroup_.get(); }
    Request* GetCurrentRequest() const { return currentRequest_.get(); }
    const std::vector<tarnwell::URL>& GetHistory() const { return history_; }

    const Bstrlib::BString& GetTitle() const { return title_; }
    void SetTitle(const Bstrlib::BString& title);
    bool GetTabVisibility() const { return tabVisibility_; }
    void SetTabVisibility(bool visible);
    bool GetTitlebarVisibility() const { return titlebarVisibility_; }
    void SetTitlebarVisibility(bool visible);
    tarnwell::fixed GetTabTrayOpacity() const { return tabTrayOpacity_; }
    void SetTabTrayOpacity(tarnwell::fixed opacity);

    void SetMovie(ondrel::Movie* movie);
    ondrel::Movie* GetMovie() const { return movie_.get(); }
    void SetLog(Log::ScopedLogPtr log) { log_ = std::move(log); }
    const Log::ScopedLogPtr& GetLog() const { return log_; }
    // Keeps a request overtaken while a script was running (its page is hidden and out of the hand-over)
    // until an update of the dock during which no script runs, then cleans it up and destroys it.
    void Retire(std::unique_ptr<Request> request, ondrel::Node& dock);
    // Records that a request now shows the page at `address`.
    void SetCurrentAddress(const tarnwell::URL& address);
    // Whether a request has shown a page yet, and the address it showed.
    bool HasCurrentRequest() const { return hasCurrentRequest_; }
    tarnwell::URL GetCurrentAddress() const { return currentAddress_; }

    static void* s_pvSwigType;

private:
    // Starts the program a "shell.page" address names; false when the address is no such command.
    bool ShellOut(tarnwell::URL& address);
    void Write(Log::Level level, const Bstrlib::BString& line);
    void OnRetiredDue(tarnwell::SwigScriptObject);

    std::unique_ptr<PageGroup> topLevelGroup_;
    boost::intrusive_ptr<ondrel::Movie> movie_;
    Log::ScopedLogPtr log_;
    std::vector<tarnwell::URL> history_;
    std::unique_ptr<Request> currentRequest_;
    std::vector<std::unique_ptr<Request>> retired_;
    // The dock whose update cleans up the retired requests; null while none waits.
    ondrel::Node* retiredDock_ = nullptr;
    tarnwell::URL currentAddress_;
    bool hasCurrentRequest_ = false;
    Bstrlib::BString title_;
    bool tabVisibility_ = false;
    tarnwell::fixed tabTrayOpacity_ = tarnwell::fixed::FromInt(100);
    bool titlebarVisibility_ = true;
};

}  // namespace Parvel
