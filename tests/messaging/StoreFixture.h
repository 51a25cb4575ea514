#pragma once
// A fresh messaging store in deterministic mode, fresh registry hives, and helpers to open a store through a
// session and to bind messages to its entries as the mail store does.

#include "PrintBString.h"
#include "kit/TempRegistry.h"
#include "platform/Launch.h"
#include "platform/MailCompose.h"
#include "platform/MessageStore.h"
#include "platform/Telephony.h"
#include "store/MailMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace messaging_test {

namespace mapi = platform::mapi;
namespace store_sim = platform::message_store_simulation;

inline std::string ReadDataFile(const std::string& name) {
    std::ifstream file(std::string(PARVEL_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// How many journal lines start with `prefix`.
inline std::size_t JournalCount(const std::string& prefix) {
    const std::vector<std::string> journal = store_sim::Journal();
    return static_cast<std::size_t>(std::count_if(journal.begin(), journal.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    }));
}

class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() {
        store_sim::Reset();
        store_sim::SetDeterministic(true);
        platform::launch_simulation::ClearLaunches();
        platform::mail_compose_simulation::Reset();
        platform::telephony_simulation::Reset();
        sms_ = store_sim::AddStore(u"SMS", u"SMS transport");
    }
    ~StoreFixture() override {
        if (session_) session_->Logoff(0);
        session_.reset();
        if (initialized_) mapi::MAPIUninitialize();
        store_sim::Reset();
    }

    // The fixture's session, logged on at first use.
    mapi::Session& Session() {
        if (!initialized_) {
            EXPECT_EQ(mapi::MAPIInitialize(), platform::S_OK);
            initialized_ = true;
            EXPECT_EQ(mapi::MAPILogonEx(&session_), platform::S_OK);
        }
        return *session_;
    }

    // The store opened through a session, as the mail store holds it.
    std::shared_ptr<mapi::MsgStore> Open(const mapi::EntryId& store) {
        std::unique_ptr<mapi::MsgStore> opened;
        EXPECT_EQ(Session().OpenMsgStore(store, 0, &opened), platform::S_OK);
        return std::shared_ptr<mapi::MsgStore>(std::move(opened));
    }

    // A message bound to an entry of the store, not yet loaded.
    std::shared_ptr<Parvel::database::MailMessage> Bind(const mapi::EntryId& entry, const mapi::EntryId& store) {
        auto message = std::make_shared<Parvel::database::MailMessage>();
        message->SetID(Parvel::database::MessageID(static_cast<std::uint32_t>(entry.size()), entry.data()),
                       Open(store));
        return message;
    }
    std::shared_ptr<Parvel::database::MailMessage> Deliver(const store_sim::MessageSpec& spec) {
        return Bind(store_sim::DeliverMessage(store_sim::Inbox(sms_), spec), sms_);
    }

    // An ordinary text message.
    static store_sim::MessageSpec Sms() {
        store_sim::MessageSpec spec;
        spec.Class(u"IPM.SMStext").Sender(u"Anna", u"+4611111").Subject(u"hello").DeliveryTime(130000000000000000ull)
            .Flags(0).Status(0).Recipient(1, u"Me");
        return spec;
    }
    // Text messages delivered to the inbox of `store`, one a time (0: without a delivery time), each with its index
    // as its size; their entry ids in that order.
    static std::vector<mapi::EntryId> DeliverNumbered(const mapi::EntryId& store,
                                                      const std::vector<std::uint64_t>& times) {
        std::vector<mapi::EntryId> ids;
        for (std::size_t i = 0; i < times.size(); ++i) {
            store_sim::MessageSpec spec = Sms().Size(static_cast<std::int32_t>(i));
            if (times[i] == 0) {
                spec.Without(mapi::tags::kDeliveryTime);
            } else {
                spec.DeliveryTime(times[i]);
            }
            ids.push_back(store_sim::DeliverMessage(store_sim::Inbox(store), spec));
        }
        return ids;
    }

    testkit::TempRegistry registry_;
    mapi::EntryId sms_;
    std::unique_ptr<mapi::Session> session_;
    bool initialized_ = false;
};

}  // namespace messaging_test
