#pragma once
// A running program's files in the runtime folder (platform/Settings.h), kept while it runs: the folder and the
// lock file of the named mutex it holds (platform/Mutex.h). A clean-up job, the end of a session or a hand may
// remove or move the folder or any file in it; a start that then finds no lock file must still find this
// program, and later starts must reach it. The held mutex's sign (an abstract socket no removal touches) tells
// the start at once; the keeper puts the files back within a few seconds. The sockets in the folder (shared
// windows', platform/WindowSharing.h, and the device-event socket, platform/DeviceEvents.h) are kept by their own
// listeners, which bind them again once the folder is back.

#include "platform/Handles.h"

#include <memory>

namespace platform {

// Keeps the runtime files on a thread of its own from construction to destruction: marks them with the sticky bit
// (which the rules for a user's runtime directory ask for to spare a file from clean-up), answers probes of the
// mutex's sign, and every 2 s checks that the folder (the same one, this user's, mode 0700) and the lock file (the
// one locked) are still there. What is gone or replaced it puts back: the folder made again (0700), a new lock
// file locked. What it cannot put back it says once on the debug output ("Runtime files: ..."). Construct it once
// the program is up and destroy it before the mutex is closed: nothing is touched after the destructor returns.
class RuntimeFilesKeeper {
public:
    // `heldMutex`: a named mutex this process holds (CreateMutex answered ERROR_SUCCESS); any other handle keeps
    // only the folder.
    explicit RuntimeFilesKeeper(HANDLE heldMutex);
    // Stops the thread at once and joins it.
    ~RuntimeFilesKeeper();
    RuntimeFilesKeeper(const RuntimeFilesKeeper&) = delete;
    RuntimeFilesKeeper& operator=(const RuntimeFilesKeeper&) = delete;

private:
    struct Keeping;
    std::unique_ptr<Keeping> keeping_;
};

}  // namespace platform
