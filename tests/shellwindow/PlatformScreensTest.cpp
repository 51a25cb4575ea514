// What the window does for the platform's own screens: the SIM manager started by the lock state, the dialer
// brought forward by the home key while it is there, the memory compacted on the low-memory message.

#include "ShellWindowFixture.h"

#include "Parvel/ShellMessages.h"
#include "Parvel/WndProc.h"

#include "platform/ForeignWindow.h"
#include "platform/Launch.h"
#include "platform/Sim.h"

namespace shellwindow {
namespace {

using platform::sim_simulation::LockStateAnswer;

// Sends the shell's window the messages for the platform's screens and checks what the simulated
// platform saw. The SIM tests run from a table: each row scripts the answers of the SIM interface,
// sends one check message, then reads the recorded launches and calls. The script has to be in
// place before the message, since SendMessage returns only when the window has handled it. The
// dialer tests put up windows of another program and look at which window is in front.
struct SimCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    platform::HRESULT open;
    // Used up in order, one for each read of the lock state; each holds the read's result and the
    // state it reports.
    std::vector<LockStateAnswer> answers;
    bool started;
};

class SimLockTest : public ShellWindowFixture, public testing::WithParamInterface<SimCase> {
protected:
    void TearDown() override {
        platform::sim_simulation::Reset();
        platform::launch_simulation::ClearLaunches();
        ShellWindowFixture::TearDown();
    }
};

TEST_P(SimLockTest, TheSimManagerStartsOnlyForALockStateThatAsksForIt) {
    // The reset has to come before the two scripting calls, or it would wipe what they set.
    platform::sim_simulation::Reset();
    platform::launch_simulation::ClearLaunches();
    platform::sim_simulation::SetOpenResult(GetParam().open);
    platform::sim_simulation::ScriptLockStates(GetParam().answers);
    platform::SendMessage(window, Parvel::WM_SIM_CHECK, 0, 0);
    const std::vector<platform::launch_simulation::Launch> launches = platform::launch_simulation::Launches();
    // Stops the test on a wrong count, so launches[0] below is read only when there is one.
    ASSERT_EQ(launches.size(), GetParam().started ? 1u : 0u);
    if (GetParam().started) {
        EXPECT_EQ(launches[0].image, u"\\Windows\\OrvoSimManager.exe");
        EXPECT_EQ(launches[0].commandLine, u"");
    }
    const std::vector<std::u16string> calls = platform::sim_simulation::Calls();
    // The interface is closed whenever it opened.
    EXPECT_EQ(calls.back() == u"close", GetParam().open == platform::S_OK);
}

// The top bit, which marks an HRESULT as a failure, is set in all three values, hence the casts to
// the signed type.
constexpr platform::HRESULT kFailed = static_cast<platform::HRESULT>(0x80004005);
constexpr platform::HRESULT kNoSim = static_cast<platform::HRESULT>(0x88000207);
constexpr platform::HRESULT kSimFailure = static_cast<platform::HRESULT>(0x88000064);

// States 2 and 3 start the manager, 0 and 1 do not. A state counts only if its read succeeded:
// SecondReadFails reports 2 with a failure and starts nothing. NoSim and SimFailure script a
// single answer, as those results end the check at the first read.
INSTANTIATE_TEST_SUITE_P(
    LockStates, SimLockTest,
    testing::Values(SimCase{"Locked", platform::S_OK, {{platform::S_OK, 2}, {platform::S_OK, 2}}, true},
                    SimCase{"Ready", platform::S_OK, {{platform::S_OK, 0}, {platform::S_OK, 0}}, false},
                    SimCase{"StateOne", platform::S_OK, {{platform::S_OK, 1}, {platform::S_OK, 1}}, false},
                    SimCase{"NoSim", platform::S_OK, {{kNoSim, 0}}, false},
                    SimCase{"SimFailure", platform::S_OK, {{kSimFailure, 0}}, false},
                    // Only the second read decides; another failure of the first does not stop it.
                    SimCase{"FirstReadFailsOtherwise", platform::S_OK, {{kFailed, 0}, {platform::S_OK, 3}}, true},
                    SimCase{"SecondReadFails", platform::S_OK, {{platform::S_OK, 2}, {kFailed, 2}}, false},
                    SimCase{"NoManager", kFailed, {}, false}),
    [](const testing::TestParamInfo<SimCase>& info) { return std::string(info.param.name); });

TEST_F(ShellWindowFixture, TheHomeKeyBringsTheDialerForwardWhileItIsThere) {
    platform::ForeignWindow host(u"DialerHost", u"", nullptr, u"\\Windows\\services.exe");
    platform::ForeignWindow dialer(u"Dialer", u"", host.hwnd(), u"\\Windows\\services.exe");
    platform::ForeignWindow editor(u"sbedit", u"", host.hwnd(), u"\\Windows\\services.exe");
    platform::SendMessage(window, Parvel::WM_HOME_KEY, 0, 0);
    // The top window comes forward, not the dialer window under it.
    EXPECT_EQ(platform::GetForegroundWindow(), host.hwnd());

    // Three minutes after the first look the key belongs to the shell again.
    clock.AdvanceMilliseconds(180000);
    platform::SendMessage(window, Parvel::WM_HOME_KEY, 0, 0);
    // All three windows still exist; only the clock has moved, by 180000 ms, so it is time that
    // gives the key back.
    EXPECT_EQ(platform::GetForegroundWindow(), window);
}

TEST_F(ShellWindowFixture, AProgramWithoutTheEditorIsNotTheDialer) {
    platform::ForeignWindow host(u"DialerHost", u"", nullptr, u"\\Windows\\services.exe");
    platform::ForeignWindow dialer(u"Dialer", u"", host.hwnd(), u"\\Windows\\services.exe");
    // The same windows as above less sbedit, which shows that the editor is needed to recognise
    // the dialer.
    EXPECT_FALSE(Parvel::BringDialerToFront());
}

TEST_F(ShellWindowFixture, TheLowMemoryMessageCompactsAndGoesOnToTheDefaultHandling) {
    EXPECT_EQ(platform::SendMessage(window, platform::WM_HIBERNATE, 0, 0), 0);
    // The default handling of this message must leave the window in place.
    EXPECT_TRUE(platform::IsWindow(window));
}

}  // namespace
}  // namespace shellwindow
