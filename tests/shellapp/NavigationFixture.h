#pragma once
// The navigation and dialog tests' fixture: a page tree with a hidden page, a group without a default page
// and a few dialogs, launched on the usual movies, and helpers that step frames and walk the request chain.

#include "ShellMovies.h"

#include "Parvel/Navigation.h"
#include "ondrel/Node.h"
#include "platform/Launch.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace shellapp {

using Bstrlib::BString;

inline std::string Utf8(const BString& text) { return platform::Utf16ToUtf8(Bstrlib::View(text)); }

// Every page shows the usual page package; Hidden.page is hidden through its stored setting before launch,
// Inner has no default page; Inner\Scripted.page runs the external script once its component has loaded.
// The dialogs: Confirm.dialog (custom, showing the page package) and Menus\Options.dialog (simple).
inline std::string NavigationConfiguration(const std::string& externalScript) {
    const std::string reference =
        "<ComponentReference Name=\"page\" OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\"/>";
    const auto page = [&reference](const std::string& name, int order, bool isDefault,
                                   const std::string& extra = {}) {
        return "<Page Name=\"" + name + ".page\" Order=\"" + std::to_string(order) + "\" PackageName=\"p" +
               std::to_string(order) + "\"" + (isDefault ? " Default=\"true\"" : "") + " Title=\"" + name +
               "\"" + extra + ">" + reference + "</Page>";
    };
    return "<Application OndrelPath=\"Movies\\root.odv\"><Navigation><PageGroup>" + page("Hidden", 0, false) +
           page("First", 1, false) + page("Default", 2, true) + "<PageGroup Name=\"Home\">" +
           page("Weather", 1, true) + "<PageGroup Name=\"Inner\">" + page("Deep", 3, false) +
           page("Scripted", 4, false, " ExternalScriptPath=\"" + externalScript + "\"") +
           "</PageGroup></PageGroup></PageGroup></Navigation>"
           "<DialogManager><DialogGroup>"
           "<Dialog Name=\"Confirm.dialog\" PackageName=\"c\"><ComponentReference Name=\"dialogItem\" "
           "OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\"/></Dialog>"
           "<DialogGroup Name=\"Menus\"><SimpleDialog Name=\"Options.dialog\" PackageName=\"o\">"
           "<DialogItem Name=\"root\" Title=\"All\"><DialogItem Name=\"one\" Title=\"One\"/></DialogItem>"
           "</SimpleDialog></DialogGroup>"
           "</DialogGroup></DialogManager></Application>";
}

class NavigationFixture : public LaunchFixture {
protected:
    std::string Launch(RootMovie shape = {}) {
        EXPECT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel",
                                                  u"Parvel://Hidden.page.hidden", platform::DWORD{1}),
                  platform::ERROR_SUCCESS);
        WriteRootMovie(u"\\Movies\\root.odv", shape);
        WritePagePackage(u"\\Movies\\weather.odv");
        testkit::WriteConfiguration(NavigationConfiguration(externalScript));
        platform::launch_simulation::ClearLaunches();
        return LaunchFailure();
    }

    Parvel::Navigation& navigation() { return *application->GetNavigation(); }

    bool Navigate(const char16_t* address) { return navigation().Navigate(tarnwell::URL(address)); }

    // One frame a display refresh after the last one.
    void Frame() {
        clock.AdvanceMilliseconds(16);
        application->UpdateAndRender(true);
    }

    // Renders frames until the hand-over has settled (the engine's own frames, as the render loop runs them).
    void Settle() {
        for (int frame = 0; frame < 4; ++frame) Frame();
    }

    std::string CurrentPageName() {
        Parvel::Request* request = navigation().GetCurrentRequest();
        return request == nullptr ? std::string() : Utf8(request->GetPage()->GetPath().ToString());
    }

    std::size_t RequestChainLength() {
        std::size_t length = 0;
        for (Parvel::Request* request = navigation().GetCurrentRequest(); request != nullptr;
             request = request->GetPreviousRequest()) {
            ++length;
        }
        return length;
    }

    // The script file of Scripted.page. The engine reads each script file once per process, so each case
    // needs a name of its own.
    std::string externalScript = "extra.lua";

    std::size_t DockChildren() { return navigation().GetGizmoDock().GetChildren()->size(); }
};

}  // namespace shellapp
