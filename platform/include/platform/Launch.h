#pragma once
// Starting programs. Every launch is appended to the launch journal (in memory, and to the journal file when
// that setting is given: platform/Settings.h). A program really starts only when the launch map names its
// image; it then runs as the mapped host program with the command line split into an argument vector, never
// through a shell interpreter. Unmapped images are only recorded, as a device program that started and left.

#include "platform/Handles.h"
#include "platform/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    const char16_t* lpVerb;
    const char16_t* lpFile;
    const char16_t* lpParameters;
    const char16_t* lpDirectory;
    int nShow;
};

// Records the launch and starts the mapped program, if any. The handles in `info` are always null (nobody
// may wait on a simulated program); dwProcessId is the host process id of a started program, else 0. False
// when image is null or empty (ERROR_INVALID_PARAMETER) or a mapped program could not be started
// (ERROR_FILE_NOT_FOUND). The arguments between commandLine and info are kept for the callers' shape.
BOOL CreateProcess(const char16_t* image, const char16_t* commandLine, const void* processAttributes,
                   const void* threadAttributes, BOOL inheritHandles, DWORD creationFlags, void* environment,
                   const char16_t* currentDirectory, void* startupInfo, PROCESS_INFORMATION* info);

// As CreateProcess with lpFile as the image, lpParameters as the command line and fMask as the flags; the
// journal also keeps the verb, the show command and the owner window.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

// Stops collecting the exits of started programs and joins the thread that does it, so that it is not left
// running when this process exits. Programs still running are left to the system, which collects them once
// this process has exited. A later launch collects again.
void EndLaunchReaper();

// Splits a command line into arguments as programs of the platform do: spaces and tabs separate, double
// quotes group, 2n backslashes before a quote give n backslashes and a grouping quote, 2n+1 give n
// backslashes and a literal quote; other backslashes are literal.
std::vector<std::u16string> CommandLineToArgv(std::u16string_view commandLine);

// The argument as one quoted command-line argument that CommandLineToArgv gives back exactly: a quote inside
// becomes \", and backslashes right before a quote (or before the closing quote) are doubled.
std::u16string QuoteArgument(std::u16string_view argument);

namespace launch_simulation {

struct Launch {
    std::u16string call;  // "CreateProcess" or "ShellExecuteEx"
    std::u16string image;
    std::u16string commandLine;
    DWORD flags;
    bool started;  // a mapped program (in-process or host) was started
    // ShellExecuteEx only: the verb (empty when none was given), the show command and the owner window. These
    // are details of the call, left out of comparisons: two launches are equal when the fields above are.
    std::u16string verb = {};
    int show = 0;
    HWND owner = nullptr;
    bool operator==(const Launch& other) const;
};

// Every launch of this process so far, oldest first.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<Launch> Launches();
void ClearLaunches();

// An in-process stand-in for a device program: launching an image of that file name (matched as the launch map
// matches, without case) runs the starter on the launching thread with the command line, in place of any host
// program the launch map names. The starter answers whether the program started.
using InProcessProgram = std::function<bool(std::u16string_view commandLine)>;
void MapInProcessProgram(std::u16string_view image, InProcessProgram program);
void UnmapInProcessProgram(std::u16string_view image);

}  // namespace launch_simulation

}  // namespace platform
