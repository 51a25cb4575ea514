// The second process of the device tests. Each mode does one thing a second program would do and reports on
// its standard output; it ends when its standard input closes.
//
//   hold-mutex NAME          creates the named mutex and prints "held" or "exists"
//   print-args FILE ARGS...  writes its arguments to FILE, one a line (a mapped launch's target)
//   print-signals FILE       writes to FILE, one a line, each of SIGPIPE, SIGTERM, SIGINT and SIGHUP that it was
//                            started with blocked ("blocked N") or ignored ("ignored N")
//   copydata-window CLASS LOOP [as-nobody]
//                            shares a top-level window of CLASS and prints "ready"; each WM_COPYDATA prints
//                            "copydata <kind> <bytes in hex> <where>", where telling whether it arrived inside
//                            PeekMessage or GetMessage, and answers 1000 + the byte count. LOOP is "burst"
//                            (PeekMessage without waiting, as in a render burst), "wait" (GetMessage),
//                            "stuck" (no message is taken until the input closes) or "commanded": the
//                            process's clock is manual and the input says, a line each, "advance MS" (the
//                            clock moves; prints "advanced") or "take" (GetMessage until one WM_COPYDATA
//                            was handled); a WM_COPYDATA of kind 9 prints "holding" and is handled only once
//                            the input says "release" (advancing meanwhile). Prints "done" at the end.
//   device-events            listens for device events beside a shown window with a menu bar and prints
//                            "ready"; each WM_COMMAND of its menu bar prints "command <id>". At the end of input
//                            it stops listening and prints "value <name> <number>" for every DWORD value under
//                            HKCU "Software\Orvo\HelperEvents", then "done".
//   claim-then-die PATH      listens at PATH and prints "ready"; takes one device-event request, claims it as the
//                            shell does and is killed (SIGKILL) before it answers, as a shell that crashes there
//   runtime-folder-in-sandbox USER
//                            becomes user and group USER (started as root), enters a user namespace of its own
//                            that maps only that user and group, as sandboxes run programs, and prints the runtime
//                            folder's problem, or "usable" ("no sandbox" when the system allows no such namespace)

#include "platform/Clock.h"
#include "platform/DeviceEvents.h"
#include "platform/Handles.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowSharing.h"
#include "platform/Mutex.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/ShellLibrary.h"
#include "platform/Text.h"

#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <chrono>
#include <thread>

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void WaitForEndOfInput() {
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
}

int HoldMutex(const char* name) {
    const platform::HANDLE mutex = platform::CreateMutex(nullptr, 0, platform::Utf8ToUtf16(name).c_str());
    if (mutex == nullptr) return 2;
    Say(platform::GetLastError() == platform::ERROR_ALREADY_EXISTS ? "exists" : "held");
    WaitForEndOfInput();
    platform::CloseHandle(mutex);
    return 0;
}

const char* g_where = "outside";

// Time that moves only when the input says so, in milliseconds.
class CommandedClock final : public platform::Clock {
public:
    std::int64_t Counter() const override { return counter_.load(); }
    std::int64_t Frequency() const override { return 1000; }
    void Sleep(platform::DWORD milliseconds) override { Advance(milliseconds); }
    bool IsManual() const override { return true; }
    void Advance(std::int64_t milliseconds) {
        counter_ += milliseconds;
        platform::NotifyClockAdvanced();
    }

private:
    std::atomic<std::int64_t> counter_{0};
};

CommandedClock* g_commandedClock = nullptr;  // set in the "commanded" loop
constexpr platform::UINT_PTR kHeldKind = 9;
constexpr platform::UINT kCopyDataHandled = platform::WM_APP + 1;

// The next line of the input without its line feed; false at its end.
bool ReadCommand(std::string& command) {
    command.clear();
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c == '\n') return true;
        command.push_back(static_cast<char>(c));
    }
    return !command.empty();
}

// Runs an "advance" command; false for anything else.
bool Advance(const std::string& command) {
    if (command.rfind("advance ", 0) != 0) return false;
    g_commandedClock->Advance(std::stoll(command.substr(8)));
    Say("advanced");
    return true;
}

// Inside the window procedure: the clock moves on command until the input says "release".
void HoldUntilReleased() {
    Say("holding");
    for (std::string command; ReadCommand(command) && command != "release";) Advance(command);
}

platform::LRESULT CopyDataProcedure(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) {
    if (message != platform::WM_COPYDATA) return platform::DefWindowProc(hwnd, message, wParam, lParam);
    const auto* data = reinterpret_cast<const platform::COPYDATASTRUCT*>(lParam);
    if (g_commandedClock != nullptr) {
        if (data->dwData == kHeldKind) HoldUntilReleased();
        platform::PostMessage(nullptr, kCopyDataHandled, 0, 0);
    }
    std::string hex;
    for (platform::DWORD i = 0; i < data->cbData; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<const unsigned char*>(data->lpData)[i]);
        hex += digits;
    }
    Say("copydata " + std::to_string(data->dwData) + " " + (hex.empty() ? "-" : hex) + " " + g_where);
    return static_cast<platform::LRESULT>(1000 + data->cbData);
}

bool InputClosed() {
    pollfd input{0, POLLIN, 0};
    char byte;
    return ::poll(&input, 1, 0) > 0 && ::read(0, &byte, 1) <= 0;
}

int CopyDataWindow(const std::string& className, const std::string& loop, bool asNobody) {
    if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 4;
    static CommandedClock commandedClock;
    if (loop == "commanded") {
        platform::InstallClock(&commandedClock);
        g_commandedClock = &commandedClock;
    }
    if (!platform::ShareWindowsWithOtherProcesses()) return 3;
    const std::u16string name = platform::Utf8ToUtf16(className);
    const platform::WNDCLASS windowClass{0, &CopyDataProcedure, 0, 0, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, name.c_str()};
    platform::RegisterClass(&windowClass);
    const platform::HWND hwnd =
        platform::CreateWindow(name.c_str(), u"", 0, 0, 0, 480, 536, nullptr, nullptr, nullptr, nullptr);
    if (hwnd == nullptr) return 5;
    Say("ready");
    platform::MSG msg{};
    if (loop == "burst") {
        while (!InputClosed()) {
            g_where = "peek";
            const bool got = platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE) != 0;
            g_where = "outside";
            if (got) platform::DispatchMessage(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else if (loop == "wait") {
        const platform::DWORD ui = platform::GetCurrentThreadId();
        std::thread watcher([ui] {
            WaitForEndOfInput();
            platform::PostThreadMessage(ui, platform::WM_QUIT, 0, 0);
        });
        for (;;) {
            g_where = "get";
            const bool more = platform::GetMessage(&msg, nullptr, 0, 0) > 0;
            g_where = "outside";
            if (!more) break;
            platform::DispatchMessage(&msg);
        }
        watcher.join();
    } else if (loop == "commanded") {
        for (std::string command; ReadCommand(command);) {
            if (Advance(command) || command != "take") continue;
            g_where = "get";
            while (platform::GetMessage(&msg, nullptr, 0, 0) > 0 && msg.message != kCopyDataHandled) {
                platform::DispatchMessage(&msg);
            }
            g_where = "outside";
        }
        g_where = "peek";
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&msg);
    } else {
        WaitForEndOfInput();
        g_where = "peek";
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&msg);
    }
    platform::DestroyWindow(hwnd);
    platform::EndWindowSharing();
    Say("done");
    return 0;
}

platform::LRESULT MenuBarOwnerProcedure(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam) {
    if (message == platform::WM_COMMAND) Say("command " + std::to_string(wParam & 0xFFFF));
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

void PrintHelperEventValues() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\HelperEvents", &key) !=
        platform::ERROR_SUCCESS) {
        return;
    }
    for (platform::DWORD index = 0;; ++index) {
        char16_t name[64];
        platform::DWORD nameLength = 64;
        platform::DWORD type = 0;
        platform::DWORD value = 0;
        platform::DWORD size = sizeof value;
        if (platform::RegEnumValue(key, index, name, &nameLength, &type, reinterpret_cast<platform::BYTE*>(&value),
                                   &size) != platform::ERROR_SUCCESS) {
            break;
        }
        if (type == platform::REG_DWORD) Say("value " + platform::Utf16ToUtf8(name) + " " + std::to_string(value));
    }
    platform::RegCloseKey(key);
}

int DeviceEvents() {
    const platform::WNDCLASS windowClass{0, &MenuBarOwnerProcedure, 0, 0, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, u"DeviceEventsHelper"};
    platform::RegisterClass(&windowClass);
    const platform::HWND hwnd = platform::CreateWindow(u"DeviceEventsHelper", u"", 0, 0, 0, 480, 536, nullptr,
                                                       nullptr, nullptr, nullptr);
    platform::SHMENUBARINFO menu{36, hwnd, 4, 102, nullptr, 0, 0, nullptr, 0};
    if (hwnd == nullptr || !platform::shell_library::Entry34(&menu)) return 5;
    platform::ShowWindow(hwnd, platform::SW_SHOW);
    if (!platform::device_events::ListenForDeviceEvents()) return 3;
    Say("ready");
    const platform::DWORD ui = platform::GetCurrentThreadId();
    std::thread watcher([ui] {
        WaitForEndOfInput();
        platform::PostThreadMessage(ui, platform::WM_QUIT, 0, 0);
    });
    platform::MSG msg{};
    while (platform::GetMessage(&msg, nullptr, 0, 0) > 0) platform::DispatchMessage(&msg);
    watcher.join();
    platform::device_events::StopListeningForDeviceEvents();
    PrintHelperEventValues();
    platform::DestroyWindow(hwnd);
    Say("done");
    return 0;
}

int ClaimThenDie(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, 4) != 0) {
        return 2;
    }
    Say("ready");
    const int client = ::accept(listening, nullptr, nullptr);
    char unit = 0;
    while (::recv(client, &unit, 1, 0) == 1 && unit != '\n') {
    }
    constexpr char kClaim[] = "v2 taken\n";
    if (::send(client, kClaim, sizeof kClaim - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kClaim - 1)) return 3;
    ::raise(SIGKILL);
    return 4;
}

int PrintArgs(int count, char** arguments) {
    std::ofstream file(arguments[0], std::ios::binary);
    for (int i = 1; i < count; ++i) file << arguments[i] << '\n';
    return 0;
}

int PrintSignals(const char* path) {
    std::ofstream file(path, std::ios::binary);
    sigset_t blocked;
    sigemptyset(&blocked);
    ::sigprocmask(SIG_BLOCK, nullptr, &blocked);
    for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        ::sigaction(signal, nullptr, &action);
        if (sigismember(&blocked, signal) == 1) file << "blocked " << signal << '\n';
        if (action.sa_handler == SIG_IGN) file << "ignored " << signal << '\n';
    }
    return 0;
}

int RuntimeFolderInSandbox(const std::string& user) {
    const unsigned id = static_cast<unsigned>(std::stoul(user));
    if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) return 4;
    // A change of user makes the process undumpable, which would leave its /proc files to root.
    if (::prctl(PR_SET_DUMPABLE, 1) != 0) return 4;
    if (::unshare(CLONE_NEWUSER) != 0) {
        Say("no sandbox");
        return 0;
    }
    const std::string map = user + " " + user + " 1\n";
    for (const auto& [file, text] : {std::pair{"/proc/self/setgroups", std::string("deny")},
                                     std::pair{"/proc/self/uid_map", map}, std::pair{"/proc/self/gid_map", map}}) {
        std::ofstream out(file);
        if (!(out << text << std::flush)) return 5;
    }
    const platform::settings::RuntimeFolder folder = platform::settings::CheckRuntimeFolder();
    Say(folder.problem.empty() ? "usable" : folder.problem);
    WaitForEndOfInput();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "hold-mutex" && argc == 3) return HoldMutex(argv[2]);
    if (mode == "print-args" && argc >= 3) return PrintArgs(argc - 2, argv + 2);
    if (mode == "print-signals" && argc == 3) return PrintSignals(argv[2]);
    if (mode == "device-events" && argc == 2) return DeviceEvents();
    if (mode == "claim-then-die" && argc == 3) return ClaimThenDie(argv[2]);
    if (mode == "runtime-folder-in-sandbox" && argc == 3) return RuntimeFolderInSandbox(argv[2]);
    if (mode == "copydata-window" && (argc == 4 || argc == 5)) {
        return CopyDataWindow(argv[2], argv[3], argc == 5 && std::string(argv[4]) == "as-nobody");
    }
    std::fprintf(stderr, "device_helper: unknown mode\n");
    return 64;
}
