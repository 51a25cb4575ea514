// The seams the executable fills for the subsystems outside the shell, and the display's orientation.

#include "ShellMovies.h"

#include "HTTP/WinInetHTTPClient.h"

#include "platform/Display.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace Parvel::Services {
// Stands in for the machine status watcher: the application only holds it and hands it on.
class MachineStatusWatcher {};
}  // namespace Parvel::Services

namespace shellapp {
namespace {

using HttpClient = Parvel::Services::HTTP::WinInetHTTPClient;

class HooksTest : public LaunchFixture {
protected:
    void SetUp() override {
        hooks.createMachineStatusWatcher = [this] {
            calls.push_back("watcher");
            return watcher;
        };
        hooks.openCoreModule = [this](lua_State* state, const Parvel::ApplicationHooks::WatcherPtr& given) {
            calls.push_back(given == watcher && state != nullptr ? "core module" : "core module without watcher");
        };
        hooks.warmServices = [this] { calls.push_back("warm"); };
        hooks.releaseServices = [this] {
            calls.push_back("release");
            clientAtRelease = HttpClient::Existing() != nullptr;
        };
        hooks.firstFrameRendered = [this] { calls.push_back("first frame"); };
        LaunchFixture::SetUp();
    }

    std::shared_ptr<Parvel::Services::MachineStatusWatcher> watcher =
        std::make_shared<Parvel::Services::MachineStatusWatcher>();
    std::vector<std::string> calls;
    bool clientAtRelease = false;
};

TEST_F(HooksTest, EachSeamRunsAtItsMoment) {
    EXPECT_EQ(calls, std::vector<std::string>{"watcher"});
    calls.clear();
    ASSERT_EQ(LaunchDefault(), "");
    // The root movie's scene makes the one script state; the package loads without scenes.
    EXPECT_EQ(calls, (std::vector<std::string>{"core module", "warm"}));
    calls.clear();
    application->UpdateAndRender(true);
    application->UpdateAndRender(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first frame"}));
    calls.clear();
    application.reset();
    EXPECT_EQ(calls, std::vector<std::string>{"release"});
}

// The process-wide HTTP client goes with the application, after the services the hook releases, while the thread
// still runs; a user that holds a reference of its own keeps it.
TEST_F(HooksTest, DestructionReleasesTheProcessWideHttpClient) {
    HttpClient* client = HttpClient::Instance().get();
    const HttpClient::Ptr user = client;
    application.reset();
    EXPECT_TRUE(clientAtRelease);
    EXPECT_EQ(HttpClient::Existing(), nullptr);
    EXPECT_EQ(user.get(), client);
    EXPECT_EQ(user->GetReferenceCount(), 1);
}

TEST_F(HooksTest, OrientationFollowsTheDisplayOnlyWhenLandscapeIsEnabled) {
    platform::display_simulation::Reset();
    platform::display_simulation::SetRotation(platform::DMDO_90);
    EXPECT_EQ(application->GetOrientation(), 0);
    application->SetOrientation(0);
    EXPECT_EQ(platform::display_simulation::Rotation(), platform::DMDO_90);

    application->GetStore()->SetStringValue(Parvel::Services::Lifetime_Permanent, Bstrlib::BString(u"EnableLandscape"),
                                            Bstrlib::BString(u"true"));
    EXPECT_EQ(application->GetOrientation(), 1);
    application->SetOrientation(0);
    EXPECT_EQ(platform::display_simulation::Rotation(), platform::DMDO_0);
    EXPECT_EQ(application->GetOrientation(), 0);
    application->SetOrientation(1);
    EXPECT_EQ(platform::display_simulation::Rotation(), platform::DMDO_270);
    EXPECT_EQ(application->GetOrientation(), 1);
    platform::display_simulation::Reset();
}

}  // namespace
}  // namespace shellapp
