#pragma once
// How a device store took the file it keeps its data in, for the service that asked it to.

#include <filesystem>

namespace platform {

enum class StoreFileState {
    Opened,     // an existing store file was read
    Created,    // a new store file was made
    KeptAside,  // the file could not be read: it was moved to keptAs and a new, empty store file made
    InUse,      // another process writes the file: the store refuses every change until a file is taken
    Failed,     // the file could neither be opened nor made: the store refuses every change
};

struct StoreFileStatus {
    StoreFileState state = StoreFileState::Failed;
    std::filesystem::path keptAs;

    // Whether the store writes its changes to a file now.
    explicit operator bool() const {
        return state == StoreFileState::Opened || state == StoreFileState::Created ||
               state == StoreFileState::KeptAside;
    }
};

}  // namespace platform
