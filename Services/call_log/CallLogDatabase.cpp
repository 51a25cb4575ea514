/*
 * Reads the phone's call log into query results and deletes records from it. Select opens the log,
 * seeks its end to learn the record count, then seeks and reads one record after another, keeping
 * those whose direction passes the filter. While it runs, a guard object owns the log handle and a
 * small cache spares repeated contact searches. Failures of the phone library become exceptions,
 * each with the code of its own throw site.
 */
#include "CallLogDatabase.h"

#include "CallLogWhereCondition.h"
#include "Exception.h"
#include "PoomDatabase.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace Parvel::database {

void* CallLogDatabase::s_pvSwigType = nullptr;
void* CallLogQueryResult::s_pvSwigType = nullptr;

namespace {

constexpr const char* kSelect = "Parvel::database::CallLogDatabase::Select";
// The throw sites Select reports as its code.
constexpr std::int32_t kOpenFailed = 42;
constexpr std::int32_t kSeekFailed = 62;
constexpr std::int32_t kReadFailed = 66;
constexpr std::int32_t kCloseFailed = 75;

bool Passes(std::int32_t filter, platform::CallDirection direction) {
    switch (filter) {
    case CallLogWhereCondition::All:
        return true;
    case CallLogWhereCondition::Missed:
        return direction == platform::CallDirection::Missed;
    case CallLogWhereCondition::Incoming:
        return direction == platform::CallDirection::Incoming;
    case CallLogWhereCondition::Outgoing:
        return direction == platform::CallDirection::Outgoing;
    default:
        // An unknown filter value, say 7, matches no call and raises no error.
        return false;
    }
}

// Closes the log when Select leaves early, so a failure never leaves it open.
class OpenLog {
public:
    explicit OpenLog(platform::CallLogHandle handle) : m_Handle(handle) {}
    ~OpenLog() {
        if (m_Handle != 0) platform::PhoneCloseCallLog(m_Handle);
    }
    // A copy would hold the same handle and close it a second time.
    OpenLog(const OpenLog&) = delete;
    OpenLog& operator=(const OpenLog&) = delete;

    platform::CallLogHandle Get() const { return m_Handle; }
    // Sets the handle to 0 before closing, so the destructor does nothing afterwards, even when
    // this close fails.
    platform::HRESULT Close() { return platform::PhoneCloseCallLog(std::exchange(m_Handle, 0)); }

private:
    platform::CallLogHandle m_Handle;
};

// The contacts of the numbers met in one Select: a log repeats its numbers, so each number is looked up once and
// its calls share what the look-up found (or that it found none); each entry wraps it in a contact of its own.
class ContactsByNumber {
public:
    services::contacts::PoomContactPtr Find(const std::optional<std::u16string>& number) {
        if (!number) return nullptr;
        const auto known = m_Found.find(*number);
        // Testing for end() rather than for a null contact tells a number known to have no contact
        // from one not met yet.
        if (known != m_Found.end()) return known->second;
        services::contacts::PoomContactPtr contact =
            services::contacts::PoomDatabase::Instance()->GetContactByNumber(Bstrlib::BString(number->c_str()));
        m_Found.emplace(*number, contact);
        return contact;
    }

private:
    std::unordered_map<std::u16string, services::contacts::PoomContactPtr> m_Found;
};

}  // namespace

QueryResultPtr<CallLogContact> CallLogDatabase::Select(IWhereCondition* where, ISortBy*) {
    const CallLogQueryResultPtr result(new CallLogQueryResult);
    // A null condition, or one of another class, gives a null cast here and so selects every
    // direction.
    const auto* condition = dynamic_cast<const CallLogWhereCondition*>(where);
    const std::int32_t filter = condition != nullptr ? condition->GetFilter() : CallLogWhereCondition::All;

    platform::CallLogHandle handle = 0;
    platform::HRESULT status = platform::PhoneOpenCallLog(&handle);
    if (status < 0) throw Exception(status, kSelect, kOpenFailed);
    // Made only after the open succeeded; from here on each exit closes the log.
    OpenLog log(handle);

    platform::DWORD last = 0;
    // A log whose end cannot be sought is empty; it is closed without a look at the answer.
    if (platform::PhoneSeekCallLog(log.Get(), platform::kCallLogSeekEnd, 0, &last) < 0) return result;
    ContactsByNumber contacts;
    // The end position is the last index, so 4 means five records. The sum is made in 64 bits
    // because 4294967295 + 1 would wrap to 0 in 32.
    std::uint64_t count = std::uint64_t{last} + 1;
    // The limit counts records read, not records kept: with a limit of 3 and the Missed filter,
    // only indexes 0 to 2 are looked at, and the result may hold fewer than three calls.
    if (m_LastNumberOfCalls != 0 && m_LastNumberOfCalls < count) count = m_LastNumberOfCalls;
    result->GetEntries().reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        status = platform::PhoneSeekCallLog(log.Get(), platform::kCallLogSeekBeginning, static_cast<platform::DWORD>(i),
                                            nullptr);
        if (status < 0) throw Exception(status, kSelect, kSeekFailed);
        platform::CallLogEntry entry;
        status = platform::PhoneGetCallLogEntry(log.Get(), &entry);
        if (status < 0) throw Exception(status, kSelect, kReadFailed);
        if (Passes(filter, entry.direction)) {
            // The look-up has to come before the next line, which moves the entry and its number
            // away.
            services::contacts::PoomContactPtr contact = contacts.Find(entry.number);
            result->AddItem(std::make_shared<CallLogContact>(std::move(entry), std::move(contact)));
        }
    }
    // Closed by hand so that a failure can be reported; the destructor drops the answer.
    status = log.Close();
    if (status < 0) throw Exception(status, kSelect, kCloseFailed);
    return result;
}

DatabaseOperationResult CallLogDatabase::Insert(CallLogContact*) { return DatabaseOperationResult::InvalidOperation; }

DatabaseOperationResult CallLogDatabase::Update(CallLogContact*) { return DatabaseOperationResult::InvalidOperation; }

DatabaseOperationResult CallLogDatabase::Delete(CallLogContact* record) {
    if (record == nullptr) return DatabaseOperationResult::Unknown;
    const platform::CallLogEntry& entry = record->GetEntry();
    // The raw UTC file times identify the record, not the local times that the getters give.
    return platform::CallLogDeleteRecord(entry.startTime, entry.endTime) >= 0 ? DatabaseOperationResult::Success
                                                                              : DatabaseOperationResult::Unknown;
}

// The outcome is dropped on purpose by the cast; callers get no sign of a failure.
void CallLogDatabase::DeleteAll() { static_cast<void>(platform::CallLogDeleteAll()); }

}  // namespace Parvel::database
