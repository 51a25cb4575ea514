#include "Parvel/PowerQueue.h"

#include "Parvel/Application.h"
#include "Parvel/ShellEnding.h"
#include "Parvel/ShellState.h"

#include "platform/Clock.h"
#include "platform/LastError.h"
#include "platform/Messages.h"
#include "platform/Power.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <optional>

namespace Parvel {

namespace {

constexpr platform::DWORD kLargestPowerRecord = 276;

// Set by EndPowerSleep; a new power queue starts without it. An ending decided stays in force regardless, even
// one decided before the queue was opened (a signal during the launch).
std::atomic<bool> g_sleepEnded{false};

bool SleepEnded() { return g_sleepEnded || DecidedShellEnding().has_value(); }

Log::ScopedLogPtr PowerLog() { return Application::Instance().GetLog(Bstrlib::BString(u"power")); }

bool BacklightOff() {
    platform::CEDEVICE_POWER_STATE state = platform::D0;
    platform::GetDevicePower(u"BKL1:", platform::POWER_NAME, &state);
    return state != platform::D0 && state != platform::D1;
}

// Reads one record into the buffer, waiting at most `timeout`; its message type, or nothing.
std::optional<platform::DWORD> ReadPowerRecord(platform::DWORD timeout) {
    std::array<std::uint8_t, kLargestPowerRecord> buffer{};
    platform::DWORD bytesRead = 0;
    platform::DWORD flags = 0;
    if (!platform::ReadMsgQueue(GetShellState().powerQueue, buffer.data(), kLargestPowerRecord, &bytesRead, timeout,
                                &flags)) {
        return std::nullopt;
    }
    platform::POWER_BROADCAST head{};
    std::memcpy(&head, buffer.data(), std::min<std::size_t>(bytesRead, sizeof head));
    return head.Message;
}

void LogBacklight(const char16_t* text) {
    PowerLog()->Stream(1)->GetStream() << u"[Parvel][Power][" << platform::GetTickCount() << u"] " << text;
}

}  // namespace

void OpenPowerQueue() {
    platform::MSGQUEUEOPTIONS options{};
    options.dwSize = sizeof options;
    options.dwFlags = 0;
    options.dwMaxMessages = 0;
    options.cbMaxMessage = kLargestPowerRecord;
    options.bReadAccess = 1;
    g_sleepEnded = false;
    ShellState& shell = GetShellState();
    shell.powerQueue = platform::CreateMsgQueue(nullptr, &options);
    shell.powerNotification = platform::RequestPowerNotifications(shell.powerQueue, platform::POWER_NOTIFY_ALL);
}

bool PollPowerQueue() {
    const std::optional<platform::DWORD> type = ReadPowerRecord(0);
    if (!type.has_value()) {
        if (platform::GetLastError() != platform::ERROR_TIMEOUT) {
            PowerLog()->Stream(3)->GetStream() << u"ReadMsgQueue failing with unexpected reason";
        }
        return false;
    }
    PowerLog()->Stream(0)->GetStream() << u"XYZZY";
    if (*type != platform::PBT_TRANSITION || !BacklightOff() || SleepEnded()) return false;

    LogBacklight(u"Backlight is off -- suspending render loop.");
    do {
        if (!ReadPowerRecord(platform::INFINITE).has_value() || SleepEnded()) return false;
    } while (BacklightOff());
    LogBacklight(u"Backlight is back on -- resuming render loop.");
    return true;
}

void EndPowerSleep() {
    g_sleepEnded = true;
    // Any record wakes a sleeping reader, which then sees the flag; this one announces no backlight state, so
    // the backlight stays as it is. A record the thread takes while awake changes nothing.
    platform::power_simulation::DeliverPowerRecord({platform::PBT_POWERSTATUSCHANGE, 0, {}, std::nullopt});
}

}  // namespace Parvel
