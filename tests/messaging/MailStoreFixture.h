#pragma once
// The store fixture with the test's thread as the UI thread on a fake clock, so notifications, posted steps
// and the pending timer run only when a test settles; records every collection event of a result as text.

#include "StoreFixture.h"
#include "kit/FakeClock.h"
#include "kit/UiThread.h"
#include "store/MailDatabase.h"
#include "store/MailQueryResult.h"

#include <string>
#include <vector>

namespace messaging_test {

using Parvel::database::MailDatabase;
using Parvel::database::MailQueryResult;
using Parvel::database::MailQueryResultPtr;
using Parvel::database::MessageID;

inline MessageID IdOf(const mapi::EntryId& entry) {
    return MessageID(static_cast<std::uint32_t>(entry.size()), entry.data());
}

// "added 2 1", "removed 0 1", "replaced 3 1", "reset", one line a collection event.
class EventLog {
public:
    explicit EventLog(ondrel::ICollectionNotify& collection) {
        collection.ItemsAdded.Connect(this, &EventLog::Added);
        collection.ItemsRemoved.Connect(this, &EventLog::Removed);
        collection.ItemsReplaced.Connect(this, &EventLog::Replaced);
        collection.CollectionReset.Connect(this, &EventLog::Reset);
    }
    std::vector<std::string> lines;

private:
    void Added(std::uint32_t index, std::uint32_t count) { Line("added", index, count); }
    void Removed(std::uint32_t index, std::uint32_t count) { Line("removed", index, count); }
    void Replaced(std::uint32_t index, std::uint32_t count) { Line("replaced", index, count); }
    void Reset() { lines.push_back("reset"); }
    void Line(const char* what, std::uint32_t index, std::uint32_t count) {
        lines.push_back(std::string(what) + " " + std::to_string(index) + " " + std::to_string(count));
    }
};

class MailStoreFixture : public StoreFixture {
protected:
    // Delivers the store's notifications, runs what they post, lets the pending timer tick once and runs the
    // checks it posts.
    void Settle() {
        store_sim::DeliverNotifications();
        ui_.Pump();
        clock_.AdvanceMilliseconds(500);
        ui_.Pump();
    }

    // A text message from `address` with that subject, delivered `seconds` after a fixed moment.
    static store_sim::MessageSpec Text(const char16_t* address, const char16_t* subject, std::uint64_t seconds) {
        store_sim::MessageSpec spec = Sms();
        spec.Sender(u"Someone", address).Subject(subject).DeliveryTime(130000000000000000ull + seconds * 10000000ull);
        return spec;
    }

    // The subjects of a result's items, in order.
    static std::vector<std::string> Subjects(Parvel::database::IQueryResult<Parvel::database::MailMessage>& result) {
        std::vector<std::string> subjects;
        for (std::uint32_t index = 0; index < result.GetCount(); ++index) {
            subjects.push_back(ToUtf8(result.GetItem(index)->GetSubject()));
        }
        return subjects;
    }
    static std::string ToUtf8(const Bstrlib::BString& text) {
        return platform::Utf16ToUtf8(std::u16string_view(text.data(), static_cast<std::size_t>(text.length())));
    }

    testkit::FakeClock clock_;
    uithread::UiThread ui_;
};

}  // namespace messaging_test
