#pragma once
// What the call-log tests share: a running application, an empty call log and contacts store, the time zone
// fixed at UTC+2 without summer time, and helpers to write calls.

#include "kit/ShellFixture.h"

#include "CallLogDatabase.h"
#include "CallLogWhereCondition.h"
#include "Exception.h"
#include "PoomDatabase.h"
#include "platform/ContactStore.h"
#include "platform/Phone.h"
#include "platform/PhoneCallLog.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace call_log_test {

namespace calllog = platform::call_log_simulation;
namespace store = platform::contact_store_simulation;
using Parvel::database::CallLogContact;
using Parvel::database::CallLogDatabase;
using Parvel::database::CallLogWhereCondition;
using platform::CallDirection;
using platform::CallLogEntry;

inline std::string Utf8(const Bstrlib::BString& text) { return platform::Utf16ToUtf8(Bstrlib::View(text)); }

// A call of that direction whose times tell it apart: start = 1000 × n, end = start + 10.
inline CallLogEntry Call(CallDirection direction, std::uint64_t n, std::optional<std::u16string> number = {}) {
    CallLogEntry entry;
    entry.direction = direction;
    entry.startTime = 1000 * n;
    entry.endTime = 1000 * n + 10;
    entry.number = std::move(number);
    return entry;
}

class CallLogFixture : public testkit::ShellFixture {
protected:
    void SetUp() override {
        testkit::ShellFixture::SetUp();
        if (const char* zone = std::getenv("TZ")) previousZone_ = zone;
        setenv("TZ", "XYZ-2", 1);
        tzset();
        calllog::Reset();
        store::Reset();
    }

    void TearDown() override {
        Parvel::services::contacts::PoomDatabase::Shutdown();
        calllog::Reset();
        store::Reset();
        if (previousZone_) {
            setenv("TZ", previousZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        testkit::ShellFixture::TearDown();
    }

    // The start times (in thousands) of a result's entries, in result order.
    static std::vector<std::uint64_t> Starts(Parvel::database::IQueryResult<CallLogContact>& result) {
        std::vector<std::uint64_t> starts;
        for (std::uint32_t i = 0; i < result.GetCount(); ++i) starts.push_back(result.GetItem(i)->GetEntry().startTime / 1000);
        return starts;
    }

    std::optional<std::string> previousZone_;
};

}  // namespace call_log_test
