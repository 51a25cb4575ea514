#pragma once
// The album's two device programs, simulated in this process through the launch stand-in's in-process mapping.
//
// The indexer ("\windows\Pictrove.exe"): started, it opens its window of class "Pictrove" on the launching
// thread and indexes once. Indexing writes the media list (UTF-16LE with a byte-order mark, one
// "path:0:0:name" line a file, CR LF ends) from the fixture lines it was given, else from a scan of its
// folder (in name order, passing over a video's frame picture "<video>.thumb.png" when the video is there: it
// is part of the video), while it holds "CAMERA_ALBUM_MUTEX"; then it changes the values "tickcount" and
// "as_update" under HKLM "\Software\Orvo\OrvoAlbum" as another program would. Message 1126 closes its window.
//
// The viewer ("\windows\OrvoAlbum.exe"): started, it opens a window of class "OrvoAlbumClass" that records
// what it receives, and keeps the command line it was started with.
//
// Both belong to the thread that launched them, which must also destroy the simulator.

#include "platform/ForeignWindow.h"
#include "platform/Handles.h"
#include "platform/Types.h"
#include "platform/Window.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::album_simulation {

inline constexpr const char16_t* kAlbumKey = u"\\Software\\Orvo\\OrvoAlbum";
inline constexpr const char16_t* kMediaListPath = u"\\Application Data\\Orvo\\Orvo ALBUM\\PT_MediaList.db";
inline constexpr const char16_t* kMutexName = u"CAMERA_ALBUM_MUTEX";
inline constexpr const char16_t* kIndexerImage = u"\\windows\\Pictrove.exe";
inline constexpr const char16_t* kIndexerClass = u"Pictrove";
inline constexpr const char16_t* kViewerImage = u"\\windows\\OrvoAlbum.exe";
inline constexpr const char16_t* kViewerClass = u"OrvoAlbumClass";
inline constexpr UINT kIndexerCloseMessage = 1126;

// Writes the media list under the mutex: a byte-order mark, then the units as they are (UTF-16LE), creating
// the list's folders. False when the mutex cannot be taken within the milliseconds or the file cannot be
// written.
bool WriteMediaList(std::u16string_view text, DWORD waitMilliseconds = 5000);

class AlbumIndexer {
public:
    struct Options {
        std::u16string scanFolder = u"\\My Documents\\My Pictures";
        std::optional<std::u16string> fixture;  // the list's units, used in place of a scan
    };

    // Maps the program's image to this simulator until destruction.
    explicit AlbumIndexer(Options options);
    AlbumIndexer() : AlbumIndexer(Options{}) {}
    // Closes the window when it is still open and removes the mapping.
    ~AlbumIndexer();
    AlbumIndexer(const AlbumIndexer&) = delete;
    AlbumIndexer& operator=(const AlbumIndexer&) = delete;

    bool started() const { return started_; }
    // The program's window; null before the start and after the close.
    HWND window() const { return window_; }
    // Whether message 1126 closed the program.
    bool closed() const { return closed_; }

    // Indexes again: the given units (the fixture, or a scan, when none are given) become the list, then the
    // two values change. False when the list could not be written (the values stay).
    bool Update(std::optional<std::u16string> lines = std::nullopt);
    // Takes the mutex as the program does while it rewrites the list, and keeps it until ReleaseMutex; false
    // when another holder has it.
    bool HoldMutex();
    void ReleaseMutex();

    // Called by the window procedure.
    LRESULT Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool Start();
    std::u16string Scan() const;

    Options options_;
    bool started_ = false;
    bool closed_ = false;
    HWND window_ = nullptr;
    HANDLE heldMutex_ = nullptr;
    DWORD changes_ = 0;
};

class AlbumViewer {
public:
    AlbumViewer();
    ~AlbumViewer();
    AlbumViewer(const AlbumViewer&) = delete;
    AlbumViewer& operator=(const AlbumViewer&) = delete;

    bool started() const { return window_ != nullptr; }
    std::u16string commandLine() const { return commandLine_; }
    // The window, once started.
    const ForeignWindow* window() const { return window_.get(); }

private:
    std::unique_ptr<ForeignWindow> window_;
    std::u16string commandLine_;
};

}  // namespace platform::album_simulation
