// Our seed text for the contacts store, and the store file a running shell keeps it in.

#include "../seed/SeedText.h"
#include "ContactFile.h"
#include "StoreState.h"

#include <charconv>

namespace platform::contact_store_simulation {

namespace {

using contact_store::ContactRecord;
using contact_store::StoreState;
using Lock = std::lock_guard<std::mutex>;

// The whole text must be hexadecimal digits: an empty text, trailing characters, a "0x" prefix or
// a value beyond 32 bits gives no value.
std::optional<std::uint32_t> Hex(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads seed lines into the state; the caller holds its lock.
class SeedReader {
public:
    SeedReader(StoreState& state, std::vector<std::string>* errors) : state_(state), errors_(errors) {}

    // A refused line is skipped and reading goes on; when errors are wanted, it is reported by its
    // number and its first 60 characters at most.
    void Line(std::size_t number, std::string_view line) {
        if (!Apply(seed::Fields(line)) && errors_ != nullptr) {
            constexpr std::size_t kShown = 60;
            errors_->push_back("line " + std::to_string(number) + ": " + std::string(line.substr(0, kShown)));
        }
    }

    std::size_t Finish() {
        // No line closes a contact, so the last one is still waiting to be stored.
        Flush();
        return added_;
    }

private:
    // Takes an id as "0x" and hexadecimal digits, or a name the state knows already, so a
    // property's "named" line has to come before its first use. An id of another type than the
    // keyword asks for is refused, which keeps a text out of a date property.
    std::optional<CEPROPID> Property(std::string_view field, std::uint16_t type) const {
        std::optional<CEPROPID> id;
        if (field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
            id = Hex(field.substr(2));
        } else if (const auto name = seed::UnescapeText(field)) {
            if (const CEPROPID found = state_.LookUpName(*name); found != 0) id = found;
        }
        if (!id || *id == 0 || pim::TypeOf(*id) != type) return std::nullopt;
        return id;
    }

    // Applies one line, or returns false for one it does not understand. Each kind checks its
    // fields before it writes, so a refused property line leaves the open contact as it was.
    bool Apply(const std::vector<std::string_view>& fields) {
        const std::string_view keyword = fields[0];
        const std::size_t count = fields.size();
        if (keyword == "named" && count == 3) {
            const auto name = seed::UnescapeText(fields[1]);
            const auto type = Hex(fields[2]);
            // The type needs exactly four digits: "001F" is accepted and "1F" is not.
            if (!name || name->empty() || !type || *type > 0xFFFF || fields[2].size() != 4) return false;
            state_.DefineName(*name, static_cast<std::uint16_t>(*type));
            return true;
        }
        if (keyword == "contact" && count == 1) {
            // A new contact is what ends the one before it.
            Flush();
            contact_ = ContactRecord();
            inContact_ = true;
            return true;
        }
        // The kinds below fill the open contact, so they are refused before the first "contact"
        // line.
        if (!inContact_ || count < 2) return false;
        if (keyword == "text" && count == 3) {
            const auto id = Property(fields[1], pim::kTypeText);
            const auto text = seed::UnescapeText(fields[2]);
            if (!id || !text) return false;
            // A later line for the same property replaces the earlier value.
            contact_.values[*id] = PropValue::Text(*id, *text);
            return true;
        }
        if (keyword == "null" && count == 2) {
            const auto id = Property(fields[1], pim::kTypeText);
            if (!id) return false;
            contact_.values[*id] = PropValue::NullText(*id);
            return true;
        }
        if (keyword == "date" && count == 5) {
            const auto id = Property(fields[1], pim::kTypeFileTime);
            const auto year = seed::Number(fields[2]);
            const auto month = seed::Number(fields[3]);
            const auto day = seed::Number(fields[4]);
            // FILETIME starts in 1601, so earlier years cannot be held.
            if (!id || !year || !month || !day || *year < 1601 || *year > 9999 || *month < 1 || *month > 12 ||
                *day < 1 || *day > 31) {
                return false;
            }
            contact_.values[*id] = PropValue::FileTime(
                *id, FileTimeOf(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)));
            return true;
        }
        if ((keyword == "number" || keyword == "bool") && count == 3) {
            const auto id = Property(fields[1], keyword == "bool" ? pim::kTypeBool : pim::kTypeUnsigned);
            const auto value = seed::Number(fields[2]);
            // The limit is checked before the cast to 32 bits, so no value is cut short:
            // 4294967295 passes and 4294967296 is refused. A boolean takes 0 or 1 only.
            if (!id || !value || *value > (keyword == "bool" ? 1u : 0xFFFFFFFFu)) return false;
            contact_.values[*id] = PropValue::Number(*id, static_cast<std::uint32_t>(*value));
            return true;
        }
        if (keyword == "stream" && count == 3) {
            const auto id = Property(fields[1], pim::kTypeStream);
            const auto bytes = seed::Unescape(fields[2]);
            if (!id || !bytes) return false;
            // Streams are kept apart from the contact's other values.
            contact_.streams[*id].assign(bytes->begin(), bytes->end());
            return true;
        }
        return false;
    }

    void Flush() {
        if (!inContact_) return;
        // The contact takes the next free object id. One the store refuses is dropped and left out
        // of the count.
        if (state_.Store(state_.nextOid, std::move(contact_), state_.nextOid + 1) == S_OK) ++added_;
        // contact_ has been moved from; clearing the flag keeps it from being used until a
        // "contact" line makes it anew.
        inContact_ = false;
    }

    StoreState& state_;
    std::vector<std::string>* errors_;
    ContactRecord contact_;
    bool inContact_ = false;
    std::size_t added_ = 0;
};

// Under the lock.
std::size_t ReadSeed(StoreState& state, std::string_view text, std::vector<std::string>* errors) {
    SeedReader reader(state, errors);
    seed::ForEachLine(text, [&reader](std::size_t number, std::string_view line) { reader.Line(number, line); });
    return reader.Finish();
}

}  // namespace

// Adds the seed to whatever the store already holds, as one batch under its lock. When the batch
// does not end well the answer is 0, however many contacts were read.
std::size_t LoadSeed(std::string_view seed, std::vector<std::string>* errors) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    state.BeginBatch();
    const std::size_t added = ReadSeed(state, seed, errors);
    return state.EndBatch() == S_OK ? added : 0;
}

// Lets go of the present file and contents, then opens the given file and loads it, or seeds it
// when it is new. The lock is held throughout, so others who take it never see a store half
// changed over.
StoreFileStatus UseStoreFile(const std::filesystem::path& file, std::string_view seed) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    // The file this process held is let go first, so that opening the same file again finds it free.
    state.file.reset();
    state.contacts.clear();
    state.names.clear();
    state.nextOid = 1;
    state.nextNamedNumber = pim::kFirstNamedProperty;
    state.refusal = S_OK;
    // Lists made from the old contents are recognised as out of date by this number, so it moves
    // on even if opening the file fails.
    ++state.generation;
    StoreFileStatus status;
    std::unique_ptr<contact_store::ContactFile> opened = contact_store::ContactFile::Open(file, &status);
    // A new file has nothing to load and goes straight on to seeding.
    if (opened != nullptr && !opened->IsNew() && !opened->Load(state, &status.unreadableRows)) {
        // A failed load may have filled part of the state, so contents, names and counters are set
        // back before the file is replaced.
        status.unreadableRows.clear();
        state.contacts.clear();
        state.names.clear();
        state.nextOid = 1;
        state.nextNamedNumber = pim::kFirstNamedProperty;
        opened = contact_store::ContactFile::Replace(std::move(opened), file, &status);
    }
    // After a loss the store starts empty: the seed is a new device's content, not a replacement.
    if (opened != nullptr && status.state == StoreFileState::KeptAside && opened->MarkSeeded() != S_OK) {
        opened.reset();
    }
    if (opened == nullptr) {
        state.refusal = store_file::RefusalOf(status.state);
        if (status) status.state = StoreFileState::Failed;
        return status;
    }
    state.file = std::move(opened);
    if (state.file->IsNew()) {
        state.BeginBatch();
        // No error list is passed, so seed lines that are refused here are skipped silently.
        ReadSeed(state, seed, nullptr);
        // The mark is made while the batch is still open. If either it or the end of the batch
        // fails, the file is let go and the status becomes Failed.
        const HRESULT seeded = state.file->MarkSeeded();
        if (state.EndBatch() != S_OK || seeded != S_OK) {
            state.file.reset();
            state.refusal = store_file::RefusalOf(StoreFileState::Failed);
            status.state = StoreFileState::Failed;
        }
    }
    return status;
}

}  // namespace platform::contact_store_simulation
