#pragma once
// The shell-out service's steps that several operations share, and the locations whose action is more than one
// start: the album viewer, the browser's favourites, the multimedia-message composer and the mail account.

#include "Bstrlib/BString.h"
#include "Log/ScopedLog.h"

#include "platform/Types.h"

namespace Parvel::Services::shell_actions {

// Programs started with this flag get a console of their own on the device; the rest start with 0.
constexpr platform::DWORD kNewConsole = 0x10;

// The process-wide log of the service; null drops every line.
void SetLog(Log::ScopedLogPtr log);
// Writes "[Parvel][Shell][<tick count>]" followed by the text to the service's log.
void LogTimed(const Bstrlib::BString& text);
// Writes the text as it is.
void Log(const Bstrlib::BString& text);
// Asks the platform shell to free memory for a program about to start.
void FreeMemoryForLaunch();
// Starts the image with the command line (null: none); neither waits nor keeps anything.
void Start(const char16_t* image, const char16_t* commandLine, platform::DWORD flags);
// The value as one quoted command-line argument that comes back exactly, whatever quotes and backslashes it
// holds.
Bstrlib::BString Quoted(const Bstrlib::BString& value);

// Shows the file in the running album viewer, or starts the viewer with it.
void OpenAlbum(const Bstrlib::BString& argument);
// Opens the browser's favourites, starting the browser first when none runs.
void OpenBrowserFavorites();
// Opens the multimedia-message composer of the configured account and class, if any.
void ComposeMultimediaMessage();
// Opens a new mail message in the account the device's accounts call for.
void ComposeMailInChosenAccount();

}  // namespace Parvel::Services::shell_actions
