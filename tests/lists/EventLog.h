/*
 * Connects a handler to each of the five change signals of one source on construction and
 * disconnects the same five on destruction, so the source must outlive the log. Every handler
 * turns its arguments into a line and passes it to Note, which also reads the source's count at
 * that moment. Lines and counts therefore grow in step, until Take empties the lines alone; a test
 * that compares counts afterwards has to clear them itself.
 */
#pragma once
// Records the change events of a collection, view or generator as readable lines, in firing order.

#include "ondrel/lists/ICollectionNotify.h"

#include <cstdint>
#include <utility>
#include <string>
#include <vector>

namespace lists_test {

class EventLog {
public:
    explicit EventLog(ondrel::ICollectionNotify& source) : source_(source) {
        source_.ItemsAdded.Connect(this, &EventLog::Added);
        source_.ItemsRemoved.Connect(this, &EventLog::Removed);
        source_.ItemsReplaced.Connect(this, &EventLog::Replaced);
        source_.ItemsMoved.Connect(this, &EventLog::Moved);
        source_.CollectionReset.Connect(this, &EventLog::Reset);
    }
    ~EventLog() {
        source_.ItemsAdded.Disconnect(this, &EventLog::Added);
        source_.ItemsRemoved.Disconnect(this, &EventLog::Removed);
        source_.ItemsReplaced.Disconnect(this, &EventLog::Replaced);
        source_.ItemsMoved.Disconnect(this, &EventLog::Moved);
        source_.CollectionReset.Disconnect(this, &EventLog::Reset);
    }
    // The signals hold this object's address, so a copy would receive no events, yet its
    // destructor would try to disconnect.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // The lines so far, the log left empty.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    // The source's count as each event's handler saw it.
    std::vector<std::uint32_t> counts;

private:
    // Runs inside the handler, so the count is the one in force while the event fires, not the one
    // after the whole operation.
    void Note(std::string line) {
        lines.push_back(std::move(line));
        counts.push_back(source_.GetCount());
    }
    void Added(std::uint32_t index, std::uint32_t count) { Note(Range("added", index, count)); }
    void Removed(std::uint32_t index, std::uint32_t count) { Note(Range("removed", index, count)); }
    void Replaced(std::uint32_t index, std::uint32_t count) { Note(Range("replaced", index, count)); }
    void Moved(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
        Note("moved " + std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(count));
    }
    void Reset() { Note("reset"); }

    // For example, two items added at index 1 give "added 1 2".
    static std::string Range(const char* name, std::uint32_t index, std::uint32_t count) {
        return std::string(name) + " " + std::to_string(index) + " " + std::to_string(count);
    }

    ondrel::ICollectionNotify& source_;
};

}  // namespace lists_test
