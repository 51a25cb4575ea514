#pragma once
// How a device store took the file it keeps its data in, for the service that asked it to.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// A row of a store file that did not decode: the store leaves it out and never writes over it, so that what it
// holds is still in the file for whoever can rescue it.
struct UnreadableRow {
    std::string table;
    std::int64_t row = 0;  // its row id (the contact's object id, the call's key, ...)

    bool operator==(const UnreadableRow& other) const { return table == other.table && row == other.row; }
};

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
    // The rows left out of an opened file, in the order they were read.
    std::vector<UnreadableRow> unreadableRows;

    // Whether the store writes its changes to a file now.
    explicit operator bool() const {
        return state == StoreFileState::Opened || state == StoreFileState::Created ||
               state == StoreFileState::KeptAside;
    }
};

}  // namespace platform
