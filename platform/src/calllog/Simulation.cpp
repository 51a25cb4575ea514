#include "../seed/SeedText.h"
#include "LogState.h"

namespace platform::call_log_simulation {

namespace {

using call_log::LogState;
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
    if (fields.size() < 5 || fields.size() > 9 || fields[0] != "call") return std::nullopt;
    const auto direction = DirectionOf(fields[1]);
    const auto start = seed::Number(fields[2]);
    const auto end = seed::Number(fields[3]);
    const auto flags = seed::Number(fields[4]);
    constexpr std::uint64_t kLatest = 0x7FFFFFFFFFFFFFFFu;
    if (!direction || !start || !end || !flags || *start > kLatest || *end > kLatest || *flags > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    CallLogEntry entry;
    entry.direction = *direction;
    entry.startTime = *start;
    entry.endTime = *end;
    entry.flags = static_cast<DWORD>(*flags);
    std::optional<std::u16string>* texts[] = {&entry.number, &entry.name, &entry.nameType, &entry.note};
    for (std::size_t i = 5; i < fields.size(); ++i) {
        if (!TextField(fields[i], texts[i - 5])) return std::nullopt;
    }
    return entry;
}

std::vector<CallLogEntry> ReadSeed(std::string_view text, std::vector<std::string>* errors) {
    std::vector<CallLogEntry> entries;
    seed::ForEachLine(text, [&](std::size_t number, std::string_view line) {
        if (auto entry = ReadCall(seed::Fields(line))) {
            entries.push_back(std::move(*entry));
        } else if (errors != nullptr) {
            constexpr std::size_t kShown = 60;
            errors->push_back("line " + std::to_string(number) + ": " + std::string(line.substr(0, kShown)));
        }
    });
    return entries;
}

}  // namespace

void AddCall(const CallLogEntry& entry) { AddCalls({entry}); }

void AddCalls(const std::vector<CallLogEntry>& entries) {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    if (state.file != nullptr) state.file->Begin();
    for (const CallLogEntry& entry : entries) state.Append(entry);
    if (state.file != nullptr) state.file->Commit();
}

std::vector<CallLogEntry> Calls() {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    std::vector<CallLogEntry> entries;
    entries.reserve(state.calls.size());
    for (auto it = state.calls.rbegin(); it != state.calls.rend(); ++it) entries.push_back(it->entry);
    return entries;
}

void InjectFailure(Call call, HRESULT code, int nth) {
    LogState::Instance().failures.Inject(static_cast<int>(call), code, nth);
}

std::vector<std::string> Journal() {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    return state.journal;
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
    AddCalls(entries);
    return entries.size();
}

bool UseLogFile(const std::filesystem::path& file, std::string_view seed) {
    std::unique_ptr<call_log::LogFile> opened = call_log::LogFile::Open(file);
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    state.calls.clear();
    state.file.reset();
    if (opened == nullptr) return false;
    if (opened->IsNew()) {
        const std::vector<CallLogEntry> entries = ReadSeed(seed, nullptr);
        opened->Begin();
        for (const CallLogEntry& entry : entries) state.calls.push_back({opened->Insert(entry), entry});
        opened->MarkSeeded();
        opened->Commit();
    } else if (!opened->Load([&state](std::int64_t key, CallLogEntry entry) {
                   state.calls.push_back({key, std::move(entry)});
               })) {
        state.calls.clear();
        return false;
    }
    state.file = std::move(opened);
    return true;
}

}  // namespace platform::call_log_simulation
