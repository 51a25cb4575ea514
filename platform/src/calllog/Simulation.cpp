/*
 * Sets up and inspects the simulated call log for its host: it adds calls, lists them, reads the
 * journal and ties the log to a file. Seed text becomes entries in ReadSeed, which go on to the
 * log through Append or, when a file is new, straight into that file. UseLogFile drops the records
 * in memory and takes those of the file instead. The functions that read or change the records
 * lock the state's mutex themselves, so code that already holds it must not call them.
 */
#include "../seed/SeedText.h"
#include "LogState.h"

namespace platform::call_log_simulation {

namespace {

using call_log::LogState;
using call_log::StoredCall;
using Lock = std::lock_guard<std::mutex>;

std::optional<CallDirection> DirectionOf(std::string_view word) {
    if (word == "missed") return CallDirection::Missed;
    if (word == "incoming") return CallDirection::Incoming;
    if (word == "outgoing") return CallDirection::Outgoing;
    return std::nullopt;
}

// A text field: "-" is absent; false when its escapes stand for nothing.
bool TextField(std::string_view field, std::optional<std::u16string>* text) {
    if (field == "-") {
        text->reset();
        return true;
    }
    *text = seed::UnescapeText(field);
    return text->has_value();
}

std::optional<CallLogEntry> ReadCall(const std::vector<std::string_view>& fields) {
    // A line has the word "call", the direction, start, end and flags, then up to four texts,
    // which gives 5 to 9 fields. Texts left off the end stay absent.
    if (fields.size() < 5 || fields.size() > 9 || fields[0] != "call") return std::nullopt;
    const auto direction = DirectionOf(fields[1]);
    const auto start = seed::Number(fields[2]);
    const auto end = seed::Number(fields[3]);
    const auto flags = seed::Number(fields[4]);
    // The log file stores times as signed 64-bit integers, so a later time is refused here.
    constexpr std::uint64_t kLatest = 0x7FFFFFFFFFFFFFFFu;
    if (!direction || !start || !end || !flags || *start > kLatest || *end > kLatest || *flags > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    CallLogEntry entry;
    entry.direction = *direction;
    entry.startTime = *start;
    entry.endTime = *end;
    entry.flags = static_cast<DWORD>(*flags);
    // The order of this array is the order of the fields: field 5 fills the number, 6 the name, 7
    // the name type and 8 the note. A line of 6 fields therefore sets the number alone.
    std::optional<std::u16string>* texts[] = {&entry.number, &entry.name, &entry.nameType, &entry.note};
    for (std::size_t i = 5; i < fields.size(); ++i) {
        if (!TextField(fields[i], texts[i - 5])) return std::nullopt;
    }
    return entry;
}

std::vector<CallLogEntry> ReadSeed(std::string_view text, std::vector<std::string>* errors) {
    std::vector<CallLogEntry> entries;
    seed::ForEachLine(text, [&](std::size_t number, std::string_view line) {
        // A line that does not read is skipped and the rest still count; without an error list it
        // is skipped silently.
        if (auto entry = ReadCall(seed::Fields(line))) {
            entries.push_back(std::move(*entry));
        } else if (errors != nullptr) {
            constexpr std::size_t kShown = 60;
            // Long lines are cut to their first 60 characters, and substr copes with shorter ones.
            errors->push_back("line " + std::to_string(number) + ": " + std::string(line.substr(0, kShown)));
        }
    });
    return entries;
}

}  // namespace

bool AddCall(const CallLogEntry& entry) { return AddCalls({entry}); }

bool AddCalls(const std::vector<CallLogEntry>& entries) {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    return state.Append(entries) == S_OK;
}

std::vector<CallLogEntry> Calls() {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    std::vector<CallLogEntry> entries;
    entries.reserve(state.calls.size());
    // Stored oldest first but returned newest first, the same way the positions of open handles
    // count.
    for (auto it = state.calls.rbegin(); it != state.calls.rend(); ++it) entries.push_back(it->entry);
    return entries;
}

void InjectFailure(Call call, HRESULT code, int nth) {
    LogState::Instance().failures.Inject(static_cast<int>(call), code, nth);
}

std::vector<std::string> Journal() {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    std::vector<std::string> lines;
    lines.reserve(state.journal.size());
    for (const devices::JournalLine& line : state.journal) lines.push_back(line.Text());
    return lines;
}

void ClearJournal() {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    state.journal.clear();
}

void Reset() {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    state.Clear();
}

std::size_t LoadSeed(std::string_view seed, std::vector<std::string>* errors) {
    const std::vector<CallLogEntry> entries = ReadSeed(seed, errors);
    // Lines that did not read are not counted: 5 lines with 1 bad give 4. When the log does not
    // take the entries the answer is 0, because Append keeps all of them or none.
    return AddCalls(entries) ? entries.size() : 0;
}

StoreFileStatus UseLogFile(const std::filesystem::path& file, std::string_view seed) {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    // The file this process held is let go first, so that opening the same file again finds it free.
    state.file.reset();
    state.calls.clear();
    state.refusal = S_OK;
    StoreFileStatus status;
    std::unique_ptr<call_log::LogFile> opened = call_log::LogFile::Open(file, &status);
    // A new file has no rows to load. For an older one the callback fills the records in the order
    // of their keys, so they end up oldest first.
    if (opened != nullptr && !opened->IsNew() &&
        !opened->Load([&state](std::int64_t key, CallLogEntry entry) { state.calls.push_back({key, std::move(entry)}); },
                      &status.unreadableRows)) {
        // Load may have passed on some rows before it failed. These, and the unreadable rows it
        // named, belong to the file that is now put aside.
        state.calls.clear();
        status.unreadableRows.clear();
        opened = call_log::LogFile::Replace(std::move(opened), file, &status);
    }
    // After a loss the log starts empty: the seed is a new device's content, not a replacement.
    if (opened != nullptr && status.state == StoreFileState::KeptAside && opened->MarkSeeded() != S_OK) {
        opened.reset();
    }
    // After a loss MarkSeeded has already cleared IsNew, so the seed goes only into a file that
    // replaced nothing.
    if (opened != nullptr && opened->IsNew()) {
        const std::vector<CallLogEntry> entries = ReadSeed(seed, nullptr);
        std::vector<StoredCall> seeded;
        // The seed's rows and the seeded mark form one group. Were the rows kept without the mark,
        // the next start would take the file for new and add the seed again.
        HRESULT result = opened->Begin();
        for (const CallLogEntry& entry : entries) {
            std::int64_t key = 0;
            // After the first error no more rows are inserted, but the loop runs on and Commit is
            // still reached, which ends the group.
            if (result == S_OK) result = opened->Insert(entry, &key);
            seeded.push_back({key, entry});
        }
        if (result == S_OK) result = opened->MarkSeeded();
        const HRESULT committed = opened->Commit();
        if (result == S_OK && committed == S_OK) {
            // The records are taken over only when both the inserts and the commit succeeded, so
            // memory does not show calls that the file lacks.
            state.calls = std::move(seeded);
        } else {
            opened.reset();
        }
    }
    if (opened == nullptr) {
        state.refusal = store_file::RefusalOf(status.state);
        if (status) status.state = StoreFileState::Failed;
        return status;
    }
    // The file is attached last, after its rows are in memory under their keys, which Erase needs
    // to find them.
    state.file = std::move(opened);
    return status;
}

}  // namespace platform::call_log_simulation
