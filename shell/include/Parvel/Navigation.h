#pragma once
// Navigation: owner of the page tree read from "parvel.xml" and of the shell's navigation state. What is here
// is what the application needs today: the tree and its addresses, the root movie and the dock pages are
// attached into, the current address and the event fired when a navigation starts.

#include "Parvel/ConfigurationObject.h"
#include "Parvel/PageGroup.h"
#include "Log/ScopedLog.h"
#include "tarnwell/URL.h"
#include "tarnwell/event.h"

#include "ondrel/Movie.h"

#include <boost/intrusive_ptr.hpp>

namespace ondrel {
class Node;
}  // namespace ondrel

namespace Parvel {

class Navigation final : public IConfigurationObject {
public:
    Navigation() = default;
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Fired with 0 once per navigation that starts a request.
    tarnwell::event<std::int32_t> OnNavigate;

    // The child becomes the top-level page group (the previous one is destroyed) and the tree gets its
    // addresses from "Parvel://" at level 0. A child that is no page group is destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    // The group named "GizmoDock" in the root movie, which every page is attached into. Throws
    // std::runtime_error when the root movie has none.
    ondrel::Node& GetGizmoDock();

    PageGroup* GetTopLevelPageGroup() const { return topLevelGroup_.get(); }
    void SetMovie(ondrel::Movie* movie);
    ondrel::Movie* GetMovie() const { return movie_.get(); }
    void SetLog(Log::ScopedLogPtr log) { log_ = std::move(log); }
    // Records that a request now shows the page at `address`.
    void SetCurrentAddress(const tarnwell::URL& address);
    // Whether a request has shown a page yet, and the address it showed.
    bool HasCurrentRequest() const { return hasCurrentRequest_; }
    tarnwell::URL GetCurrentAddress() const { return currentAddress_; }

    static void* s_pvSwigType;

private:
    std::unique_ptr<PageGroup> topLevelGroup_;
    boost::intrusive_ptr<ondrel::Movie> movie_;
    Log::ScopedLogPtr log_;
    tarnwell::URL currentAddress_;
    bool hasCurrentRequest_ = false;
};

}  // namespace Parvel
